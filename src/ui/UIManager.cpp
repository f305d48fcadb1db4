/*
 * Connects game states, advertisement events and on-screen buttons to the panels and dialogs.
 * Awake finds child panels and hooks the buttons; OnEnable, which relies on what Awake found,
 * subscribes to the game manager, the options panel and the level controller, and OnDisable undoes
 * those three. State changes then show or hide the bar and dialogs, while turn ends and ad events
 * recompute the undo button. Undo and skip share one ad path: raise the blocker, show the ad, and
 * finish in a completion handler that lowers it. Calls to a missing dialog or panel do nothing.
 */
#include "ui/UIManager.h"

#include "board/LevelController.h"
#include "board/TutorialManager.h"
#include "game/Constants.h"
#include "game/GameManager.h"
#include "game/SoundController.h"
#include "platform/engine/Device.h"
#include "platform/engine/Log.h"
#include "platform/engine/Tween.h"
#include "platform/engine/UiWidgets.h"
#include "services/AdsManager.h"
#include "services/AnalyticsController.h"
#include "ui/UIButtonUndo.h"
#include "ui/UIDialogGDPR.h"
#include "ui/UIDialogLevelComplete.h"
#include "ui/UIDialogRateMe.h"
#include "ui/UIDialogRateMeFeedback.h"
#include "ui/UILevelProgress.h"
#include "ui/UIPanelFinalTap.h"
#include "ui/UIPanelOptions.h"
#include "ui/UIPanelPaintTutor.h"

namespace {

constexpr float GROUP_FADE = 0.1f; // the button bar fading in and out
constexpr float BUTTON_POP = 0.2f; // one button scaling in or out
// A button grows from this scale when shown and shrinks to it before being deactivated.
constexpr float BUTTON_MIN_SCALE = 0.1f;
constexpr float SKIP_FADE = 0.3f; // the skip button while the options are open
constexpr float SKIP_FADE_IN_DELAY = 0.2f;

const char* StateName(eState state)
{
    // Has no default label, so a compiler that checks enum switches can point out a state added
    // later; the return after it covers values outside the enumerators.
    switch (state) {
    case eState::None: return "None";
    case eState::LevelStarted: return "LevelStarted";
    case eState::LevelRestart: return "LevelRestart";
    case eState::LevelComplete: return "LevelComplete";
    case eState::Painting: return "Painting";
    case eState::WaitForTap: return "WaitForTap";
    case eState::StartFinalAnimation: return "StartFinalAnimation";
    case eState::FinalAnimationComplete: return "FinalAnimationComplete";
    }
    return "Unknown";
}

void PlayClick()
{
    if (SoundController* sound = SoundController::Instance())
        sound->PlayClickButton();
}

void Report(eAnalyticsEventType type, const std::vector<std::string>& data)
{
    if (AnalyticsController* analytics = AnalyticsController::Instance())
        analytics->SendEvent(type, data);
}

void SetActive(const Ref<GameObject>& object, bool active)
{
    if (GameObject* g = object.Get())
        g->SetActive(active);
}

} // namespace

// Looks the game manager up on first use and again if the kept reference has gone empty. It can
// still return null, so callers test for that.
GameManager* UIManager::Manager()
{
    if (!m_gm)
        m_gm = GameManager::Instance();
    return m_gm.Get();
}

// ---- lifecycle ---------------------------------------------------------------------------------

void UIManager::Awake()
{
    if (UIButton* b = btnSettings.Get())
        b->onClick.Add(this, &UIManager::OnClickSettings);
    if (UIButton* b = btnRestartLevel.Get())
        b->onClick.Add(this, &UIManager::OnClickRestart);
    if (UIButton* b = btnSkipLevel.Get()) {
        b->onClick.Add(this, &UIManager::OnClickSkipLevel);
        m_canvasSkipLevel = b->gameObject()->GetComponent<CanvasGroup>();
    }
    if (UIButton* b = btnUndo.Get())
        b->onClick.Add(this, &UIManager::OnClickUndo);
    if (AdsManager* ads = AdsManager::Instance()) {
        ads->OnRewardAdAvailableEvent.Add(this, &UIManager::OnRewardAdAvailable);
        ads->OnRewardDisplayedEvent.Add(this, &UIManager::OnRewardDisplayed);
        m_subscribedToAds = true;
    }
    m_levelProgress = gameObject()->GetComponentInChildren<UILevelProgress>(true);
    if (UILevelProgress* progress = m_levelProgress.Get())
        progress->InitOnStartLevel();
    m_panelOptions = gameObject()->GetComponentInChildren<UIPanelOptions>(true);
    m_undoCounter = 0;
    HideMenuButtons();
}

void UIManager::OnEnable()
{
    GameManager* gm = Manager();
    HideBlocker();
    if (gm)
        gm->OnStateChangedEvent.Add(this, &UIManager::OnGameStateChange);
    if (UIPanelOptions* options = m_panelOptions.Get())
        options->OnChangePanelStateEvent.Add(this, &UIManager::OnStateChangedSettings);
    m_lvlController = gm ? gm->GetLevelController() : nullptr;
    if (LevelController* lc = m_lvlController.Get())
        m_turnEndToken = lc->OnTurnEndEvent.Add([this] { OnTurnEnd(); });
    if (!m_panelTutorPaint)
        m_panelTutorPaint = gameObject()->GetComponentInChildren<UIPanelPaintTutor>(false);
    if (!panelFinalTap)
        panelFinalTap = gameObject()->GetComponentInChildren<UIPanelFinalTap>(true);
    // Without a game manager the answer is unknown, and the consent dialog is shown.
    if (gm && gm->GetUserProgress().IsGDPRAccepted())
        HideGDPRDialog();
    else
        ShowGDPRDialog();
    ShowButton(true, btnRestartLevel.Get());
}

void UIManager::OnDisable()
{
    // Uses the kept reference rather than Manager(), which could look up a different instance from
    // the one subscribed to.
    if (GameManager* gm = m_gm.Get())
        gm->OnStateChangedEvent.Remove(this, &UIManager::OnGameStateChange);
    if (UIPanelOptions* options = m_panelOptions.Get())
        options->OnChangePanelStateEvent.Remove(this, &UIManager::OnStateChangedSettings);
    // Enabled again, the manager subscribes again: one subscription at a time.
    if (LevelController* lc = m_lvlController.Get())
        lc->OnTurnEndEvent.Remove(m_turnEndToken);
    m_turnEndToken = 0;
}

void UIManager::OnDestroy()
{
    for (const Ref<UIButton>& b : {btnSettings, btnRestartLevel, btnSkipLevel})
        if (UIButton* button = b.Get())
            button->onClick.Clear();
    if (m_subscribedToAds)
        if (AdsManager* ads = AdsManager::Instance()) {
            ads->OnRewardAdAvailableEvent.Remove(this, &UIManager::OnRewardAdAvailable);
            ads->OnRewardDisplayedEvent.Remove(this, &UIManager::OnRewardDisplayed);
            // A rewarded show still running must not call back into a manager that has gone.
            ads->OnRewardDisplayedEvent.Remove(this, &UIManager::OnCompleteRewardForUndo);
            ads->OnRewardDisplayedEvent.Remove(this, &UIManager::OnCompleteRewardForSkipLevel);
        }
    // An override does not run its base version by itself, so the singleton's own teardown is
    // called here, last.
    Singleton<UIManager>::OnDestroy();
}

void UIManager::OnRewardAdAvailable() { UpdateButtonUndo(); }
void UIManager::OnRewardDisplayed(bool) { UpdateButtonUndo(); }
void UIManager::OnTurnEnd() { UpdateButtonUndo(); }

// ---- game states -------------------------------------------------------------------------------

void UIManager::OnGameStateChange(eState state)
{
    Log::Info(std::string("UI MANAGER: game state: ") + StateName(state));
    switch (state) {
    case eState::LevelStarted:
    case eState::LevelRestart:
        // The groups come first: ShowGameMenu reaches ShowButton, which goes by activeInHierarchy
        // and would ignore a hide for a button under a group still inactive.
        ShowMenuButtons();
        ShowGameMenu();
        break;
    case eState::LevelComplete: HideMenuButtons(); break;
    case eState::StartFinalAnimation: ShowGameOverStart(); break;
    case eState::FinalAnimationComplete: ShowLevelCompleteDialog(); break;
    case eState::None:
    case eState::Painting:
    case eState::WaitForTap: break;
    }
}

void UIManager::ShowMenuButtons()
{
    SetActive(groupButtonsLeft, true);
    SetActive(groupButtonsRight, true);
}

void UIManager::HideMenuButtons()
{
    SetActive(groupButtonsLeft, false);
    SetActive(groupButtonsRight, false);
}

void UIManager::FadeButtonGroups(float alpha, float duration)
{
    for (const Ref<GameObject>& group : {groupButtonsLeft, groupButtonsRight})
        if (GameObject* g = group.Get())
            if (CanvasGroup* cg = g->GetComponent<CanvasGroup>()) {
                // Ends a fade still running, so a quick change from 0 to 1 does not leave two
                // tweens writing the same opacity.
                Tweens::Kill(*cg);
                Tweens::Fade(*cg, alpha, duration);
            }
}

void UIManager::ShowGameOverStart() { FadeButtonGroups(0.0f, GROUP_FADE); }

// Clears what the end of the previous level left behind: the blocker, the level-complete dialog
// and the bar's opacity of 0 from ShowGameOverStart. The progress bar goes back to zero on a
// restart of the same level too.
void UIManager::ShowGameMenu()
{
    GameManager* gm = Manager();
    const TutorialManager* tutorial = TutorialManager::Instance();
    if (UIButton* restart = btnRestartLevel.Get())
        restart->gameObject()->SetActive(!(tutorial && tutorial->TutorialIsActive()));
    HideBlocker();
    HideLevelCompleteDialog();
    FadeButtonGroups(1.0f, GROUP_FADE);
    // The skip button appears from level 3 on, the same threshold UpdateButtonUndo uses, and stays
    // away without a game manager.
    if (UIButton* skip = btnSkipLevel.Get())
        skip->gameObject()->SetActive(gm && gm->GetUserProgress().Level() > 2);
    if (UILevelProgress* progress = m_levelProgress.Get())
        progress->InitOnStartLevel();
    UpdateButtonUndo();
    if (UIPanelOptions* options = m_panelOptions.Get())
        options->HidePanel();
}

// Pops a button in or out by scale over 0.2 seconds. Visible here means activeInHierarchy, so a
// button under an inactive parent counts as hidden: showing it activates it and starts the growth
// at 0.1, while hiding it returns without touching its own active flag.
void UIManager::ShowButton(bool show, UIButton* button)
{
    if (!button)
        return;
    Transform& t = button->transform();
    // A hide still running would deactivate the button on completing, even after a call to show
    // it.
    Tweens::Kill(t);
    GameObject* go = button->gameObject();
    if (show) {
        if (go->activeInHierarchy()) {
            // A hide cut short leaves the button part-shrunk: grow it back rather than leave it so.
            if (t.localScale() != Vec3(1.0f))
                Tweens::Scale(t, 1.0f, BUTTON_POP);
            return;
        }
        go->SetActive(true);
        t.SetLocalScale(Vec3(BUTTON_MIN_SCALE));
        Tweens::Scale(t, 1.0f, BUTTON_POP);
        return;
    }
    if (!go->activeInHierarchy())
        return;
    t.SetLocalScale(Vec3(1.0f));
    // Looked up again 0.2 seconds later, when the button may have been destroyed; a raw pointer
    // could not tell.
    Ref<GameObject> ref(go);
    Tweens::Scale(t, BUTTON_MIN_SCALE, BUTTON_POP).OnComplete([ref] {
        if (GameObject* g = ref.Get())
            g->SetActive(false);
    });
}

void UIManager::UpdateButtonUndo()
{
    GameManager* gm = Manager();
    LevelController* lc = gm ? gm->GetLevelController() : nullptr;
    // A non-null lc implies a non-null gm, so the later use of gm needs no test of its own.
    const bool eligible = lc && lc->History().IsNotEmpty() && gm->GetUserProgress().Level() > 2;
    // Asked only when it matters, so a manager still waking up is not asked for nothing.
    AdsManager* ads = AdsManager::Instance();
    const bool adReady = eligible && ads && ads->IsRewardAdsReady();
    const bool offline = Service<IDevice>::Get().Reachability() == eReachability::NotReachable;
    Log::Info("UIMANAGER: UpdateButtonUndo: offline: " + Str(offline));
    // Concerns the click to come, not the last one. If the limit were 3 and two clicks had been
    // counted, next would be (2 + 1) % 3 = 0: an undo paid by an ad, shown with the video picture
    // when online and hidden until an ad is ready.
    const int next = (m_undoCounter + 1) % BUTTON_UNDO_AD_REWARD_LIMIT;
    if (UIButton* undo = btnUndo.Get())
        if (UIButtonUndo* icon = undo->gameObject()->GetComponent<UIButtonUndo>()) {
            if (next == 0 && !offline)
                icon->SetVideoImage();
            else
                icon->SetNormalImage();
        }
    // Offline, neither the count nor the ad matters: an eligible undo keeps its button.
    const bool show = eligible && (offline || next != 0 || adReady);
    Log::Info("UIMANAGER: show button: " + Str(show));
    ShowButton(show, btnUndo.Get());
}

// ---- the bar's buttons -------------------------------------------------------------------------

void UIManager::OnClickUndo()
{
    PlayClick();
    // Counted before the test, so clicks run 1, 2, 3: with a limit of 3, the first two undo at
    // once and the third goes to an ad. Awake zeroes the count; ShowGameMenu does not, so it
    // carries over into the next level.
    ++m_undoCounter;
    if (m_undoCounter % BUTTON_UNDO_AD_REWARD_LIMIT != 0) {
        // Ignored by the game manager while a move is still running; the click counts all the same.
        if (GameManager* gm = Manager())
            gm->DoUndo();
        return;
    }
    Report(eAnalyticsEventType::VideoAdsStarted, {Constants::ADS_TYPE_REWARD, Constants::ADS_PLACEMENT_UNDO});
    Report(eAnalyticsEventType::RewardVideoAdsStarted, {Constants::ADS_PLACEMENT_UNDO});
    // Raised before the ad is requested or the undo granted, because the completion handler lowers
    // it and may run before this method ends; raised later, it would stay up.
    ShowBlocker();
    AdsManager* ads = AdsManager::Instance();
    if (!ads) {
        Log::Warning("UI MANAGER: no ads manager; the undo is granted");
        OnCompleteRewardForUndo(true);
        return;
    }
    // The answer may come before ShowRewardAd returns.
    ads->OnRewardDisplayedEvent.Add(this, &UIManager::OnCompleteRewardForUndo);
    ads->ShowRewardAd();
}

// Ends the ad path of an undo, whether an ad gave the answer or the lack of an ads manager did. It
// unsubscribes itself first: the same event also answers skip-level ads, and a handler left behind
// would grant an undo for one of those.
void UIManager::OnCompleteRewardForUndo(bool result)
{
    Log::Info("UI MANAGER: On Click Undo Result: " + Str(result));
    if (AdsManager* ads = AdsManager::Instance())
        ads->OnRewardDisplayedEvent.Remove(this, &UIManager::OnCompleteRewardForUndo);
    HideBlocker();
    if (result) {
        if (GameManager* gm = Manager())
            gm->DoUndo();
    } else {
        // The same paid undo is offered again.
        --m_undoCounter;
        // With a limit of 3 the count has gone from 3 back to 2, so next is 0 again and the button
        // still stands for an ad.
        UpdateButtonUndo();
    }
    Report(eAnalyticsEventType::VideoAdsWatched, {Constants::ADS_TYPE_REWARD, Constants::ADS_PLACEMENT_UNDO});
    Report(eAnalyticsEventType::RewardVideoAdsWatched, {Constants::ADS_PLACEMENT_UNDO});
}

void UIManager::OnClickSkipLevel()
{
    PlayClick();
    Report(eAnalyticsEventType::VideoAdsStarted, {Constants::ADS_TYPE_REWARD, Constants::ADS_PLACEMENT_SKIPLEVEL});
    Report(eAnalyticsEventType::RewardVideoAdsStarted, {Constants::ADS_PLACEMENT_SKIPLEVEL});
    ShowBlocker();
    AdsManager* ads = AdsManager::Instance();
    if (!ads) {
        Log::Warning("UI MANAGER: no ads manager; the skip is granted");
        OnCompleteRewardForSkipLevel(true);
        return;
    }
    ads->OnRewardDisplayedEvent.Add(this, &UIManager::OnCompleteRewardForSkipLevel);
    ads->ShowRewardAd();
}

void UIManager::OnCompleteRewardForSkipLevel(bool result)
{
    if (AdsManager* ads = AdsManager::Instance())
        ads->OnRewardDisplayedEvent.Remove(this, &UIManager::OnCompleteRewardForSkipLevel);
    HideBlocker();
    if (result)
        if (GameManager* gm = Manager())
            gm->NextLevel();
    Report(eAnalyticsEventType::VideoAdsWatched, {Constants::ADS_TYPE_REWARD, Constants::ADS_PLACEMENT_SKIPLEVEL});
    Report(eAnalyticsEventType::RewardVideoAdsWatched, {Constants::ADS_PLACEMENT_SKIPLEVEL});
}

void UIManager::OnClickSettings()
{
    PlayClick();
    if (UIPanelOptions* options = m_panelOptions.Get())
        options->ShowButtons();
}

// Takes the skip button out of sight while the options are open. The running fade is killed first,
// so quick toggling ends in the latest state. On closing, the 0.2 second delay and the 0.3 second
// fade bring it back fully after 0.5 seconds.
void UIManager::OnStateChangedSettings(bool open)
{
    CanvasGroup* skip = m_canvasSkipLevel.Get();
    if (!skip)
        return;
    Tweens::Kill(*skip);
    if (open)
        Tweens::Fade(*skip, 0.0f, SKIP_FADE);
    else
        Tweens::Fade(*skip, 1.0f, SKIP_FADE).SetDelay(SKIP_FADE_IN_DELAY);
}

void UIManager::OnClickRestart()
{
    PlayClick();
    if (GameManager* gm = Manager())
        gm->RestartLevel(false);
}

void UIManager::ShowBlocker() { SetActive(blockerForAds, true); }
void UIManager::HideBlocker() { SetActive(blockerForAds, false); }

// ---- facade ------------------------------------------------------------------------------------

void UIManager::ShowGDPRDialog()
{
    if (UIDialogGDPR* d = panelGDPR.Get())
        d->Show();
}

void UIManager::HideGDPRDialog()
{
    if (UIDialogGDPR* d = panelGDPR.Get())
        d->Hide();
}

void UIManager::ShowRateUsDialog()
{
    if (UIDialogRateMe* d = panelRateMe.Get())
        d->Show();
}

void UIManager::HideRateUsDialog()
{
    if (UIDialogRateMe* d = panelRateMe.Get())
        d->Hide(false);
}

void UIManager::ShowRateUsFeedbackDialog()
{
    if (UIDialogRateMeFeedback* d = panelRateMeFeedback.Get())
        d->Show();
}

void UIManager::HideRateUsFeedbackDialog()
{
    if (UIDialogRateMeFeedback* d = panelRateMeFeedback.Get())
        d->Hide(false);
}

void UIManager::ShowLevelCompleteDialog()
{
    if (UIDialogLevelComplete* d = panelLevelComplete.Get())
        d->Show();
}

// Hides at once: ShowGameMenu calls this as a level begins, and a closing animation would run on
// into it.
void UIManager::HideLevelCompleteDialog()
{
    if (UIDialogLevelComplete* d = panelLevelComplete.Get())
        d->Hide(true);
}

void UIManager::ShowPaintHand()
{
    if (UIPanelPaintTutor* p = m_panelTutorPaint.Get())
        p->ShowPaintHand();
}

void UIManager::HidePaintHand()
{
    if (UIPanelPaintTutor* p = m_panelTutorPaint.Get())
        p->HidePaintHand();
}

void UIManager::ShowCurlHand()
{
    if (UIPanelPaintTutor* p = m_panelTutorPaint.Get())
        p->ShowCurlHand();
}

void UIManager::HideCurlHand()
{
    if (UIPanelPaintTutor* p = m_panelTutorPaint.Get())
        p->HideCurlHand();
}

void UIManager::ShowFinalTap()
{
    if (UIPanelFinalTap* p = panelFinalTap.Get())
        p->Show();
}

void UIManager::HideFinalTap(bool force)
{
    if (UIPanelFinalTap* p = panelFinalTap.Get())
        p->Hide(force);
}

void UIManager::NextLevel()
{
    Log::Info("UI MANAGER: Next Level!");
    PlayClick();
    if (GameManager* gm = Manager())
        gm->NextLevel();
}

// ---- keys --------------------------------------------------------------------------------------

bool UIManager::IsModalOpen() const
{
    // The ad blocker counts as a modal, so a running ad keeps PressCloseKey from touching the
    // options panel.
    const GameObject* blocker = blockerForAds.Get();
    return (blocker && blocker->activeInHierarchy()) || (panelGDPR && panelGDPR->IsShown()) ||
           (panelRateMe && panelRateMe->IsShown()) || (panelRateMeFeedback && panelRateMeFeedback->IsShown()) ||
           (panelLevelComplete && panelLevelComplete->IsShown());
}

// Goes through the button instead of calling DoUndo, so a key press takes the same route as a
// click, counter and ad included.
bool UIManager::PressUndoKey()
{
    UIButton* undo = btnUndo.Get();
    return undo && UI::ClickAsTap(*undo);
}

bool UIManager::PressRestartKey()
{
    UIButton* restart = btnRestartLevel.Get();
    return restart && UI::ClickAsTap(*restart);
}

// Closes one thing per press, the feedback dialog before the rating dialog before the options, and
// returns true when the key was used. The consent and level-complete dialogs are not closed by it:
// while either is shown, the IsModalOpen test leaves the options as they are and the result is
// false.
bool UIManager::PressCloseKey()
{
    if (UIDialogRateMeFeedback* d = panelRateMeFeedback.Get(); d && d->IsShown()) {
        d->Hide(false);
        return true;
    }
    if (UIDialogRateMe* d = panelRateMe.Get(); d && d->IsShown()) {
        d->Hide(false);
        return true;
    }
    if (UIPanelOptions* options = m_panelOptions.Get(); options && options->IsOpen() && !IsModalOpen()) {
        if (UIButton* gear = btnSettings.Get(); gear && gear->gameObject()->activeInHierarchy()) {
            options->ShowButtons();
            return true;
        }
    }
    return false;
}

// The first dialog shown, in this order, decides the result even when its button is missing, so a
// press never falls through to the next one. The rating dialog takes no part, since it needs a
// choice of star.
bool UIManager::PressConfirmKey()
{
    if (UIDialogRateMeFeedback* d = panelRateMeFeedback.Get(); d && d->IsShown())
        return d->btnOk && UI::ClickAsTap(*d->btnOk);
    if (UIDialogGDPR* d = panelGDPR.Get(); d && d->IsShown())
        return d->btnGDPRAccept && UI::ClickAsTap(*d->btnGDPRAccept);
    if (UIDialogLevelComplete* d = panelLevelComplete.Get(); d && d->IsShown())
        return d->btnNextLevel && UI::ClickAsTap(*d->btnNextLevel);
    return false;
}
