// The dialogs: level complete, rate us, the answer to a low rating, and the privacy consent on top
// of everything. Each is a full-screen dim ("dim") and a card ("card") that its clips fade and pop.
#include "content/InterfaceClips.h"
#include "content/InterfaceParts.h"
#include "content/InterfaceStyle.h"
#include "game/GameManager.h"
#include "platform/engine/ClipPlayer.h"
#include "ui/UIAnimatedDialog.h"
#include "ui/UIDialogGDPR.h"
#include "ui/UIDialogLevelComplete.h"
#include "ui/UIDialogRateMe.h"
#include "ui/UIDialogRateMeFeedback.h"
#include "ui/UIManager.h"
#include "ui/UITextLink.h"

using namespace InterfaceStyle;

namespace {

// Leaves 90 units on each side of the 1080 wide layout. Titles and body texts derive their widths
// from it, 800 and 780.
constexpr float CARD_WIDTH = 900.0f;
constexpr float CARD_RADIUS = 56.0f;
// The three soft colours are badge faces, each set under a stronger icon colour of the same
// family.
const Rgba SOFT_GREEN(0.86f, 0.96f, 0.90f, 1.0f);
const Rgba SOFT_GOLD(1.0f, 0.95f, 0.80f, 1.0f);
const Rgba SOFT_RED(1.0f, 0.90f, 0.90f, 1.0f);
const Rgba CORAL(1.0f, 0.42f, 0.45f, 1.0f);
const Rgba CLOSE_FACE(0.94f, 0.95f, 0.98f, 1.0f);

// Two handles into one dialog. The root holds the ClipPlayer and, for the animated dialogs, the
// dialog's own component; content goes under the card, so that it fades and scales along with it.
struct Dialog {
    WidgetBuilder root;
    WidgetBuilder card;
};

// A full-screen dim that takes every touch, and a card over it, both on opacity groups the clips
// drive. `states` false: the dialog is switched on and off instead, and pops up when switched on.
Dialog MakeDialog(const WidgetBuilder& parent, std::string name, float height, bool states)
{
    WidgetBuilder root = parent.Child(std::move(name)).Stretch();
    // The starting opacity matches the default state chosen below: zero for a dialog that waits in
    // idle, one for a dialog that is hidden by being switched off. The dim is created before the
    // card so that it lies behind it.
    root.Child("dim").Stretch().Image(DIM).Group(states ? 0.0f : 1.0f);
    WidgetBuilder card = Card(root, "card", {CARD_WIDTH, height}, CARD_RADIUS);
    card.Group(states ? 0.0f : 1.0f);
    auto* anim = root.Add<ClipPlayer>();
    // The state names come from UIAnimatedDialog, so the player and the code that asks for a state
    // use the same constants.
    anim->states[UIAnimatedDialog::STATE_SHOW] = InterfaceClips::DialogShow();
    anim->states[UIAnimatedDialog::STATE_HIDE] = InterfaceClips::DialogHide();
    anim->states[UIAnimatedDialog::STATE_IDLE] = InterfaceClips::DialogIdle();
    // With states the dialog rests hidden in idle until another state is asked for. Without them
    // show is the default, so switching the object on is enough to make it pop up.
    anim->defaultState = states ? UIAnimatedDialog::STATE_IDLE : UIAnimatedDialog::STATE_SHOW;
    return {root, card};
}

// A round badge on the card's top edge, half over it.
void Badge(const WidgetBuilder& card, std::shared_ptr<Sprite> icon, Rgba face, Rgba iconColor)
{
    // The centre sits 20 below the card's edge, so the 230 disc reaches 95 above the edge and 135
    // below it. The titles under a badge are placed at -270 and are 90 high, which keeps them
    // clear of it.
    WidgetBuilder badge =
        card.Child("badge").Anchor({0.5f, 1}).Position(0, -20).Size(230, 230).Image(UiIcons::Disc(), face).Passive();
    badge.Child("icon").Position(0, 5).Size(124, 124).Image(std::move(icon), iconColor).Passive();
}

// The position is measured from the card's top edge, so larger negative values lie lower. The
// builder is returned because the level dialog keeps the text in a field; the other dialogs ignore
// it.
WidgetBuilder Title(const WidgetBuilder& card, std::string text, float y)
{
    return card.Child("title")
        .Anchor({0.5f, 1})
        .Position(0, y)
        .Size(CARD_WIDTH - 100, 90)
        .Text(std::move(text), 58, TITLE)
        .AutoSize(30)
        .Passive();
}

// The caller chooses the height to suit the number of lines: 56 or 60 for one line, 120 for two,
// 220 for the four lines of the consent text.
void Body(const WidgetBuilder& card, std::string text, float y, float height, float fontSize = 36.0f)
{
    card.Child("body")
        .Anchor({0.5f, 1})
        .Position(0, y)
        .Size(CARD_WIDTH - 120, height)
        .Text(std::move(text), fontSize, INK)
        .AutoSize(18)
        .Regular()
        .Passive();
}

WidgetBuilder CloseButton(const WidgetBuilder& card)
{
    // A 120 button centred 70 in from both edges leaves a gap of 10 to the card's corner.
    WidgetBuilder close = RoundButton(card, "close", 120, UiIcons::Close(), 44, CLOSE_FACE, SUBTLE);
    close.Anchor({1, 1}).Position(-70, -70);
    return close;
}

// Builds the parts first, then adds the dialog component to the root and passes it the button and
// title. The last step stores the dialog in the manager, which is how the rest of the interface
// reaches it.
void BuildLevelComplete(const WidgetBuilder& canvas, UIManager& ui)
{
    Dialog d = MakeDialog(canvas, "dialog_level_complete", 700, true);
    // Three stars fanned over the top edge, the middle one raised.
    for (int i = -1; i <= 1; ++i) {
        // One for the middle star and zero for the outer two: the middle is 230 wide at height 50,
        // the others are 170 wide at height 10, 190 to the left and right.
        const float big = i == 0 ? 1.0f : 0.0f;
        d.card.Child("star")
            .Anchor({0.5f, 1})
            .Position(static_cast<float>(i) * 190.0f, 10 + 40 * big)
            .Size(170 + 60 * big, 170 + 60 * big)
            .Image(UiIcons::StarFilled(), GOLD)
            .Passive();
    }
    WidgetBuilder title = Title(d.card, "Level complete!", -245);
    Body(d.card, "Nicely stacked. Ready for the next one?", -335, 60);
    WidgetBuilder next = PillButton(d.card, "next_level", 640, 180, GREEN, "Next level", 56);
    next.Anchor({0.5f, 0}).Position(0, 140);
    // The label moves left to make room for the skip-ahead mark.
    next.gameObject()->transform().Find("label")->gameObject()->GetComponent<RectTransform>()->anchoredPosition.x = -50;
    next.Child("icon")
        .Anchor({1, 0.5f})
        .Position(-110, PILL_BODY_OFFSET)
        .Size(76, 48)
        .Image(UiIcons::Skip(), WHITE)
        .Passive();
    auto* dialog = d.root.Add<UIDialogLevelComplete>();
    dialog->btnNextLevel = next.Get<UIButton>();
    dialog->txtTitle = title.Get<UIText>();
    ui.panelLevelComplete = dialog;
}

void BuildRateMe(const WidgetBuilder& canvas, UIManager& ui)
{
    Dialog d = MakeDialog(canvas, "dialog_rate_me", 720, true);
    Badge(d.card, UiIcons::StarFilled(), SOFT_GOLD, GOLD);
    Title(d.card, "Enjoying Tumble Stack?", -270);
    Body(d.card, "Tap a star to rate the game.", -360, 56);
    auto* dialog = d.root.Add<UIDialogRateMe>();
    // The offsets run from -300 to 300 in steps of 150, which leaves 10 between stars 140 wide.
    // They are added from left to right, so btns[0] is "star1" and btns[4] is "star5"; the order
    // of the list is the order on screen.
    for (int i = 0; i < 5; ++i) {
        WidgetBuilder star = d.card.Child("star" + std::to_string(i + 1))
                                 .Anchor({0.5f, 0})
                                 .Position(static_cast<float>(i - 2) * 150.0f, 170)
                                 .Size(140, 140)
                                 .Image(UiIcons::StarFilled(), GOLD)
                                 .Button();
        dialog->btns.emplace_back(star.Get<UIButton>());
    }
    dialog->btnClose = CloseButton(d.card).Get<UIButton>();
    ui.panelRateMe = dialog;
}

// Has no close button: OK is the only control on the card. The body breaks its line by hand, so
// its height allows for two lines.
void BuildFeedback(const WidgetBuilder& canvas, UIManager& ui)
{
    Dialog d = MakeDialog(canvas, "dialog_rate_me_feedback", 760, true);
    Badge(d.card, UiIcons::Heart(), SOFT_RED, CORAL);
    Title(d.card, "Thank you!", -270);
    Body(d.card, "We read every rating and keep\npolishing the game for you.", -390, 120);
    WidgetBuilder ok = PillButton(d.card, "ok", 440, 170, BLUE, "OK", 56);
    ok.Anchor({0.5f, 0}).Position(0, 140);
    auto* dialog = d.root.Add<UIDialogRateMeFeedback>();
    dialog->btnOk = ok.Get<UIButton>();
    ui.panelRateMeFeedback = dialog;
}

void BuildConsent(const WidgetBuilder& canvas, UIManager& ui)
{
    // One level more than the other dialogs. This outer object stays on and carries UIDialogGDPR,
    // while the container inside it is what gets switched on and off; a component placed on the
    // container would go to sleep with it.
    WidgetBuilder root = canvas.Child("dialog_gdpr").Stretch();
    Dialog d = MakeDialog(root, "container", 960, false);
    Badge(d.card, UiIcons::Shield(), SOFT_GREEN, GREEN);
    Title(d.card, "Before you play", -270);
    Body(d.card,
         "Tumble Stack saves your progress and\n"
         "sends analytics events about your play\n"
         "to files on this device only.\n"
         "Nothing leaves your device.",
         -465, 220, 38);
    WidgetBuilder accept = PillButton(d.card, "accept", 660, 180, GREEN, "Accept and play", 54);
    accept.Anchor({0.5f, 0}).Position(0, 190);

    // The studio's page, as a link under the button.
    std::string studio;
    // Read once, while the dialog is being built, so the game manager has to exist already;
    // BuildGameScene creates it before the interface. Without a manager the link is still built,
    // with an empty id.
    if (GameManager* gm = GameManager::Instance())
        studio = gm->GetGameSettings().URL_PAGE_DEVELOPER();
    WidgetBuilder link = d.card.Child("more_games")
                             .Anchor({0.5f, 0})
                             .Position(0, 70)
                             .Size(600, 60)
                             .Text("More games from the studio", 30, BLUE)
                             .PointerClick();
    // The text itself is what the pointer has to hit, so it must accept raycasts for the click to
    // arrive.
    link.Get<UIText>()->raycastTarget = true;
    // On a stretched rectangle the size is a difference from the parent, so the clickable span is
    // 600 - 120 = 480 wide and as high as the text.
    link.Child("link").Stretch().Size(-120, 0).Add<UITextLinkSpan>()->linkId = studio;
    link.Add<UITextLink>();

    auto* dialog = root.Add<UIDialogGDPR>();
    dialog->container = d.root.gameObject();
    dialog->btnGDPRAccept = accept.Get<UIButton>();
    // Switched off only after everything is wired. MakeDialog was called without states, so the
    // card would otherwise pop up as soon as the canvas wakes.
    d.root.Active(false);
    ui.panelGDPR = dialog;
}

} // namespace

// The order of the calls is the drawing order, since later children of the canvas lie over earlier
// ones; consent goes last so that it covers the other dialogs. Call this while the canvas is still
// switched off, because the builders fill fields after adding their components.
void BuildDialogs(const WidgetBuilder& canvas, UIManager& ui)
{
    BuildLevelComplete(canvas, ui);
    BuildRateMe(canvas, ui);
    BuildFeedback(canvas, ui);
    BuildConsent(canvas, ui);
}
