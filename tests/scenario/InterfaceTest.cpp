// The screen interface played through its widgets: the consent gate, the button bar on tutorial and
// later levels, desktop keys, the rate-us star table, the level-complete dialog, the tap prompt and
// the safe area.
#include "InterfaceFixture.h"
#include "platform/engine/ClipPlayer.h"
#include "platform/engine/Tween.h"
#include "services/AdsProvider.h"
#include "ui/UIBannerSafeAreaPanel.h"
#include "ui/UICanvasSafeArea.h"
#include "ui/UIDialogGDPR.h"
#include "ui/UIDialogLevelComplete.h"
#include "ui/UIDialogRateMe.h"
#include "ui/UIDialogRateMeFeedback.h"
#include "ui/UINotchPanel.h"
#include "ui/UIPanelFinalTap.h"
#include "ui/UIPanelOptions.h"

namespace {

class InterfaceTest : public InterfaceFixture {};

TEST_F(InterfaceTest, ConsentGatesTheFirstLevelFromAnEmptyDataFolder)
{
    BuildGameScene(*scene); // nothing stored at all
    backend->Step(30);
    ASSERT_TRUE(Ui().panelGDPR->IsShown());
    EXPECT_EQ(Level().Board(), nullptr);
    // The consent covers the screen: a touch anywhere but its button starts nothing.
    backend->TouchDown(0, {270, 900});
    backend->Step();
    backend->TouchUp(0);
    backend->Step(5);
    EXPECT_EQ(Level().Board(), nullptr);
    EXPECT_FALSE(store->HasKey("user_level") && store->GetInt("user_gdpr_accepted", 0) == 1);

    ASSERT_TRUE(Tap(Ui().panelGDPR->btnGDPRAccept.Get()));
    EXPECT_EQ(store->GetInt("user_gdpr_accepted", 0), 1);
    EXPECT_FALSE(Ui().panelGDPR->IsShown());
    ASSERT_NE(Level().Board(), nullptr);
    EXPECT_EQ(Level().Level(), 1);
    EXPECT_TRUE(LogHas("LEVEL CONTROLLER: level:1, God Number: 2"));

    // Given once, it is not asked again.
    Relaunch();
    BuildGameScene(*scene);
    backend->Step();
    EXPECT_FALSE(Ui().panelGDPR->IsShown());
    EXPECT_NE(Level().Board(), nullptr);
}

TEST_F(InterfaceTest, TutorialLevelsHideUndoRestartAndSkipAndTheirKeysDoNothing)
{
    sdk->autoLoad = true;
    Boot(1);
    ASSERT_TRUE(WaitHint());
    EXPECT_FALSE(Shown(Ui().btnRestartLevel));
    EXPECT_FALSE(Shown(Ui().btnSkipLevel));
    EXPECT_TRUE(Shown(Ui().btnSettings));
    // Level 1 is won in one move; level 2 keeps its undo history for the keys to try.
    for (const int level : {2, 3}) {
        SCOPED_TRACE("level " + std::to_string(level));
        Relaunch();
        Boot(level);
        ASSERT_TRUE(level > 2 ? WaitIdle() : WaitHint());
        // One move made, so the history is not empty.
        const bool tutorial = level <= 2;
        if (tutorial)
            Swipe(*TutorialManager::Instance()->CurrentPair()->Start, eSwipeDirection::Left);
        else
            PlayMove();
        ASSERT_TRUE(WaitIdle());
        backend->Step(20);
        EXPECT_EQ(Shown(Ui().btnUndo), !tutorial);
        EXPECT_EQ(Shown(Ui().btnRestartLevel), !tutorial);
        EXPECT_EQ(Shown(Ui().btnSkipLevel), !tutorial);
        EXPECT_TRUE(Shown(Ui().btnSettings));
        backend->KeyUp(eKey::Z);
        backend->Step();
        ASSERT_TRUE(WaitIdle());
        EXPECT_EQ(Board().Step(), tutorial ? 1 : 0) << "undo only where its button is";
        if (!tutorial)
            PlayMove();
        ClearLog();
        backend->KeyUp(eKey::R);
        backend->Step();
        ASSERT_TRUE(WaitIdle());
        EXPECT_EQ(LogHas("UI MANAGER: game state: LevelRestart"), !tutorial) << "restart only where its button is";
        EXPECT_EQ(Board().Step(), tutorial ? 1 : 0);
    }
}

TEST_F(InterfaceTest, KeysPressTheOpenDialogsAndCloseOptions)
{
    BuildGameScene(*scene);
    backend->Step(30);
    backend->KeyUp(eKey::Escape); // the consent is the only way on: Esc leaves it
    backend->Step();
    EXPECT_TRUE(Ui().panelGDPR->IsShown());
    EXPECT_TRUE(Input::IsKeyUpUnused(eKey::Escape)); // nothing closed: a fullscreen window would leave fullscreen
    backend->KeyUp(eKey::Enter);
    backend->Step();
    EXPECT_EQ(store->GetInt("user_gdpr_accepted", 0), 1);
    ASSERT_TRUE(WaitIdle());

    ASSERT_TRUE(Tap(Ui().btnSettings.Get()));
    EXPECT_TRUE(Ui().Options()->IsOpen());
    backend->KeyUp(eKey::Escape);
    backend->Step();
    EXPECT_FALSE(Ui().Options()->IsOpen());
    EXPECT_FALSE(Input::IsKeyUpUnused(eKey::Escape)); // spent on the options: fullscreen would stay

    Ui().ShowRateUsDialog();
    backend->Step(30);
    backend->KeyUp(eKey::Escape);
    backend->Step();
    EXPECT_FALSE(Ui().panelRateMe->IsShown());
    EXPECT_FALSE(Input::IsKeyUpUnused(eKey::Escape));

    Ui().ShowRateUsFeedbackDialog();
    backend->Step(30);
    backend->KeyUp(eKey::Space);
    backend->Step();
    EXPECT_FALSE(Ui().panelRateMeFeedback->IsShown());
}

TEST_F(InterfaceTest, RateUsStarsOpenTheStoreFromFourAndAskForFeedbackBelow)
{
    Boot(3);
    ASSERT_TRUE(WaitIdle());
    struct Case {
        int star; // 1 to 5
        bool store;
    };
    for (const Case c : {Case{1, false}, Case{3, false}, Case{4, true}, Case{5, true}}) {
        SCOPED_TRACE("stars " + std::to_string(c.star));
        Device().openedUrls.clear();
        ClearLog();
        Ui().panelRateMeFeedback->Hide(true);
        Ui().ShowRateUsDialog();
        backend->Step(30);
        ASSERT_TRUE(Tap(Ui().panelRateMe->btns[static_cast<size_t>(c.star - 1)].Get()));
        EXPECT_TRUE(LogHas("RATE US DIALOG: stars: " + std::to_string(c.star - 1)));
        EXPECT_FALSE(Ui().panelRateMe->IsShown());
        EXPECT_EQ(Ui().panelRateMeFeedback->IsShown(), !c.store);
        EXPECT_EQ(Device().openedUrls, c.store ? std::vector<std::string>{STORE_URL} : std::vector<std::string>{});
    }
    // The way to the dialog: the options panel's star entry.
    Ui().panelRateMe->Hide(true);
    Ui().panelRateMeFeedback->Hide(true);
    ASSERT_TRUE(Tap(Ui().btnSettings.Get()));
    backend->Step(40);
    ASSERT_TRUE(Tap(Ui().Options()->btnRateUs.Get()));
    EXPECT_TRUE(Ui().panelRateMe->IsShown());
}

TEST_F(InterfaceTest, AStoreLinkThatIsEmptyOrNotWebOpensNothingWithOneWarning)
{
    for (const char* url : {"", "file:///etc/passwd", "javascript:alert(1)"}) {
        SCOPED_TRACE(url);
        Relaunch();
        UseSettings(url);
        Device().openedUrls.clear();
        Boot(3);
        ASSERT_TRUE(WaitIdle());
        ClearLog();
        Ui().ShowRateUsDialog();
        backend->Step(30);
        ASSERT_TRUE(Tap(Ui().panelRateMe->btns[4].Get()));
        EXPECT_TRUE(Device().openedUrls.empty());
        EXPECT_EQ(LogCount("WARNING: RATE US DIALOG"), 1);
        EXPECT_TRUE(LogHas("RATE US DIALOG: stars: 4"));
        EXPECT_FALSE(Ui().panelRateMe->IsShown());
    }
}

TEST_F(InterfaceTest, TheLevelCompleteDialogComesWithTheFinalAnnouncementAndStartsTheNextLevel)
{
    Boot(3);
    ASSERT_TRUE(WaitIdle());
    UIDialogLevelComplete& dialog = *Ui().panelLevelComplete;
    EXPECT_FALSE(dialog.IsShown());
    EXPECT_FALSE(dialog.btnNextLevel->interactable);
    Game().OnStateChangedEvent.Raise(eState::FinalAnimationComplete);
    backend->Step(30);
    ASSERT_TRUE(dialog.IsShown());
    EXPECT_TRUE(dialog.btnNextLevel->IsInteractable());
    // The dialog takes the screen: the bar under it cannot be pressed.
    EXPECT_FALSE(Tap(Ui().btnSettings.Get()));
    ASSERT_TRUE(Tap(dialog.btnNextLevel.Get()));
    EXPECT_EQ(store->GetInt("user_level", 0), 4);
    EXPECT_FALSE(dialog.IsShown()) << "a level start hides it at once";
    EXPECT_FALSE(dialog.btnNextLevel->interactable);
    EXPECT_FALSE(Tap(dialog.btnNextLevel.Get()));
    EXPECT_EQ(store->GetInt("user_level", 0), 4);
}

TEST_F(InterfaceTest, EnterGoesOnFromTheLevelCompleteDialogAfterTheBonus)
{
    Boot(1);
    ASSERT_TRUE(bot->Play(1).ok);
    UIDialogLevelComplete& dialog = *Ui().panelLevelComplete;
    ASSERT_TRUE(backend->StepUntil([&] { return dialog.IsShown() && dialog.btnNextLevel->IsInteractable(); }, 120));
    EXPECT_FALSE(Ui().groupButtonsLeft->activeSelf()) << "the bar goes while the board is won";
    backend->KeyUp(eKey::Enter);
    backend->Step();
    EXPECT_EQ(store->GetInt("user_level", 0), 2);
}

TEST_F(InterfaceTest, TapPromptShowsItsHandAfterHalfASecondAndFadesOut)
{
    Boot(3);
    backend->SetFixedDeltaTime(0.05f);
    UIPanelFinalTap& tap = *Ui().panelFinalTap;
    GameObject* hand = tap.animHand->gameObject();
    Ui().ShowFinalTap();
    Ui().ShowFinalTap(); // twice in a row: one reveal
    EXPECT_TRUE(tap.IsShown());
    StepSeconds(0.45f);
    EXPECT_FALSE(hand->activeSelf());
    StepSeconds(0.1f);
    EXPECT_TRUE(hand->activeSelf());
    EXPECT_LT(tap.canvasHandGroup->alpha, 0.6f) << "just fading in";
    StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(tap.canvasHandGroup->alpha, 1.0f);
    EXPECT_EQ(Tweens::CountActive(tap.canvasHandGroup.Get()), 0);

    // Hidden 0.3 s after it was shown: the hand never comes, the panel goes 0.5 s after the hide.
    Ui().HideFinalTap(true);
    Ui().ShowFinalTap();
    StepSeconds(0.3f);
    Ui().HideFinalTap(false);
    StepSeconds(0.45f);
    EXPECT_TRUE(tap.IsShown());
    EXPECT_FALSE(hand->activeSelf());
    StepSeconds(0.1f);
    EXPECT_FALSE(tap.IsShown());
    StepSeconds(1.0f);
    EXPECT_FALSE(hand->activeSelf());
}

TEST_F(InterfaceTest, PanelsFollowTheSafeAreaAndTheBanner)
{
    backend->SetScreen(1080, 2340, 420);
    Screen::SetSafeArea({0, 0, 1080, 2250});
    Boot(3);
    auto* notch = FindObjectOfType<UINotchPanel>();
    const RectTransform& rt = *notch->gameObject()->GetComponent<RectTransform>();
    EXPECT_EQ(rt.anchorMin, Vec2(0, 0));
    EXPECT_FLOAT_EQ(rt.anchorMax.x, 1.0f);
    EXPECT_FLOAT_EQ(rt.anchorMax.y, 2250.0f / 2340.0f);
    // The top of the bar is below the notch.
    EXPECT_LE(Ui().btnRestartLevel->gameObject()->GetComponent<RectTransform>()->GetScreenRect().Max().y, 2250.0f);

    // A change of any value applies in the same frame; the same area again is not applied again.
    auto* canvas = FindObjectOfType<UICanvasSafeArea>();
    Screen::SetSafeArea({0, 90, 1080, 2160});
    backend->Step();
    EXPECT_FLOAT_EQ(rt.anchorMin.y, 90.0f / 2340.0f);
    EXPECT_EQ(canvas->LastSafeArea(), (ScreenRect{0, 90, 1080, 2160}));
    Screen::SetSafeArea({});
    backend->Step();
    EXPECT_EQ(rt.anchorMin, Vec2(0, 0));
    EXPECT_EQ(rt.anchorMax, Vec2(1, 1));

    // The banner lifts the bottom of the bar and lets it down again.
    auto* banner = FindObjectOfType<UIBannerSafeAreaPanel>();
    RectTransform& bannerRect = *banner->rectTransform;
    banner->OnBannerShown(true);
    EXPECT_EQ(bannerRect.offsetMin(), Vec2(0, 0)) << "shown: the panel itself changes nothing";
    AdsManager::Instance()->Provider()->OnBannerShownEvent.Raise(true);
    const float lift = AdsManager::Instance()->BannerHeight() / canvas->GetComponent<Canvas>()->ScaleFactor();
    EXPECT_NEAR(bannerRect.offsetMin().y, lift, 1e-3f);
    EXPECT_GT(Ui().btnUndo->gameObject()->GetComponent<RectTransform>()->GetScreenRect().y,
              AdsManager::Instance()->BannerHeight());
    AdsManager::Instance()->Provider()->OnBannerShownEvent.Raise(false);
    EXPECT_EQ(bannerRect.offsetMin(), Vec2(0, 0));
    Screen::SetSafeArea({});
}

TEST_F(InterfaceTest, EveryControlStaysOnScreenAndPressableFromSmallPhonesToLandscape)
{
    sdk->autoLoad = true;
    Boot(3);
    ASSERT_TRUE(WaitIdle());
    PlayMove();
    backend->Step(20); // the undo button has grown in, the skip tab slid in
    const std::pair<int, int> screens[] = {{360, 640},   {540, 960},   {1080, 2400},
                                           {2160, 3840}, {1920, 1080}, {3000, 600}};
    for (const auto& [w, h] : screens) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        backend->SetScreen(w, h, 160);
        backend->Step();
        for (const Ref<UIButton>& b : {Ui().btnSettings, Ui().btnRestartLevel, Ui().btnUndo, Ui().btnSkipLevel}) {
            SCOPED_TRACE(b->gameObject()->name());
            const PixelRect r = b->gameObject()->GetComponent<RectTransform>()->GetScreenRect();
            // Nearly all of it on screen (the skip tab tucks its rounded end behind the edge).
            const float visibleW = std::min(r.x + r.width, static_cast<float>(w)) - std::max(r.x, 0.0f);
            const float visibleH = std::min(r.y + r.height, static_cast<float>(h)) - std::max(r.y, 0.0f);
            EXPECT_GE(visibleW * visibleH, 0.95f * r.width * r.height);
            GameObject* hit = UI::RaycastTarget(r.Center());
            EXPECT_TRUE(hit && (hit == b->gameObject() || hit->transform().parent() == &b->transform()));
        }
    }
}

TEST_F(InterfaceTest, MissingPanelsMakeTheirOperationsDoNothing)
{
    Boot(3);
    ASSERT_TRUE(WaitIdle());
    UIManager& ui = Ui();
    ui.panelGDPR.Reset();
    ui.panelRateMe.Reset();
    ui.panelRateMeFeedback.Reset();
    ui.panelLevelComplete.Reset();
    ui.panelFinalTap.Reset();
    ui.blockerForAds.Reset();
    ui.ShowGDPRDialog();
    ui.HideGDPRDialog();
    ui.ShowRateUsDialog();
    ui.HideRateUsDialog();
    ui.ShowRateUsFeedbackDialog();
    ui.HideRateUsFeedbackDialog();
    ui.ShowLevelCompleteDialog();
    ui.ShowGameOverEnd();
    ui.HideLevelCompleteDialog();
    ui.ShowFinalTap();
    ui.HideFinalTap(false);
    ui.ShowPaintHand();
    ui.HidePaintHand();
    ui.ShowCurlHand();
    ui.HideCurlHand();
    EXPECT_FALSE(ui.PressConfirmKey());
    EXPECT_FALSE(ui.PressCloseKey());
    // The game goes on: a state change and a restart run the menu without them.
    Game().OnStateChangedEvent.Raise(eState::FinalAnimationComplete);
    PlayMove();
    Game().RestartLevel(false);
    ASSERT_TRUE(WaitIdle());
    EXPECT_TRUE(Shown(ui.btnRestartLevel));
}

} // namespace
