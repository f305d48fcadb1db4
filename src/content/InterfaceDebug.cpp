// Developer tools: a column of buttons at the right edge (creative layout, next level, reset
// progress, restart on a random board, and one that shows or hides the rest), the screenshot key
// and click logging. The canvas removes itself outside development builds.
#include "content/InterfaceParts.h"
#include "content/InterfaceStyle.h"
#include "ui/CustomScreenCapture.h"
#include "ui/UICanvasDebug.h"
#include "ui/UIClickDetector.h"

using namespace InterfaceStyle;

namespace {

constexpr int BUTTON_WIDTH = 240, BUTTON_HEIGHT = 96;

UIButton* DebugButton(const WidgetBuilder& parent, std::string name, std::string label, int row)
{
    WidgetBuilder b =
        PillButton(parent, std::move(name), BUTTON_WIDTH, BUTTON_HEIGHT, INK.WithAlpha(0.75f), std::move(label), 30);
    // Down the right edge from under the restart button, where boards seldom reach.
    b.Anchor({1, 1}).Pivot({1, 1}).Position(-16, -250 - static_cast<float>(row) * (BUTTON_HEIGHT + 8));
    return b.Get<UIButton>();
}

} // namespace

void BuildDebugCanvas(Scene& scene)
{
    WidgetBuilder canvas = CanvasWidget(scene, "CanvasDebug", 30);
    canvas.Get<Canvas>()->screenMatchMode = eScreenMatchMode::Shrink;
    canvas.Active(false);
    UIButton* toggle = DebugButton(canvas, "debug", "Debug", 0);
    WidgetBuilder actions = canvas.Child("actions").Stretch().Group(0.0f);
    auto* debug = canvas.Add<UICanvasDebug>();
    debug->btnShowHideButtons = toggle;
    debug->btnCreative = DebugButton(actions, "creative", "Creative", 1);
    debug->btnNextLevel = DebugButton(actions, "next_level", "Next level", 2);
    debug->btnResetProgress = DebugButton(actions, "reset", "Reset", 3);
    debug->btnRestartLevelRandom = DebugButton(actions, "random", "Random board", 4);
    debug->canvasGroup = actions.Get<CanvasGroup>();
    // Out of the way until asked for: hidden buttons cannot be pressed either.
    for (UIButton* b : {debug->btnCreative.Get(), debug->btnNextLevel.Get(), debug->btnResetProgress.Get(),
                        debug->btnRestartLevelRandom.Get()})
        b->interactable = false;
    canvas.Add<CustomScreenCapture>();
    canvas.Add<UIClickDetector>();
    canvas.Active(true);
}
