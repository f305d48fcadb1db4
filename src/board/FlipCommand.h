#pragma once
// One move: the whole stack of Source somersaults over the shared edge onto Target and lands
// upside down. Undo carries the same units back, turning the other way, 1.5 times as fast.
#include "board/SwipeDirection.h"
#include "board/Unit.h"
#include "platform/engine/Event.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

#include <memory>
#include <vector>

class Cell;
class GameObject;
class Transform;

class FlipCommand : public std::enable_shared_from_this<FlipCommand> {
public:
    Event<Cell*> OnCompleteUndoEvent;
    Event<Cell*> OnCompleteCommandEvent;

    FlipCommand(Cell* from, Cell* to, eSwipeDirection dir);

    void Execute();
    void Undo();

    Vec3 GetShift(float packageHeight, bool undo) const;
    Vec3 GetAngle(bool undo) const;

    bool IsExecuted() const { return m_isExecuted; }
    Cell* Target() const { return m_target.Get(); }
    Cell* Source() const { return m_source.Get(); }
    eSwipeDirection Dir() const { return dir; }
    int Count() const { return m_count; }

private:
    static float PackageHeight(int nS, int nT);
    // Takes, resets, places and turns a pooled rotator standing off `cell` by the shift.
    GameObject* PlaceRotator(const Cell& cell, float packageHeight, bool undo);
    void OnEndCommandAnimation();
    void OnEndUndoAnimation();

    bool m_isExecuted = false;
    Ref<Cell> m_target;
    Ref<Cell> m_source;
    eSwipeDirection dir;
    int m_count;
    Ref<GameObject> m_rotator;
    Transform* m_anim = nullptr; // the rotator's "animatable" during a move; null once it has ended
    std::vector<UnitPtr> m_list;
};

using FlipCommandPtr = std::shared_ptr<FlipCommand>;
