// The undo button's counter and its rewarded advertisement, the offline rule, and the skip tab:
// its slide, its wiggle and the skip it pays for. Through the real buttons and a scripted SDK.
#include "InterfaceFixture.h"
#include "ScriptedRandom.h"
#include "platform/engine/Tween.h"
#include "ui/UIButtonSkipLevelAnimator.h"
#include "ui/UIButtonUndo.h"

namespace {

class UndoAndSkipTest : public InterfaceFixture {
protected:
    UIButtonUndo& UndoIcon() { return *Ui().btnUndo->gameObject()->GetComponent<UIButtonUndo>(); }
    bool UndoShown() { return Shown(Ui().btnUndo); }
    bool BlockerUp() { return Ui().blockerForAds->activeInHierarchy(); }
    // Plays until the board is `step` moves in.
    void PlayTo(int step)
    {
        while (Board().Step() < step)
            PlayMove();
        backend->Step(15); // the undo button has grown in, if it is coming
    }
    // A tap on the undo button that must be possible, and the board left to settle.
    void TapUndo()
    {
        ASSERT_TRUE(Tap(Ui().btnUndo.Get()));
        ASSERT_TRUE(WaitIdle());
    }
};

TEST_F(UndoAndSkipTest, EveryThirdUndoIsPaidForAndTheCountCarriesAcrossLevels)
{
    sdk->autoLoad = true;
    Boot(3);
    ASSERT_TRUE(WaitIdle());
    EXPECT_FALSE(UndoShown()) << "nothing to undo yet";

    // Two free undos.
    for (int click = 1; click <= 2; ++click) {
        SCOPED_TRACE("click " + std::to_string(click));
        PlayTo(2);
        EXPECT_FALSE(UndoIcon().ShowsVideo());
        TapUndo();
        EXPECT_EQ(Board().Step(), 1);
        EXPECT_EQ(sdk->rewardShows, 0);
    }
    // The third asks for the advertisement first, and undoes only once it has been watched.
    PlayTo(2);
    ASSERT_TRUE(UndoShown());
    EXPECT_TRUE(UndoIcon().ShowsVideo());
    ASSERT_TRUE(Tap(Ui().btnUndo.Get()));
    EXPECT_EQ(sdk->rewardShows, 1);
    EXPECT_TRUE(BlockerUp());
    EXPECT_EQ(Count("video_ad_started ad_type=reward placement=button_undo"), 1);
    EXPECT_EQ(Count("reward_video_ad_started placement=button_undo"), 1);
    backend->Step(10);
    EXPECT_EQ(Board().Step(), 2);
    sdk->EndReward(true);
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(Board().Step(), 1);
    EXPECT_FALSE(BlockerUp());
    EXPECT_TRUE(LogHas("UI MANAGER: On Click Undo Result: True"));
    EXPECT_EQ(Count("video_ad_watched ad_type=reward placement=button_undo"), 1);
    EXPECT_EQ(Count("reward_video_ad_watched placement=button_undo"), 1);
    EXPECT_EQ(Ui().UndoCounter(), 3);

    // The fourth is free again; so is the first of the next level, and then the count is due.
    PlayTo(2);
    EXPECT_FALSE(UndoIcon().ShowsVideo());
    TapUndo();
    Game().NextLevel();
    ASSERT_TRUE(WaitIdle());
    EXPECT_FALSE(UndoShown());
    PlayTo(1);
    EXPECT_FALSE(UndoIcon().ShowsVideo());
    TapUndo();
    PlayTo(1);
    EXPECT_TRUE(UndoIcon().ShowsVideo()) << "a restart or a new level never resets the count";
    EXPECT_EQ(Ui().UndoCounter(), 5);
}

TEST_F(UndoAndSkipTest, ARefusedPaidUndoStepsTheCountBackAndOffersItAgain)
{
    sdk->autoLoad = true;
    Boot(3);
    ASSERT_TRUE(WaitIdle());
    for (int click = 1; click <= 2; ++click) {
        PlayTo(2);
        TapUndo();
    }
    PlayTo(2);
    ASSERT_TRUE(Tap(Ui().btnUndo.Get()));
    sdk->EndReward(false); // closed before the end
    backend->Step(15);
    EXPECT_EQ(Board().Step(), 2);
    EXPECT_EQ(Ui().UndoCounter(), 2);
    EXPECT_FALSE(BlockerUp());
    EXPECT_TRUE(LogHas("UI MANAGER: On Click Undo Result: False"));
    EXPECT_EQ(Count("video_ad_watched ad_type=reward placement=button_undo"), 1);
    ASSERT_TRUE(UndoShown());
    EXPECT_TRUE(UndoIcon().ShowsVideo());
    // And the same paid undo again, watched this time.
    ASSERT_TRUE(Tap(Ui().btnUndo.Get()));
    EXPECT_EQ(sdk->rewardShows, 2);
    sdk->EndReward(true);
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(Board().Step(), 1);
    EXPECT_EQ(Ui().UndoCounter(), 3);
}

TEST_F(UndoAndSkipTest, APaidUndoNeedsAnAdvertisementOnlineAndKeepsThePlainIconOffline)
{
    Boot(3); // nothing loads until the test says
    ASSERT_TRUE(WaitIdle());
    for (int click = 1; click <= 2; ++click) {
        PlayTo(2);
        TapUndo();
    }
    PlayTo(2);
    EXPECT_FALSE(UndoShown()) << "online, a paid undo with no advertisement ready is not offered";
    EXPECT_TRUE(LogHas("UIMANAGER: UpdateButtonUndo: offline: False"));
    sdk->FinishRewardLoad();
    backend->Step(15);
    ASSERT_TRUE(UndoShown());
    EXPECT_TRUE(UndoIcon().ShowsVideo());

    // Offline: offered with the plain icon whatever is loaded; the click still asks for the
    // advertisement, and without one the count steps back.
    sdk->ExpireReward();
    Device().reachability = eReachability::NotReachable;
    Ui().UpdateButtonUndo();
    backend->Step(15);
    ASSERT_TRUE(UndoShown());
    EXPECT_FALSE(UndoIcon().ShowsVideo());
    EXPECT_TRUE(LogHas("UIMANAGER: UpdateButtonUndo: offline: True"));
    ASSERT_TRUE(Tap(Ui().btnUndo.Get()));
    backend->Step(15);
    EXPECT_EQ(Board().Step(), 2);
    EXPECT_EQ(Ui().UndoCounter(), 2);
    EXPECT_TRUE(LogHas("ADS Manager: Reward is not ready!"));
}

TEST_F(UndoAndSkipTest, SkipTabSlidesInWigglesAtRandomPausesAndSlidesOutWhenNothingIsReady)
{
    Boot(3);
    ASSERT_TRUE(WaitIdle());
    backend->SetFixedDeltaTime(0.01f);
    Random::Install(std::make_unique<ScriptedRandom>(std::vector<float>{1.0f, 0.5f, 0.0f, 0.0f}));
    UIButton& skip = *Ui().btnSkipLevel;
    auto& slide = *skip.gameObject()->GetComponent<UIButtonSkipLevelAnimator>();
    RectTransform& rt = *skip.gameObject()->GetComponent<RectTransform>();
    EXPECT_FALSE(slide.IsShown());
    EXPECT_FALSE(Tap(&skip)) << "out of view, out of reach";

    sdk->FinishRewardLoad();
    StepSeconds(0.1f);
    EXPECT_TRUE(slide.IsAnimating());
    StepSeconds(0.11f);
    EXPECT_TRUE(slide.IsShown());
    EXPECT_FLOAT_EQ(rt.anchoredPosition.x, UIButtonSkipLevelAnimator::SHOWN_X);
    // The first wiggle follows at once: 25 degrees of punch (the scripted 1.0), for 2 s.
    backend->Step();
    EXPECT_TRUE(slide.IsAnimating());
    const float wiggleStart = Time::time();
    sdk->OnRewardedAdLoadedEvent.Raise("reward"); // a load while wiggling changes nothing
    StepSeconds(1.0f);
    EXPECT_TRUE(slide.IsAnimating());
    StepSeconds(1.05f);
    EXPECT_FALSE(slide.IsAnimating());
    // The pause after it: 3 + 0.5 * 4 = 5 s from its end.
    EXPECT_NEAR(slide.NextTime() - wiggleStart, 2.0f + 5.0f, 0.05f);
    EXPECT_EQ(skip.transform().localScale(), Vec3(1.0f));
    EXPECT_EQ(skip.transform().localEulerAngles().z, 0.0f);

    // The advertisement goes: the once-a-second check slides the tab out of view.
    sdk->ExpireReward();
    StepSeconds(1.25f);
    EXPECT_FALSE(slide.IsShown());
    const PixelRect r = rt.GetCanvasRect();
    EXPECT_NEAR(r.x + r.width * rt.pivot.x, UIButtonSkipLevelAnimator::HIDDEN_X, 0.5f);
    EXPECT_FALSE(Tap(&skip));
    // A new load slides it back.
    sdk->OnRewardedAdLoadedEvent.Raise("reward");
    sdk->FinishRewardLoad();
    StepSeconds(0.25f);
    EXPECT_TRUE(slide.IsShown());
    EXPECT_FLOAT_EQ(rt.anchoredPosition.x, UIButtonSkipLevelAnimator::SHOWN_X);
}

TEST_F(UndoAndSkipTest, TheSkipTabPaysForTheNextLevelWithAWatchedAdvertisement)
{
    sdk->autoLoad = true;
    Boot(3);
    ASSERT_TRUE(WaitIdle());
    backend->Step(30);
    ASSERT_TRUE(Tap(Ui().btnSkipLevel.Get()));
    EXPECT_EQ(Count("video_ad_started ad_type=reward placement=skip_level"), 1);
    EXPECT_EQ(Count("reward_video_ad_started placement=skip_level"), 1);
    EXPECT_TRUE(BlockerUp());
    sdk->EndReward(false);
    backend->Step();
    EXPECT_EQ(store->GetInt("user_level", 0), 3) << "closed early: no skip";
    EXPECT_FALSE(BlockerUp());
    backend->Step(30);
    ASSERT_TRUE(Tap(Ui().btnSkipLevel.Get()));
    sdk->EndReward(true);
    backend->Step();
    EXPECT_EQ(store->GetInt("user_level", 0), 4);
    EXPECT_EQ(Level().Level(), 4);
    EXPECT_EQ(Count("video_ad_watched ad_type=reward placement=skip_level"), 2);
    EXPECT_EQ(Count("reward_video_ad_watched placement=skip_level"), 2);
    EXPECT_EQ(Count("level_started level=4"), 1);
}

TEST_F(UndoAndSkipTest, TheBotSkipsEveryNthLevelThroughTheSkipTabWhenAsked)
{
    sdk->autoLoad = true;
    Boot(3);
    bot->skipEvery = 2;
    // The scripted SDK needs a hand to end each show: watched through, as a patient player would.
    const int token = sdk->OnRewardedAdDisplayedEvent.Add([this](const std::string&) {
        Tweens::DelayedCall(*Game().gameObject(), 0.5f, [this] { sdk->EndReward(true); });
    });
    const AutoplayBot::Result r = bot->Play(2);
    sdk->OnRewardedAdDisplayedEvent.Remove(token);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.levelsWon, 2);
    EXPECT_EQ(r.levelsSkipped, 1);
    EXPECT_TRUE(LogHas("AUTOPLAY: won level 3"));
    EXPECT_TRUE(LogHas("AUTOPLAY: asked to skip level 4"));
    EXPECT_TRUE(LogHas("AUTOPLAY: won level 5"));
}

} // namespace
