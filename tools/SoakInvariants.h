#pragma once
// What must hold whatever a player does, checked at the end of every frame of a soak: the board's
// unit total never changes except with the board, at most one move, undo or refusal animates at a
// time and only while the board is busy, the game and the board only make the state changes
// their state machines allow, a won board is really won, the object count comes back to where it
// was, and the game always answers within a bounded number of frames.
//
// It is a scene component, so it sees every frame however the frames are driven (the monkey's own
// touches, the bot's swipes); add it once the game scene is built.
#include "board/LevelController.h"
#include "game/GameManager.h"
#include "platform/engine/GameObject.h"

#include <cstdint>
#include <string>
#include <vector>

class SoakInvariants final : public UniqueBehaviour<SoakInvariants> {
public:
    // A board busy for longer than this (15 s of game time) has stopped answering.
    static constexpr int MAX_BUSY_FRAMES = 900;
    // Frames a board must be left alone before its objects are counted.
    static constexpr int SETTLE_FRAMES = 120;
    // Breaks past this many are counted, not described.
    static constexpr size_t MAX_DESCRIBED = 20;

    long long FramesChecked() const { return m_frames; }
    long long Breaks() const { return m_breaks; }
    int Wins() const { return m_wins; }
    int BoardsSeen() const { return m_boards; }
    size_t PeakObjects() const { return m_peakObjects; }
    const std::vector<std::string>& Described() const { return m_described; }

    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void OnStateChanged(eState state);
    void CheckGameState(eState state, const char* when);
    void CheckBoard(LevelController& lc);
    void CheckObjects(LevelController& lc, int units);
    void Break(const std::string& what);

    Ref<GameManager> m_gm;
    int m_stateToken = 0;
    eState m_gameState = eState::None;
    eLevelState m_levelState = eLevelState::WaitingForUser;
    bool m_levelStateSeen = false;

    uint64_t m_boardSerial = 0;
    int m_unitTotal = 0;
    int m_busyFrames = 0;
    int m_quietFrames = 0;

    // Objects when the board has been quiet for a while: never more on one board than the first
    // time; across boards, no more
    // than before unless the board is bigger than any before (the pools grow to the biggest one).
    size_t m_idleObjects = 0;
    bool m_idleSeen = false;
    size_t m_peakObjects = 0;
    int m_peakCells = 0;
    int m_peakUnits = 0;
    size_t m_pooled = 0;

    long long m_frames = 0;
    long long m_breaks = 0;
    int m_wins = 0;
    int m_boards = 0;
    std::vector<std::string> m_described;
};
