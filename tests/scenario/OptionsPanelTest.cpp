// The gear's drop-down: its staggered timings, the outside-touch close, HidePanel, the vibration
// entry only where the device vibrates, the switches it saves, and the skip tab's fade.
#include "InterfaceFixture.h"
#include "platform/engine/Tween.h"
#include "ui/UIPanelOptions.h"
#include "ui/UIToggleButton.h"

namespace {

constexpr float TOLERANCE = 0.02f;

class OptionsPanelTest : public InterfaceFixture {
protected:
    void Open(bool vibrates)
    {
        Device().supportsVibration = vibrates;
        Boot(3);
        ASSERT_TRUE(WaitIdle());
        // Short frames: each step of a chained animation starts on the frame after the one before ends.
        backend->SetFixedDeltaTime(0.005f);
        options = Ui().Options();
        options->OnChangePanelStateEvent.Add([this](bool open) { events.emplace_back(open, Time::time()); });
    }
    // Taps the gear and returns the game time of the click.
    float TapGear()
    {
        EXPECT_TRUE(Tap(Ui().btnSettings.Get()));
        return clickTime = Time::time() - backend->FixedDeltaTime() * 0.5f;
    }
    float Since() const { return Time::time() - clickTime; }
    // Steps until the condition holds and returns the seconds since the click.
    float When(const std::function<bool()>& done)
    {
        backend->StepUntil(done, 200);
        return Since();
    }
    Transform& Gear() { return Ui().btnSettings->transform(); }

    UIPanelOptions* options = nullptr;
    std::vector<std::pair<bool, float>> events;
    float clickTime = 0.0f;
};

TEST_F(OptionsPanelTest, OpensAndClosesOnTheStaggeredTimingsWithoutVibration)
{
    Open(false);
    EXPECT_EQ(options->btnVibro.Get(), nullptr) << "a desktop cannot vibrate";
    ASSERT_EQ(options->EntryCount(), 3);
    RectTransform& bg = *options->trImageBG;
    CanvasGroup& version = *options->txtVersion->gameObject()->GetComponent<CanvasGroup>();
    CanvasGroup& sound = *options->btnSound->gameObject()->GetComponent<CanvasGroup>();
    EXPECT_EQ(options->txtVersion->text, Game().Version());

    TapGear();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_TRUE(events[0].first) << "raised at once";
    EXPECT_TRUE(options->IsOpen());
    // n = 3: the sound toggle (first) is in after 0.2 s, the version (last) after 0.26 s.
    EXPECT_NEAR(When([&] { return sound.alpha >= 1.0f; }), 0.20f, TOLERANCE);
    EXPECT_NEAR(When([&] { return version.alpha >= 1.0f; }), 0.26f, TOLERANCE);
    EXPECT_EQ(bg.sizeDelta, Vec2(160, 640));
    EXPECT_NEAR(Gear().localEulerAngles().z, 90.0f, 0.01f);
    EXPECT_NEAR(When([&] { return Tweens::CountActive(&Gear()) == 0; }), 0.29f, TOLERANCE);
    EXPECT_FLOAT_EQ(Gear().localScale().x, 1.0f);

    TapGear();
    EXPECT_FALSE(options->IsOpen());
    EXPECT_NEAR(When([&] { return events.size() == 2; }), 0.19f, TOLERANCE);
    EXPECT_FALSE(events[1].first);
    EXPECT_NEAR(When([&] { return !sound.gameObject()->activeSelf(); }), 0.29f, TOLERANCE);
    EXPECT_EQ(bg.sizeDelta, Vec2(160, 160));
    backend->Step(40);
    EXPECT_FLOAT_EQ(options->trImageBG->gameObject()->GetComponent<CanvasGroup>()->alpha, 0.0f);
    EXPECT_NEAR(Gear().localEulerAngles().z, 0.0f, 0.01f);
}

TEST_F(OptionsPanelTest, WithVibrationFourEntriesStretchTheTimings)
{
    Open(true);
    ASSERT_NE(options->btnVibro.Get(), nullptr);
    ASSERT_EQ(options->EntryCount(), 4);
    CanvasGroup& version = *options->txtVersion->gameObject()->GetComponent<CanvasGroup>();
    TapGear();
    EXPECT_NEAR(When([&] { return version.alpha >= 1.0f; }), 0.29f, TOLERANCE);
    EXPECT_NEAR(When([&] { return Tweens::CountActive(&Gear()) == 0; }), 0.32f, TOLERANCE);
    EXPECT_EQ(options->trImageBG->sizeDelta, Vec2(160, 800));
    TapGear();
    EXPECT_NEAR(When([&] { return events.size() == 2; }), 0.22f, TOLERANCE);
}

TEST_F(OptionsPanelTest, ATouchOutsideClosesItOneInsideDoesNotAndHidePanelRaisesNothing)
{
    Open(false);
    CanvasGroup& skip = *Ui().btnSkipLevel->gameObject()->GetComponent<CanvasGroup>();
    TapGear();
    // The tab fades out while the panel is open.
    EXPECT_NEAR(When([&] { return skip.alpha <= 0.0f; }), 0.30f, TOLERANCE);
    // On the version text, inside the panel's rectangle: nothing.
    const PixelRect version = options->txtVersion->gameObject()->GetComponent<RectTransform>()->GetScreenRect();
    backend->TouchDown(0, version.Center());
    backend->Step();
    backend->TouchUp(0);
    backend->Step();
    EXPECT_TRUE(options->IsOpen());
    // On the board: closes, and the tab comes back 0.2 s after the close has ended.
    backend->TouchDown(0, {270, 300});
    backend->Step();
    clickTime = Time::time() - backend->FixedDeltaTime() * 0.5f;
    backend->TouchUp(0);
    EXPECT_FALSE(options->IsOpen());
    ASSERT_EQ(events.size(), 1u);
    EXPECT_NEAR(When([&] { return events.size() == 2; }), 0.19f, TOLERANCE);
    EXPECT_NEAR(When([&] { return skip.alpha > 0.0f; }), 0.39f, TOLERANCE);
    EXPECT_NEAR(When([&] { return skip.alpha >= 1.0f; }), 0.69f, TOLERANCE);

    // HidePanel closes at once and says nothing: the tab is not faded for it.
    TapGear();
    backend->Step(80);
    const size_t raised = events.size();
    options->HidePanel();
    EXPECT_FALSE(options->IsOpen());
    EXPECT_EQ(events.size(), raised);
    EXPECT_FALSE(options->btnSound->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(options->trImageBG->gameObject()->GetComponent<CanvasGroup>()->alpha, 0.0f);
    // A restart closes it the same way.
    TapGear();
    backend->Step(80);
    PlayMove();
    Game().RestartLevel(false);
    EXPECT_FALSE(options->IsOpen());
}

TEST_F(OptionsPanelTest, TheSoundSwitchIsSavedAndOpeningShowsTheSavedSwitches)
{
    Open(false);
    TapGear();
    backend->Step(80);
    UIToggleButton& sound = *options->btnSound;
    EXPECT_TRUE(sound.Value());
    backend->Audio().plays.clear();
    ASSERT_TRUE(Tap(sound.gameObject()->GetComponent<UIButton>()));
    EXPECT_EQ(store->GetInt("user_sound", -1), 0);
    EXPECT_EQ(backend->Audio().plays.size(), 1u) << "the click sounds before the switch goes off";
    ASSERT_TRUE(Tap(sound.gameObject()->GetComponent<UIButton>()));
    EXPECT_EQ(store->GetInt("user_sound", -1), 1);
    EXPECT_EQ(backend->Audio().plays.size(), 1u) << "and switching on is silent";

    // Changed elsewhere while closed: the next opening shows it.
    TapGear();
    backend->Step(80);
    Game().GetUserProgress().SetIsSoundEnabled(false);
    TapGear();
    backend->Step(2);
    EXPECT_FALSE(sound.Value());
    EXPECT_EQ(sound.imgMain->sprite, sound.spriteOff);
}

} // namespace
