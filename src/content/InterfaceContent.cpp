#include "content/InterfaceContent.h"

#include "content/WidgetBuilder.h"
#include "ui/ContinuePrompt.h"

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
    BuildContinuePrompt(canvas);
}
