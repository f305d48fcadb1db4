#include "content/InterfaceContent.h"

#include "content/InterfaceParts.h"
#include "content/WidgetBuilder.h"
#include "ui/ContinuePrompt.h"
#include "ui/UICanvasSafeArea.h"
#include "ui/UIManager.h"

namespace {

const Rgba BANNER_COLOR(0.16f, 0.18f, 0.28f, 0.82f);

void BuildContinuePrompt(WidgetBuilder& canvas)
{
    // A clear full-screen catcher: a tap anywhere continues.
    WidgetBuilder panel =
        canvas.Child("continue_prompt").Stretch().Group().Image(Rgba::White().WithAlpha(0.0f)).PointerClick();
    WidgetBuilder banner = panel.Child("banner").Anchor({0.5f, 0.78f}).Size(880, 260).Image(BANNER_COLOR).Passive();
    banner.Child("title").Anchor({0.5f, 0.66f}).Size(820, 110).Text("Level complete!", 64);
    banner.Child("hint").Anchor({0.5f, 0.28f}).Size(820, 80).Text("Tap to continue", 40, Rgba(1, 1, 1, 0.8f)).Regular();

    auto* prompt = canvas.Add<ContinuePrompt>();
    prompt->panel = panel.gameObject();
    prompt->group = panel.Get<CanvasGroup>();
}

} // namespace

void BuildInterfaceContent(Scene& scene)
{
    WidgetBuilder canvas = CanvasWidget(scene, "Canvas", 10);
    // Laid out for 1080 x 1920 and shrunk to fit whole: on a narrow phone, a tablet or a landscape
    // window every control stays on screen, at one size across both directions.
    canvas.Get<Canvas>()->screenMatchMode = eScreenMatchMode::Shrink;
    // Wired while asleep, woken at the end: the components find their fields set when they wake.
    canvas.Active(false);
    auto* ui = canvas.Add<UIManager>();
    canvas.Add<UICanvasSafeArea>();

    BuildHud(canvas, *ui);
    BuildOverlays(canvas, *ui);
    BuildContinuePrompt(canvas);
    BuildDialogs(canvas, *ui);
    canvas.Active(true);

    BuildDebugCanvas(scene);
}
