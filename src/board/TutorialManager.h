#pragma once
// The two tutorial boards: their squares, the scripted moves, and the hand that shows them.
#include "board/GridPos.h"
#include "game/Singleton.h"
#include "platform/engine/Math.h"

#include <map>
#include <optional>
#include <utility>
#include <vector>

class Cell;
class GameManager;
class LevelData;

class TutorialManager final : public Singleton<TutorialManager> {
public:
    struct PairPosition {
        Ref<Cell> Start; // the stack to swipe
        Ref<Cell> End;   // where it lands
    };
    using Step = std::pair<int, int>; // indices (start, end) into the level's squares

    // The hand pointer in the scene; hidden when the component is created.
    Ref<GameObject> hand;

    std::map<int, std::vector<GridPos>> DictCellsTutor;
    std::map<int, std::vector<Step>> dictCellsOrderTutor;

    TutorialManager();

    bool TutorialIsActive() const;
    static std::vector<GridPos> GetCellPositions(int lvl);
    void ShowHand(int lvl, LevelData* data);
    void HideHand();
    void Clear();
    Cell* GetNextCell(const Cell& from) const;
    std::optional<PairPosition> GetCellForTutor(int step) const;
    GridPos GetCellPosition(int lvl, int step, int order) const;
    void MoveHand(Vec3 start, Vec3 end);
    Vec3 CurrentStartPosition() const { return m_currentStartPosition; }
    bool HandIsShown() const { return m_handIsShown; }
    const std::optional<PairPosition>& CurrentPair() const { return m_currentPair; }

    void Awake() override;
    void RemapReferences(const CloneMap& map) override { map.Remap(hand); }

private:
    Routine RestartHandAfterPause(Vec3 start, Vec3 end);
    bool HasStep(int lvl, int step) const;

    Vec3 m_currentStartPosition{0.0f};
    std::optional<PairPosition> m_currentPair;
    bool m_handIsShown = false;
    int m_step = -1;
    LevelData* m_levelData = nullptr; // owned by the level controller; read only while it shows a hint
    int m_level = 0;
};
