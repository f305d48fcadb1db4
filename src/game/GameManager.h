#pragma once
// The game-flow controller: starts the saved level once consent is given, restarts and
// advances levels, hands a won board on, rotates brands, vibrates and saves on pause.
#include "game/GameSettings.h"
#include "game/Singleton.h"
#include "game/UserProgress.h"
#include "paint/BrandData.h"
#include "platform/engine/Event.h"

#include <optional>
#include <string>
#include <vector>

class CameraController;
class Cell;
class LevelController;
class LevelData;

enum class eState : int32_t {
    None = 0,
    LevelStarted = 1,
    LevelRestart = 2,
    LevelComplete = 3,
    Painting = 4,
    WaitForTap = 5,
    StartFinalAnimation = 6,
    FinalAnimationComplete = 7,
};

class GameManager final : public Singleton<GameManager> {
public:
    Event<eState> OnStateChangedEvent;
    // The continuation run when the player taps to continue.
    Event<> OnNextAnimationEvent;
    eState State = eState::None;

    UserProgress& GetUserProgress();
    const UserProgress& GetUserProgress() const;
    const GameSettings& GetGameSettings();
    const std::string& Version();
    LevelController* GetLevelController();
    const BrandData& GetBrandData() const;
    Cell* TargetCell() const;
    void SetTargetCell(Cell* cell);

    void StartLevel();
    void LoadCreative();
    void RestartLevel(bool rnd);
    void NextLevel();
    void LevelComplete(LevelData& levelData);
    void UpgradeBrand();
    void DoUndo();
    void DoSuccessVibrate();
    void DoMediumVibrate();
    void DoFailureVibrate();
    void ResetProgress();

    void Awake() override;
    void Start() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;

private:
    void Begin(bool creative);
    void ClearCamera();
    void SetState(eState state);
    Routine WaitForConsent();
    void LoadBrandData();

    UserProgress m_userProgress;
    std::optional<GameSettings> m_gameSettings;
    std::optional<std::string> m_version;
    Ref<LevelController> m_lvlController;
    Ref<Cell> m_targetCell;
    Ref<CameraController> m_camController;
    std::vector<BrandData> m_paintingBrandDataList;
    int m_brandIterator = 0;
    bool m_brandsRead = false;
};
