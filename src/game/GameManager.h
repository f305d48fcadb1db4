#pragma once
// The game-flow controller: starts the saved level once consent is given, restarts and
// advances levels, hands a won board on, rotates brands, vibrates and saves on pause.
#include "game/GameSettings.h"
#include "game/Singleton.h"
#include "game/UserProgress.h"
#include "paint/BrandData.h"
#include "platform/engine/Event.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class BackGroundController;
class CameraController;
class Cell;
class FinalAnimationController;
class LevelController;
class LevelData;
class PaintBoardManager;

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

    // The post-level sequence, a chain of completions from the won board to the next-level offer.
    void OnCompleteCameraMove();
    void OnRemoveEasel();
    void OnCompletePainting();
    void WaitForTap();
    void CompleteCelebrate();
    void OnCompleteFinalAnimation();
    void OnInterstitialComplete();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;

private:
    void Begin(bool creative);
    void ClearCamera();
    void SetState(eState state);
    Routine WaitForConsent();
    void LoadBrandData();
    // A level won in an earlier run whose next level was never started: start that one now.
    void ResumeAfterAWin();
    void StartPostLevelSequence();
    void OnCameraAtPaint();
    void CancelPostLevelSequence();
    void StopWaitingForAd();
    // Wraps a continuation so that it does nothing once its sequence has been cancelled.
    std::function<void()> Continue(void (GameManager::*step)());
    void PollTap();
    PaintBoardManager* PaintBoard();
    FinalAnimationController* FinalAnimation();

    UserProgress m_userProgress;
    std::optional<GameSettings> m_gameSettings;
    std::optional<std::string> m_version;
    Ref<LevelController> m_lvlController;
    Ref<Cell> m_targetCell;
    Ref<CameraController> m_camController;
    Ref<FinalAnimationController> m_animationController;
    std::vector<BrandData> m_paintingBrandDataList;
    int m_brandIterator = 0;
    Ref<PaintBoardManager> m_paintBoardManager;
    // Counts post-level sequences; a continuation of an older one is ignored.
    uint64_t m_sequence = 0;
    bool m_waitingForAd = false;
    bool m_brandsRead = false;
};
