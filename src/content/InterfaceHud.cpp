// The in-game interface: level and progress at the top, the settings drop-down and restart in the
// top corners, undo at the bottom right, the skip tab sliding in at the left, and the notice for a
// board with no move left.
#include "content/InterfaceParts.h"
#include "content/InterfaceStyle.h"
#include "platform/engine/Device.h"
#include "ui/UIBannerSafeAreaPanel.h"
#include "ui/UIButtonSkipLevelAnimator.h"
#include "ui/UIButtonUndo.h"
#include "ui/UIDeadEndNotice.h"
#include "ui/UILevelProgress.h"
#include "ui/UIManager.h"
#include "ui/UINotchPanel.h"
#include "ui/UIPanelOptions.h"
#include "ui/UIToggleButton.h"

using namespace InterfaceStyle;

namespace {

constexpr float MARGIN = 36.0f;      // from the safe area's edges
constexpr float BAR_BUTTON = 160.0f; // gear and restart: one options row
constexpr float UNDO_BUTTON = 210.0f;
constexpr int BAR_WIDTH = 460, BAR_HEIGHT = 30;
constexpr int SKIP_WIDTH = 250, SKIP_HEIGHT = 132;
constexpr float SKIP_Y = 110.0f;        // low at the edge: boards reach far down on narrow screens
constexpr float SKIP_START_X = -420.0f; // out of view until an advertisement is ready

void BuildLevelProgress(const WidgetBuilder& safe)
{
    WidgetBuilder level = safe.Child("level").Anchor({0.5f, 1}).Pivot({0.5f, 1}).Position(0, -MARGIN).Size(560, 200);
    level.Child("caption").Anchor({0.5f, 1}).Pivot({0.5f, 1}).Size(400, 44).Text("LEVEL", 32, SUBTLE).Passive();
    WidgetBuilder number = level.Child("number")
                               .Anchor({0.5f, 1})
                               .Pivot({0.5f, 1})
                               .Position(0, -54)
                               .Size(400, 96)
                               .Text("1", 80, TITLE)
                               .AutoSize(40)
                               .Passive();
    const std::shared_ptr<Sprite> bar = UiIcons::Pill(BAR_WIDTH, BAR_HEIGHT, false);
    WidgetBuilder track = level.Child("bar")
                              .Anchor({0.5f, 0})
                              .Pivot({0.5f, 0})
                              .Position(0, 12)
                              .Size(BAR_WIDTH, BAR_HEIGHT)
                              .Image(bar, TRACK)
                              .Passive();
    WidgetBuilder fill = track.Child("fill").Stretch().Image(bar, BLUE).Fill(eFillMethod::Horizontal, 0).Passive();
    auto* progress = level.Add<UILevelProgress>();
    progress->txtUserLevel = number.Get<UIText>();
    progress->imgLevelProgress = fill.Get<UIImage>();
}

// One row of the options drop-down: a clear touch area with its icon, faded out and asleep until
// the panel opens.
WidgetBuilder OptionsRow(const WidgetBuilder& options, std::string name, int row)
{
    return options.Child(std::move(name))
        .Anchor({0.5f, 1})
        .Pivot({0.5f, 1})
        .Position(0, -BAR_BUTTON * static_cast<float>(row))
        .Size(BAR_BUTTON, BAR_BUTTON)
        .Group(0.0f)
        .Active(false);
}

UIToggleButton* Toggle(const WidgetBuilder& options, std::string name, int row, std::shared_ptr<Sprite> on,
                       std::shared_ptr<Sprite> off)
{
    WidgetBuilder entry = OptionsRow(options, std::move(name), row).Button();
    WidgetBuilder icon = entry.Child("icon").Size(92, 92).Image(on, INK).Passive();
    auto* toggle = entry.Add<UIToggleButton>();
    toggle->spriteOn = std::move(on);
    toggle->spriteOff = std::move(off);
    toggle->imgMain = icon.Get<UIImage>();
    return toggle;
}

void BuildOptions(const WidgetBuilder& left, UIManager& ui)
{
    // Entries below the gear, one per row; the vibration switch only where the device can vibrate
    // (elsewhere the panel removes it as it wakes, and the rows close up).
    const bool vibrates = Service<IDevice>::Get().SupportsVibration();
    const int entries = vibrates ? 4 : 3;
    // The panel's own rectangle takes in the gear and every row: a touch outside it closes the panel.
    WidgetBuilder options = left.Child("options")
                                .Anchor({0, 1})
                                .Pivot({0, 1})
                                .Position(MARGIN, -MARGIN)
                                .Size(BAR_BUTTON, BAR_BUTTON * static_cast<float>(entries + 1));
    WidgetBuilder bg = Card(options, "bg", {BAR_BUTTON, BAR_BUTTON}, BAR_BUTTON * 0.5f);
    bg.Anchor({0.5f, 1}).Pivot({0.5f, 1}).Group(0.0f);

    int row = 1;
    UIToggleButton* vibro =
        Toggle(options, "vibration", vibrates ? row++ : 1, UiIcons::VibrationOn(), UiIcons::VibrationOff());
    UIToggleButton* sound = Toggle(options, "sound", row++, UiIcons::SoundOn(), UiIcons::SoundOff());
    WidgetBuilder rate = OptionsRow(options, "rate_us", row++).Button();
    rate.Child("icon").Size(92, 92).Image(UiIcons::StarFilled(), GOLD).Passive();
    WidgetBuilder version = OptionsRow(options, "version", row++);
    version.Size(BAR_BUTTON, BAR_BUTTON * 0.6f).Text("ver.", 24, SUBTLE).AutoSize(14).Passive();
    version.rect()->sizeDelta.x = BAR_BUTTON - 20.0f;

    // Pivot in the middle: the gear turns about its centre as the panel opens.
    WidgetBuilder gear = RoundButton(options, "settings", BAR_BUTTON, UiIcons::Gear(), 92);
    gear.Anchor({0.5f, 1}).Position(0, -BAR_BUTTON * 0.5f);

    auto* panel = options.Add<UIPanelOptions>();
    panel->trImageBG = bg.rect();
    panel->btnSettings = gear.Get<UIButton>();
    panel->btnSound = sound;
    panel->btnVibro = vibro;
    panel->btnRateUs = rate.Get<UIButton>();
    panel->txtVersion = version.Get<UIText>();
    ui.btnSettings = gear.Get<UIButton>();
}

void BuildSkipButton(const WidgetBuilder& left, UIManager& ui)
{
    WidgetBuilder skip = left.Child("skip_level")
                             .Anchor({0, 0})
                             .Pivot({0, 0.5f})
                             .Position(SKIP_START_X, SKIP_Y)
                             .Size(SKIP_WIDTH, SKIP_HEIGHT)
                             .Image(UiIcons::Pill(SKIP_WIDTH, SKIP_HEIGHT, true), ORANGE)
                             .Button()
                             .Group();
    const float body = PILL_BODY_OFFSET;
    // A video mark (it costs an advertisement) and the word.
    skip.Child("video").Anchor({0, 0.5f}).Position(70, body).Size(64, 64).Image(UiIcons::Video(), WHITE).Passive();
    skip.Child("label")
        .Anchor({0, 0.5f})
        .Position(168, body)
        .Size(130, 60)
        .Text("SKIP", 42, WHITE)
        .AutoSize(24)
        .Passive();
    skip.Add<UIButtonSkipLevelAnimator>();
    ui.btnSkipLevel = skip.Get<UIButton>();
}

// A soft ring hugging a round button, asleep until a dead end makes it pulse.
GameObject* PulseRing(const WidgetBuilder& button, float size)
{
    return button.Child("pulse")
        .Size(size * 0.98f, size * 0.98f)
        .Image(UiIcons::Ring(), ORANGE.WithAlpha(0.85f))
        .Passive()
        .Active(false)
        .gameObject();
}

} // namespace

void BuildHud(const WidgetBuilder& canvas, UIManager& ui)
{
    WidgetBuilder safe = canvas.Child("safe_area").Stretch();
    safe.Add<UINotchPanel>();
    BuildLevelProgress(safe);

    // Kept clear of the banner advertisement at the bottom.
    WidgetBuilder bannerSafe = safe.Child("banner_safe").Stretch();
    bannerSafe.Add<UIBannerSafeAreaPanel>();
    WidgetBuilder left = bannerSafe.Child("buttons_left").Stretch().Group();
    WidgetBuilder right = bannerSafe.Child("buttons_right").Stretch().Group();

    BuildSkipButton(left, ui);
    BuildOptions(left, ui);

    WidgetBuilder restart = RoundButton(right, "restart", BAR_BUTTON, UiIcons::Restart(), 88);
    restart.Anchor({1, 1}).Pivot({1, 1}).Position(-MARGIN, -MARGIN);
    WidgetBuilder undo = RoundButton(right, "undo", UNDO_BUTTON, UiIcons::Undo(), 116);
    undo.Anchor({1, 0}).Pivot({1, 0}).Position(-MARGIN, 24);
    auto* undoIcon = undo.Add<UIButtonUndo>();
    undoIcon->spriteNormal = UiIcons::Undo();
    undoIcon->spriteVideo = UiIcons::UndoVideo();
    ui.btnRestartLevel = restart.Get<UIButton>();
    ui.btnUndo = undo.Get<UIButton>();
    ui.groupButtonsLeft = left.gameObject();
    ui.groupButtonsRight = right.gameObject();

    WidgetBuilder notice = bannerSafe.Child("no_moves")
                               .Anchor({0.5f, 0})
                               .Pivot({0.5f, 0})
                               .Position(0, 250)
                               .Size(660, 190)
                               .Image(UiIcons::Pill(660, 190, true), INK.WithAlpha(0.92f))
                               .Passive()
                               .Group()
                               .Active(false);
    notice.Child("title").Position(0, 34).Size(560, 56).Text("No moves left", 44, WHITE).Passive();
    notice.Child("hint")
        .Position(0, -24)
        .Size(560, 40)
        .Text("Undo or restart to go on", 30, WHITE.WithAlpha(0.8f))
        .Regular()
        .Passive();
    auto* deadEnd = safe.Add<UIDeadEndNotice>();
    deadEnd->notice = notice.gameObject();
    deadEnd->pulseRings = {PulseRing(undo, UNDO_BUTTON), PulseRing(restart, BAR_BUTTON)};
}
