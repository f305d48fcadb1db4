#include "game/GameManager.h"

#include "board/Cell.h"
#include "board/LevelController.h"
#include "board/LevelData.h"
#include "game/BuildVersion.h"
#include "game/Constants.h"
#include "paint/IPaintBoard.h"
#include "platform/engine/Device.h"
#include "platform/engine/Haptics.h"
#include "platform/engine/KeyValueStore.h"
#include "platform/engine/Log.h"
#include "scene/CameraController.h"
#include "services/AnalyticsController.h"

#include <algorithm>

UserProgress& GameManager::GetUserProgress() { return m_userProgress; }
const UserProgress& GameManager::GetUserProgress() const { return m_userProgress; }

const GameSettings& GameManager::GetGameSettings()
{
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
    if (!m_lvlController)
        m_lvlController = FindObjectOfType<LevelController>(true);
    return m_lvlController.Get();
}

Cell* GameManager::TargetCell() const { return m_targetCell.Get(); }
void GameManager::SetTargetCell(Cell* cell) { m_targetCell = cell; }

const BrandData& GameManager::GetBrandData() const
{
    return m_paintingBrandDataList.at(static_cast<size_t>(m_brandIterator));
}

void GameManager::LoadBrandData()
{
    BrandDataCollection collection = BrandDataCollection::Load(); // never empty
    m_paintingBrandDataList = std::move(collection.data);
    m_brandsRead = collection.read;
    m_brandIterator = m_userProgress.BrandID();
    const int count = static_cast<int>(m_paintingBrandDataList.size());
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

void GameManager::Awake()
{
    Service<IDevice>::Get().SetKeepScreenOn(true);
    Service<IDevice>::Get().SetTargetFrameRate(60);
    m_camController = CameraController::Instance();
    LoadBrandData();
    // Read now, so a broken settings file is reported as the game starts rather than mid-session.
    GetGameSettings();
    if (m_userProgress.Level() < 1) {
        Log::Warning("GAME MANAGER: stored level " + std::to_string(m_userProgress.Level()) + " is below 1; using 1");
        m_userProgress.SetLevel(1);
    } else if (m_userProgress.Level() > Constants::MAX_LEVEL) {
        Log::Warning("GAME MANAGER: stored level " + std::to_string(m_userProgress.Level()) + " is past the last, " +
                     std::to_string(Constants::MAX_LEVEL) + "; using " + std::to_string(Constants::MAX_LEVEL));
        m_userProgress.SetLevel(Constants::MAX_LEVEL);
    }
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
    while (!m_userProgress.IsGDPRAccepted())
        co_await EndOfFrame();
    StartLevel();
}

void GameManager::SetState(eState state)
{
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
    ClearCamera();
    if (LevelController* lc = GetLevelController())
        lc->StartLevel(this, m_userProgress.Level(), creative);
    SetState(eState::LevelStarted);
}

void GameManager::StartLevel() { Begin(false); }
void GameManager::LoadCreative() { Begin(true); }

void GameManager::RestartLevel(bool rnd)
{
    LevelController* lc = GetLevelController();
    // The controller waits for the user before its first level too, but then has no board to restart.
    if (!lc || lc->State != eLevelState::WaitingForUser || !lc->Board())
        return;
    ClearCamera();
    lc->RestartLevel(rnd);
    SetState(eState::LevelRestart);
}

void GameManager::NextLevel()
{
    if (auto* paintBoard = FindObjectOfType<IPaintBoard>(true))
        paintBoard->Clear();
    // The stored number is outside input: step it without ever passing the last level.
    const int level = m_userProgress.Level();
    m_userProgress.SetLevel(level >= 1 && level < Constants::MAX_LEVEL ? level + 1
                                                                       : std::clamp(level, 1, Constants::MAX_LEVEL));
    StartLevel();
}

void GameManager::LevelComplete(LevelData& levelData)
{
    SetState(eState::LevelComplete);
    const std::vector<Cell*> filled = levelData.GetFilledCells();
    if (filled.size() == 1) {
        // The post-level sequence (camera flight, painting, celebration) takes the stack from here;
        // without it the won board waits in LevelComplete for NextLevel.
        m_targetCell = filled.front();
    } else {
        Log::Error("GAME MANAGER: Level Complete: cells count is wrong!");
    }
    if (AnalyticsController* analytics = AnalyticsController::Instance())
        analytics->SendEvent(eAnalyticsEventType::LevelComplete, {std::to_string(m_userProgress.Level())});
}

void GameManager::UpgradeBrand()
{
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
    StartLevel();
}

void GameManager::OnApplicationPause(bool paused)
{
    if (paused)
        Service<IKeyValueStore>::Get().Save();
}

void GameManager::OnApplicationFocus(bool focused)
{
    if (!focused)
        Service<IKeyValueStore>::Get().Save();
}
