#pragma once
// Runs one level: computes its unit total, builds the board, frames the camera, plays the
// falling intro and the number reveal, then the turn loop of swipes, flips, bends and undos.
#include "board/HistoryController.h"
#include "board/InputHandler.h"
#include "board/LevelData.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"

#include <cstdint>
#include <functional>
#include <memory>

class Cell;
class GameManager;

enum class eLevelState : int32_t { WaitingForUser = 0, Busy = 1, LevelComplete = 2, WaitingForRestart = 3 };

class LevelController final : public UniqueBehaviour<LevelController> {
public:
    Event<> OnFallDownCompleteEvent;
    // After every completed flip (before the win test) and every completed undo.
    Event<> OnTurnEndEvent;

    eLevelState State = eLevelState::WaitingForUser;

    float Progress() const { return m_levelData ? m_levelData->Progress() : 0.0f; }
    HistoryController& History();
    LevelData* Board() const { return m_levelData.get(); }
    // Tells boards apart where their addresses cannot: every board built in this run gets its own
    // number, 0 while there is none.
    uint64_t BoardSerial() const { return m_boardSerial; }
    int GodNumber() const { return m_GodNumber; }
    int Level() const { return m_level; }
    InputHandler* GetInputHandler() const { return m_inputHandler.get(); }

    void StartLevel(GameManager* gm, int lvl, bool creative);
    void RestartLevel(bool rnd);
    void DoUndo(bool forced);
    int CalculateGodNumber() const;
    void PrepareCamera();
    void Clear();
    void ClearOnRestart();

    void OnSwipeComplete(Cell* cell, eSwipeDirection dir);
    void DoSwipe(Cell* cell, eSwipeDirection dir);
    void DoFlipFlop(Cell* from, Cell* to, eSwipeDirection dir, std::function<void(Cell*)> callback = nullptr);
    void DoBend(Cell* cell, eSwipeDirection dir);
    void OnCompleteBend();
    void OnCompleteFlipCommand(Cell* cell);
    void OnCompleteUndo(Cell* cell);
    void CheckComplete();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    Routine FallDown();
    Routine ShowNumbers();
    GameManager* Manager() const;
    void SetBoard(std::unique_ptr<LevelData> board);

    std::unique_ptr<HistoryController> m_history;
    std::unique_ptr<LevelData> m_levelData;
    uint64_t m_boardSerial = 0;
    std::unique_ptr<InputHandler> m_inputHandler;
    // Every start, restart and clear begins a new round of the board. A flip, undo or bend still
    // animating from an earlier round ends into nothing: it must not end the new round's intro.
    uint64_t m_round = 0;
    int m_GodNumber = 0;
    Ref<GameManager> m_gm;
    int m_level = 0;
};
