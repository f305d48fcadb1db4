/*
 * Carries the game from start-up through one level after another. Awake repairs the stored
 * progress, Start begins play once consent is stored, and Begin is the common entry for each level
 * start. A won board sets off a chain: camera move, painting, celebration, tap, final animation,
 * interstitial, then the state event that reports the end. Each link is a callback from another
 * controller, and a link whose controller is absent is called directly so that the chain does not
 * stall. The callbacks are tied together by m_sequence, which is raised when a sequence starts and
 * when a level start cancels one.
 */
#include "game/GameManager.h"

#include "board/Cell.h"
#include "board/LevelController.h"
#include "board/LevelData.h"
#include "game/BuildVersion.h"
#include "game/Constants.h"
#include "game/PostLevelUi.h"
#include "game/PrimaryTouch.h"
#include "paint/PaintBoardManager.h"
#include "platform/engine/Device.h"
#include "platform/engine/Haptics.h"
#include "platform/engine/KeyValueStore.h"
#include "platform/engine/Log.h"
#include "scene/BackGroundController.h"
#include "scene/CameraController.h"
#include "scene/FinalAnimationController.h"
#include "services/AdsManager.h"
#include "services/AnalyticsController.h"

#include <algorithm>

namespace {

void SendAnalytics(eAnalyticsEventType type, const std::vector<std::string>& data)
{
    if (AnalyticsController* analytics = AnalyticsController::Instance())
        analytics->SendEvent(type, data);
}

} // namespace

UserProgress& GameManager::GetUserProgress() { return m_userProgress; }
const UserProgress& GameManager::GetUserProgress() const { return m_userProgress; }

const GameSettings& GameManager::GetGameSettings()
{
    // Loaded on the first call and then kept, so later calls return the same object and do not
    // read the asset again.
    if (!m_gameSettings)
        m_gameSettings = GameSettings::Load();
    return *m_gameSettings;
}

const std::string& GameManager::Version()
{
    if (!m_version)
        m_version = BuildVersionText();
    return *m_version;
}

LevelController* GameManager::GetLevelController()
{
    // The search runs again whenever the reference is empty, so a controller that was destroyed is
    // replaced by one found later. The result may still be null, and callers check for that.
    if (!m_lvlController)
        m_lvlController = FindObjectOfType<LevelController>(true);
    return m_lvlController.Get();
}

Cell* GameManager::TargetCell() const { return m_targetCell.Get(); }
void GameManager::SetTargetCell(Cell* cell) { m_targetCell = cell; }

const BrandData& GameManager::GetBrandData() const
{
    // at() throws on an index outside the list, so this must not be called before LoadBrandData
    // has filled it. LoadBrandData and UpgradeBrand both leave the index inside the list.
    return m_paintingBrandDataList.at(static_cast<size_t>(m_brandIterator));
}

void GameManager::LoadBrandData()
{
    BrandDataCollection collection = BrandDataCollection::Load(); // never empty
    m_paintingBrandDataList = std::move(collection.data);
    m_brandsRead = collection.read;
    m_brandIterator = m_userProgress.BrandID();
    const int count = static_cast<int>(m_paintingBrandDataList.size());
    // With 4 brands the indices 0 to 3 are kept as stored; 4 or -1 falls through to the repair
    // below.
    if (m_brandIterator >= 0 && m_brandIterator < count)
        return;
    if (!m_brandsRead) {
        // Without the collection there is no count to judge the stored index by: paint with the
        // stand-in brand and leave the saved one for a start that can read the brands.
        m_brandIterator = 0;
        return;
    }
    // The collection may have shrunk since the index was saved.
    Log::Warning("GAME MANAGER: stored brand " + std::to_string(m_brandIterator) + " is out of range (" +
                 std::to_string(count) + " brands); using brand 0");
    m_brandIterator = 0;
    m_userProgress.SetBrandID(0);
}

PaintBoardManager* GameManager::PaintBoard()
{
    if (!m_paintBoardManager)
        m_paintBoardManager = PaintBoardManager::Instance();
    return m_paintBoardManager.Get();
}

FinalAnimationController* GameManager::FinalAnimation()
{
    if (!m_animationController)
        m_animationController = FindObjectOfType<FinalAnimationController>(true);
    return m_animationController.Get();
}

void GameManager::Awake()
{
    Service<IDevice>::Get().SetKeepScreenOn(true);
    Service<IDevice>::Get().SetTargetFrameRate(60);
    m_camController = CameraController::Instance();
    m_animationController = FindObjectOfType<FinalAnimationController>(true);
    m_paintBoardManager = PaintBoardManager::Instance();
    // The brand list has to be filled before the post-level sequence can ask for GetBrandData.
    LoadBrandData();
    // Read now, so a broken settings file is reported as the game starts rather than mid-session.
    GetGameSettings();
    // The level is brought into 1..MAX_LEVEL before ResumeAfterAWin compares it with the won
    // level. If a level past the last was also marked as won, the two no longer match after the
    // repair and the mark is simply cleared.
    if (m_userProgress.Level() < 1) {
        Log::Warning("GAME MANAGER: stored level " + std::to_string(m_userProgress.Level()) + " is below 1; using 1");
        m_userProgress.SetLevel(1);
    } else if (m_userProgress.Level() > Constants::MAX_LEVEL) {
        Log::Warning("GAME MANAGER: stored level " + std::to_string(m_userProgress.Level()) + " is past the last, " +
                     std::to_string(Constants::MAX_LEVEL) + "; using " + std::to_string(Constants::MAX_LEVEL));
        m_userProgress.SetLevel(Constants::MAX_LEVEL);
    }
    ResumeAfterAWin();
}

void GameManager::ResumeAfterAWin()
{
    const int won = m_userProgress.LevelWon();
    // Zero is the mark for no win waiting to be followed up.
    if (won == 0)
        return;
    const int level = m_userProgress.Level();
    // Level 7 with won 7 means the game closed before NextLevel ran, so play goes on at 8. Level 8
    // with won 7 means it closed between the two writes in NextLevel, so 8 is already right and
    // must not be stepped again. A win on the last level has no successor and that level is played
    // again.
    if (won == level && level < Constants::MAX_LEVEL) {
        Log::Info("GAME MANAGER: level " + Str(level) + " was won before the game closed; going on to level " +
                  Str(level + 1));
        m_userProgress.SetLevel(level + 1);
    }
    // Any other value is a win whose next level did start: nothing is owed.
    m_userProgress.SetLevelWon(0);
}

void GameManager::Start()
{
    if (m_userProgress.IsGDPRAccepted())
        StartLevel();
    else
        StartRoutine(WaitForConsent());
}

Routine GameManager::WaitForConsent()
{
    // Consent is polled once a frame, so the code that stores it does not have to notify this
    // class.
    while (!m_userProgress.IsGDPRAccepted())
        co_await EndOfFrame();
    StartLevel();
}

void GameManager::SetState(eState state)
{
    // Assigned before the event so that listeners reading State see the new value. The steps of
    // the post-level sequence assign State directly instead, and listeners are not told of those
    // changes as they happen.
    State = state;
    OnStateChangedEvent.Raise(state);
}

void GameManager::ClearCamera()
{
    if (!m_camController)
        m_camController = CameraController::Instance();
    if (CameraController* cam = m_camController.Get())
        cam->Clear();
}

void GameManager::Begin(bool creative)
{
    // The old sequence is cancelled first, while its target cell and board subscriptions are still
    // there to be cleaned up. The state event comes last, so listeners run after the level
    // controller has been told to start.
    CancelPostLevelSequence();
    ClearCamera();
    if (LevelController* lc = GetLevelController())
        lc->StartLevel(this, m_userProgress.Level(), creative);
    SetState(eState::LevelStarted);
}

void GameManager::StartLevel() { Begin(false); }
// Plays the same saved level as StartLevel; the flag is just handed on to the level controller.
void GameManager::LoadCreative() { Begin(true); }

void GameManager::RestartLevel(bool rnd)
{
    LevelController* lc = GetLevelController();
    // The controller waits for the user before its first level too, but then has no board to restart.
    if (!lc || lc->State != eLevelState::WaitingForUser || !lc->Board())
        return;
    // Reached after the checks above, so a refused restart leaves the camera as it was.
    ClearCamera();
    lc->RestartLevel(rnd);
    SetState(eState::LevelRestart);
}

void GameManager::NextLevel()
{
    if (PaintBoardManager* board = PaintBoard())
        board->Clear();
    // The stored number is outside input: step it without ever passing the last level.
    const int level = m_userProgress.Level();
    // Level 7 becomes 8 and MAX_LEVEL stays where it is, so the last level repeats. A stored 0 or
    // -3 is clamped to 1 rather than stepped.
    m_userProgress.SetLevel(level >= 1 && level < Constants::MAX_LEVEL ? level + 1
                                                                       : std::clamp(level, 1, Constants::MAX_LEVEL));
    // Stored after the level, so that being killed in between never skips a level.
    m_userProgress.SetLevelWon(0);
    StartLevel();
}

void GameManager::LevelComplete(LevelData& levelData)
{
    // Raised before the cells are counted, so listeners hear of the completion even when the count
    // below turns out wrong.
    SetState(eState::LevelComplete);
    const std::vector<Cell*> filled = levelData.GetFilledCells();
    // A finished board must have exactly one filled cell, which becomes the target of the painting
    // and the camera moves. With any other count there is no target, so neither the win mark nor
    // the sequence is set.
    if (filled.size() == 1) {
        m_targetCell = filled.front();
        // From here on the win is kept: a game closed before the next level starts goes on there.
        m_userProgress.SetLevelWon(m_userProgress.Level());
        StartPostLevelSequence();
    } else {
        Log::Error("GAME MANAGER: Level Complete: cells count is wrong!");
    }
    // The sequence may already have run several steps by now: with no animation, camera or paint
    // board, State is WaitForTap when the call above returns.
    if (AnalyticsController* analytics = AnalyticsController::Instance())
        analytics->SendEvent(eAnalyticsEventType::LevelComplete, {std::to_string(m_userProgress.Level())});
}

void GameManager::UpgradeBrand()
{
    // Wraps round: with 3 brands, 2 is followed by 0. The list must not be empty, or the remainder
    // would divide by zero.
    m_brandIterator = (m_brandIterator + 1) % static_cast<int>(m_paintingBrandDataList.size());
    // Rotating through the stand-in would store an index that means nothing in the real list.
    if (m_brandsRead)
        m_userProgress.SetBrandID(m_brandIterator);
}

void GameManager::DoUndo()
{
    LevelController* lc = GetLevelController();
    if (lc && lc->State == eLevelState::WaitingForUser)
        lc->DoUndo(false);
}

void GameManager::DoSuccessVibrate()
{
    if (m_userProgress.IsVibrationEnabled())
        Service<IHaptics>::Get().Success();
}

void GameManager::DoMediumVibrate()
{
    if (m_userProgress.IsVibrationEnabled())
        Service<IHaptics>::Get().MediumImpact();
}

void GameManager::DoFailureVibrate()
{
    if (m_userProgress.IsVibrationEnabled())
        Service<IHaptics>::Get().Failure();
}

void GameManager::ResetProgress()
{
    // The in-memory brand index stays; the stored 0 is read back at the next start-up.
    m_userProgress.SetLevel(1);
    m_userProgress.SetBrandID(0);
    m_userProgress.SetLevelWon(0);
    // Comes after the writes because Begin reads the stored level. It also cancels a post-level
    // sequence that is still running.
    StartLevel();
}

void GameManager::OnApplicationPause(bool paused)
{
    // A mobile system may end a paused app without another callback, so the stored values are
    // saved here; losing focus does the same.
    if (paused)
        Service<IKeyValueStore>::Get().Save();
}

void GameManager::OnApplicationFocus(bool focused)
{
    if (!focused)
        Service<IKeyValueStore>::Get().Save();
}

// ---- the post-level sequence ---------------------------------------------------------------

std::function<void()> GameManager::Continue(void (GameManager::*step)())
{
    // The sequence number is copied when the callback is made, not when it runs. One made in
    // sequence 4 does nothing after a cancel has moved the counter to 5. The Ref covers the other
    // case, a manager destroyed before the callback arrives.
    return [self = Ref<GameManager>(this), sequence = m_sequence, step] {
        GameManager* gm = self.Get();
        if (gm && gm->m_sequence == sequence)
            (gm->*step)();
    };
}

void GameManager::StartPostLevelSequence()
{
    // Must come before the first Continue call, which copies this number; callbacks left from an
    // earlier sequence stop matching at the same moment.
    ++m_sequence;
    Cell* cell = TargetCell();
    if (FinalAnimationController* animation = FinalAnimation())
        animation->StartAnimation(cell, Continue(&GameManager::OnCompleteCameraMove));
    else
        OnCompleteCameraMove();
}

void GameManager::OnCompleteCameraMove()
{
    State = eState::Painting;
    if (BackGroundController* background = BackGroundController::Instance())
        background->SetBackGroundColor(0.3f, GetBrandData().BackgroundColor);
    Cell* cell = TargetCell();
    if (!m_camController)
        m_camController = CameraController::Instance();
    CameraController* cam = m_camController.Get();
    // The move needs both a camera and a cell to aim at. Lacking either, the painting starts
    // without it.
    if (cam && cell)
        cam->MoveToBeginPaint(cell->TopPosition(), Continue(&GameManager::OnCameraAtPaint));
    else
        OnCameraAtPaint();
}

void GameManager::OnCameraAtPaint()
{
    PaintBoardManager* board = PaintBoard();
    if (!board) {
        // Without the painting the sequence goes straight on to the celebration.
        Log::Error("GAME MANAGER: no paint board in the scene!");
        OnRemoveEasel();
        OnCompletePainting();
        return;
    }
    // Both handlers are added before StartPainting, so an event raised from inside that call is
    // not missed. Each handler removes itself when it runs, which keeps the next painting from
    // calling it twice.
    board->OnCompletePaintingEvent.Add(this, &GameManager::OnCompletePainting);
    board->OnRemoveEaselEvent.Add(this, &GameManager::OnRemoveEasel);
    board->StartPainting(TargetCell(), GetBrandData());
}

void GameManager::OnRemoveEasel()
{
    PaintBoardManager* board = PaintBoard();
    if (board)
        board->OnRemoveEaselEvent.Remove(this, &GameManager::OnRemoveEasel);
    if (FinalAnimationController* animation = FinalAnimation())
        animation->StartCelebration();
    // Continue accepts member functions, so this lambda repeats its two checks by hand. Without
    // them, a camera arriving late would disable the board after a new level had begun.
    auto disableBoard = [self = Ref<GameManager>(this), sequence = m_sequence] {
        GameManager* gm = self.Get();
        if (!gm || gm->m_sequence != sequence)
            return;
        if (PaintBoardManager* b = gm->PaintBoard())
            b->DisableBoard();
    };
    CameraController* cam = m_camController.Get();
    // With a camera the board stays enabled until the move to the celebration ends; without one it
    // is disabled at once. If there is no board, the move is skipped too.
    if (cam && board)
        cam->MoveToCelebrate(TargetCell(), disableBoard);
    else if (board)
        disableBoard();
}

void GameManager::OnCompletePainting()
{
    if (PaintBoardManager* board = PaintBoard())
        board->OnCompletePaintingEvent.Remove(this, &GameManager::OnCompletePainting);
    State = eState::WaitForTap;
    PostLevelUi::ShowFinalTap();
    // Cleared before adding, so one tap runs CompleteCelebrate once even if this step has been
    // reached twice.
    OnNextAnimationEvent.Clear();
    OnNextAnimationEvent.Add(Continue(&GameManager::CompleteCelebrate));
}

void GameManager::WaitForTap()
{
    // PollTap sets None when it accepts a tap, so a late call from elsewhere cannot bring the
    // panel back after that.
    if (State == eState::None)
        return;
    State = eState::WaitForTap;
    PostLevelUi::ShowFinalTap();
}

void GameManager::Update() { PollTap(); }

void GameManager::PollTap()
{
    if (State != eState::WaitForTap || !PrimaryTouch::Released())
        return;
    Log::Info("GAME OVER ANIMATOR: TAP WAIT FOR TAP!");
    // Set before the event is raised, because the continuation may run through to
    // FinalAnimationComplete before it returns and None must not overwrite that. It also keeps a
    // second release from counting.
    State = eState::None;
    PostLevelUi::HideFinalTap(false);
    // WaitForTap can show the panel without adding a continuation; the tap then just closes it.
    if (OnNextAnimationEvent.HasListeners()) {
        OnNextAnimationEvent.Raise();
        OnNextAnimationEvent.Clear();
    }
}

void GameManager::CompleteCelebrate()
{
    if (BackGroundController* background = BackGroundController::Instance())
        background->SetBackGroundWhite();
    // Guarded like the Continue callbacks, since the camera may arrive after a cancel. No callback
    // is given to StartBlackHoleAnimation: the sequence goes on when OnCompleteFinalAnimation is
    // called, which happens right here if there is no animation controller.
    auto blackHole = [self = Ref<GameManager>(this), sequence = m_sequence] {
        GameManager* gm = self.Get();
        if (!gm || gm->m_sequence != sequence)
            return;
        if (FinalAnimationController* animation = gm->FinalAnimation()) {
            animation->SwayHandle().Kill();
            animation->StartBlackHoleAnimation();
        } else {
            gm->OnCompleteFinalAnimation();
        }
    };
    if (CameraController* cam = m_camController.Get())
        cam->MoveToSandwich(TargetCell(), blackHole);
    else
        blackHole();
}

void GameManager::OnCompleteFinalAnimation()
{
    // Listeners are not told yet; OnInterstitialComplete raises the event once the advertising
    // request has been answered.
    State = eState::FinalAnimationComplete;
    // The brand moves on here because the painting and its background needed the current one until
    // now.
    UpgradeBrand();
    m_targetCell.Reset();
    SendAnalytics(eAnalyticsEventType::VideoAdsStarted,
                  {Constants::ADS_TYPE_INTERSTITIAL, Constants::ADS_PLACEMENT_LEVELCOMPLETE});
    SendAnalytics(eAnalyticsEventType::InterstitialAdStarted, {Constants::ADS_PLACEMENT_LEVELCOMPLETE});
    AdsManager* ads = AdsManager::Instance();
    if (!ads) {
        // No advertising in this scene: the request is answered at once, as a refused one would be.
        OnInterstitialComplete();
        return;
    }
    // The flag and the listener must both be in place before the request. An answer given inside
    // ShowInterstitialAd would otherwise find the flag unset, and StopWaitingForAd would not
    // remove the listener.
    m_waitingForAd = true;
    ads->OnInterstitialDisplayedEvent.Add(this, &GameManager::OnInterstitialComplete);
    ads->ShowInterstitialAd(); // may answer before it returns
}

void GameManager::OnInterstitialComplete()
{
    // Unsubscribes first, so a further display event does not report the same level again.
    StopWaitingForAd();
    SendAnalytics(eAnalyticsEventType::VideoAdsWatched,
                  {Constants::ADS_TYPE_INTERSTITIAL, Constants::ADS_PLACEMENT_LEVELCOMPLETE});
    SendAnalytics(eAnalyticsEventType::InterstitialAdWatched, {Constants::ADS_PLACEMENT_LEVELCOMPLETE});
    OnStateChangedEvent.Raise(State);
}

void GameManager::CancelPostLevelSequence()
{
    // A level starting while the last one's sequence runs (a skip, a debug jump): every pending
    // continuation of that sequence is dropped and what it showed is put away.
    ++m_sequence;
    OnNextAnimationEvent.Clear();
    // Without this, an interstitial answered late would raise the state event in the middle of the
    // new level.
    StopWaitingForAd();
    if (PaintBoardManager* board = PaintBoard()) {
        board->OnCompletePaintingEvent.Remove(this, &GameManager::OnCompletePainting);
        board->OnRemoveEaselEvent.Remove(this, &GameManager::OnRemoveEasel);
        board->Clear();
    }
    // The target is empty on the first level start and after OnCompleteFinalAnimation, so there is
    // no animation to stop and no painted background to undo.
    if (!m_targetCell)
        return;
    if (FinalAnimationController* animation = FinalAnimation())
        animation->Stop();
    if (BackGroundController* background = BackGroundController::Instance())
        background->SetBackGroundWhite();
    m_targetCell.Reset();
}

void GameManager::StopWaitingForAd()
{
    // Makes the call harmless when nothing is pending, as when OnInterstitialComplete runs
    // directly because there is no ads manager.
    if (!m_waitingForAd)
        return;
    m_waitingForAd = false;
    if (AdsManager* ads = AdsManager::Instance())
        ads->OnInterstitialDisplayedEvent.Remove(this, &GameManager::OnInterstitialComplete);
}
