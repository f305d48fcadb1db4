// What lies over the game without stopping it: "tap to continue" with its tapping hand, the
// painting and page-curl hint hands, and the blocker that holds touches while a rewarded
// advertisement is on its way.
#include "content/InterfaceClips.h"
#include "content/InterfaceParts.h"
#include "content/InterfaceStyle.h"
#include "platform/engine/ClipPlayer.h"
#include "ui/UIManager.h"
#include "ui/UIPanelFinalTap.h"
#include "ui/UIPanelPaintTutor.h"

using namespace InterfaceStyle;

namespace {

// Both hand rigs use this size, and the hand image stretches over its rig, so the two hints show a
// hand of the same size.
constexpr float HAND_WIDTH = 190.0f, HAND_HEIGHT = 260.0f;

void BuildFinalTap(const WidgetBuilder& canvas, UIManager& ui)
{
    WidgetBuilder panel = canvas.Child("final_tap").Stretch();
    WidgetBuilder container = panel.Child("container").Stretch();
    WidgetBuilder label = container.Child("label")
                              .Anchor({0.5f, 0.3f})
                              .Size(760, 150)
                              .Image(UiIcons::Pill(760, 150, true), INK.WithAlpha(0.88f))
                              .Passive();
    // The offset centres the text on the pill's visible body, not on the sprite with its deeper
    // lower margin. At 640 of the 760 width it keeps 60 units clear at each end.
    WidgetBuilder text = label.Child("text")
                             .Position(0, PILL_BODY_OFFSET)
                             .Size(640, 70)
                             .Text("Tap to continue", 50, WHITE)
                             .AutoSize(30)
                             .Passive();
    // The hand taps at the prompt from below; it fades in on its own group.
    WidgetBuilder handRig =
        container.Child("hand_rig").Anchor({0.5f, 0.3f}).Position(70, -200).Size(HAND_WIDTH, HAND_HEIGHT).Group(0.0f);
    handRig.Child("hand").Stretch().Image(UiIcons::Hand()).Passive();
    auto* anim = handRig.Add<ClipPlayer>();
    anim->states["tap"] = InterfaceClips::HandTap();
    // Must match the key used in states on the line above.
    anim->defaultState = "tap";

    auto* tap = panel.Add<UIPanelFinalTap>();
    tap->txtTapToContinue = text.Get<UIText>();
    tap->animHand = anim;
    tap->container = container.gameObject();
    // This is the group that Group(0.0f) put on the rig, so the hand stays invisible until its
    // alpha is raised.
    tap->canvasHandGroup = handRig.Get<CanvasGroup>();
    ui.panelFinalTap = tap;
}

void BuildPaintTutor(const WidgetBuilder& canvas)
{
    WidgetBuilder panel = canvas.Child("paint_tutor").Stretch();
    WidgetBuilder container = panel.Child("container").Stretch();
    WidgetBuilder handRig = container.Child("hand_rig").Anchor({0.5f, 0.45f}).Size(HAND_WIDTH, HAND_HEIGHT);
    handRig.Child("hand").Stretch().Image(UiIcons::Hand()).Passive();
    auto* anim = handRig.Add<ClipPlayer>();
    // The keys are the panel's own constants, so the names it uses and the names stored here can't
    // drift apart. No default state is set here, unlike for the tapping hand.
    anim->states[UIPanelPaintTutor::STATE_PAINT] = InterfaceClips::HandPaint();
    anim->states[UIPanelPaintTutor::STATE_CURL] = InterfaceClips::HandCurl();
    auto* tutor = panel.Add<UIPanelPaintTutor>();
    tutor->animHand = anim;
    tutor->container = container.gameObject();
}

void BuildBlocker(const WidgetBuilder& canvas, UIManager& ui)
{
    // Starts inactive. The image is not marked passive, so once active it takes the touches over
    // the whole canvas, while the hint text lets them through to it. WithAlpha swaps DIM's own
    // 0.55 for a lighter 0.3.
    WidgetBuilder blocker = canvas.Child("blocker_for_ads").Stretch().Image(DIM.WithAlpha(0.3f)).Active(false);
    blocker.Child("hint").Anchor({0.5f, 0.5f}).Size(700, 60).Text("Loading video...", 40, WHITE).Passive();
    ui.blockerForAds = blocker.gameObject();
}

} // namespace

// The order of the calls is the drawing order: the blocker is added last and so lies over both
// hint panels.
void BuildOverlays(const WidgetBuilder& canvas, UIManager& ui)
{
    BuildFinalTap(canvas, ui);
    BuildPaintTutor(canvas);
    BuildBlocker(canvas, ui);
}
