/*
 * Moves a whole stack from one cell onto its neighbour by turning it over, and can take the move
 * back. The unit lists change as soon as Execute or Undo is called; the objects ride a pooled rig
 * and are settled into their cell when the clip ends. m_list holds the travelling units, the
 * source's bottom unit first, and m_anim the transform carrying them. Comparing that transform
 * with a unit's parent tells the end handlers whether the units are still theirs to place.
 */
#include "board/FlipCommand.h"

#include "board/AnimationEvents.h"
#include "board/Cell.h"
#include "game/Constants.h"
#include "game/PoolManager.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"

namespace {

// Keeps the object's world pose, so changing parents causes no visible jump. Units without a root
// object are skipped.
void Reparent(const UnitPtr& unit, Transform* parent)
{
    if (GameObject* root = unit->RootObject())
        root->transform().SetParent(parent, true);
}

} // namespace

// The source must not be null. Its unit count is fixed here, before the move, and later tells Undo
// how many units to take back.
FlipCommand::FlipCommand(Cell* from, Cell* to, eSwipeDirection direction)
    : m_target(to), m_source(from), dir(direction), m_count(static_cast<int>(from->UnitList().size()))
{}

float FlipCommand::PackageHeight(int nS, int nT)
{
    // The mean of the two stack heights: the pivot that maps one square onto the other.
    const float h = Unit::ITEM_HEIGHT;
    // Equals (nS + nT) * h / 2, so one unit flipped onto three turns at 2h. Undo then sees 0 and 4
    // units and gets the same 2h.
    return static_cast<float>(nS) * h + static_cast<float>(nT - nS) * h * 0.5f;
}

Vec3 FlipCommand::GetShift(float packageHeight, bool undo) const
{
    Vec3 shift(0.0f, packageHeight, 0.0f);
    const float s = undo ? -1.0f : 1.0f;
    // Grid y runs along world z.
    const GridPos step = GridStep(dir);
    // Half a step puts the pivot on the edge shared by both squares. From x = 2 to x = 3 it is 2 +
    // 0.5; Undo starts at the target and reaches the same 3 - 0.5.
    shift.x += 0.5f * s * static_cast<float>(step.x);
    shift.z += 0.5f * s * static_cast<float>(step.y);
    return shift;
}

// The undo yaw is the forward yaw of the opposite direction, so the same clip carries the stack
// back. Forward values match Cell::YawFor.
Vec3 FlipCommand::GetAngle(bool undo) const
{
    switch (dir) {
    case eSwipeDirection::Right: return {0.0f, undo ? 0.0f : 180.0f, 0.0f};
    case eSwipeDirection::Up: return {0.0f, undo ? -90.0f : 90.0f, 0.0f};
    case eSwipeDirection::Left: return {0.0f, undo ? 180.0f : 0.0f, 0.0f};
    case eSwipeDirection::Down: return {0.0f, undo ? 90.0f : -90.0f, 0.0f};
    case eSwipeDirection::None: break;
    }
    return Vec3(0.0f);
}

GameObject* FlipCommand::PlaceRotator(const Cell& cell, float packageHeight, bool undo)
{
    const Vec3 shift = GetShift(packageHeight, undo);
    const Vec3 cellPos = cell.transform().position();
    PoolManager* pool = PoolManager::Instance();
    GameObject* rotator = pool ? pool->Get(Constants::PREFAB_SOMERSET_ROTATE) : nullptr;
    if (!rotator)
        return nullptr;
    Transform& t = rotator->transform();
    // Rotate adds to the current rotation, so whatever a pooled rig kept from its last use is
    // reset first.
    t.SetRotation(Math::Identity());
    t.SetPosition({cellPos.x + shift.x, shift.y, cellPos.z + shift.z});
    t.Rotate(GetAngle(undo));
    // Stored before the caller checks the rig's parts, so the end handler can return even an
    // incomplete rig to the pool.
    m_rotator = rotator;
    return rotator;
}

// The command must already be owned by a shared_ptr, because shared_from_this is used below.
void FlipCommand::Execute()
{
    Cell* source = m_source.Get();
    Cell* target = m_target.Get();
    if (!source || !target)
        return;
    // The source may still be receiving an earlier move: bring those units home first.
    if (source->UnderFlipFlopAnimation) {
        for (const UnitPtr& u : source->UnitList())
            Reparent(u, &source->transform());
        source->UpdateUnitObjects();
    }
    m_isExecuted = true;
    target->UnderFlipFlopAnimation = true;
    // Both counts are taken before the lists change, since the pivot height depends on the stacks
    // as they stood.
    const int nT = static_cast<int>(target->UnitList().size());
    const int nS = static_cast<int>(source->UnitList().size());

    m_list = source->UnitList();
    // A flipped stack lands upside down, so its top unit goes on first: source [a, b] on target
    // [c] gives [c, b, a].
    for (auto it = m_list.rbegin(); it != m_list.rend(); ++it)
        target->UnitList().push_back(*it);
    source->UnitList().clear();
    // The source looks empty from the start of the flip, while the target's number and collider
    // wait for the end.
    source->UpdateState();

    GameObject* rotator = PlaceRotator(*source, PackageHeight(nS, nT), false);
    AnimationEvents* events = rotator ? rotator->GetComponentInChildren<AnimationEvents>(true) : nullptr;
    m_anim = rotator ? rotator->transform().Find(Constants::NAME_ANIMATABLE) : nullptr;
    if (!rotator || !events || !m_anim) {
        Log::Error("FLIP COMMAND: somersault rig is missing!");
        // With m_anim null the end handler treats the units as its own and puts them straight on
        // the target, so the move still completes, without animation.
        m_anim = nullptr;
        OnEndCommandAnimation();
        return;
    }
    for (auto it = m_list.rbegin(); it != m_list.rend(); ++it)
        Reparent(*it, m_anim);
    // The listener keeps the command alive until its clip has played out.
    auto self = shared_from_this();
    events->OnEndAnimationEvent.Add([self]() { self->OnEndCommandAnimation(); });
    events->Play(false);
}

void FlipCommand::OnEndCommandAnimation()
{
    Cell* target = m_target.Get();
    if (target && !m_list.empty()) {
        GameObject* bottom = m_list[0]->RootObject();
        // Skip when a later move has already carried these units away.
        const bool stillCarried = !m_anim || (bottom && bottom->transform().parent() == m_anim);
        if (stillCarried) {
            // Parent first, then positions: UpdateUnitObjects snaps the pieces upright in their
            // slots, and UpdateState refreshes the target's number.
            for (auto it = m_list.rbegin(); it != m_list.rend(); ++it)
                Reparent(*it, &target->transform());
            target->UpdateUnitObjects();
            target->UpdateState();
        }
    }
    m_list.clear();
    m_anim = nullptr;
    // Cleared before the event is raised, so listeners find the target no longer marked as
    // animating.
    if (target)
        target->UnderFlipFlopAnimation = false;
    m_isExecuted = false;
    OnCompleteCommandEvent.Raise(target);
    if (GameObject* rotator = m_rotator.Get())
        if (PoolManager* pool = PoolManager::Instance())
            pool->Back(rotator);
    m_rotator.Reset();
}

void FlipCommand::Undo()
{
    Cell* source = m_source.Get();
    Cell* target = m_target.Get();
    if (!source || !target)
        return;
    auto& targetList = target->UnitList();
    const int nT = static_cast<int>(targetList.size());
    const int nS = static_cast<int>(source->UnitList().size());

    m_list.clear();
    // Reads the target from the top down, which undoes the reversal: [c, b, a] with a count of 2
    // yields a, then b, the source's old order. The bound stops the loop if fewer units are left.
    for (int i = 0; i < m_count && nT - 1 - i >= 0; ++i)
        m_list.push_back(targetList[static_cast<size_t>(nT - 1 - i)]);
    targetList.resize(static_cast<size_t>(nT - static_cast<int>(m_list.size())));
    for (const UnitPtr& u : m_list)
        source->UnitList().push_back(u);

    GameObject* rotator = PlaceRotator(*target, PackageHeight(nS, nT), true);
    AnimationEvents* events = rotator ? rotator->GetComponentInChildren<AnimationEvents>(true) : nullptr;
    Transform* animatable = rotator ? rotator->transform().Find(Constants::NAME_ANIMATABLE) : nullptr;
    if (!rotator || !events || !animatable) {
        Log::Error("FLIP COMMAND: somersault rig is missing!");
        OnEndUndoAnimation();
        return;
    }
    // Attached only after the rig is placed, so the units start from where they stand.
    for (const UnitPtr& u : m_list)
        Reparent(u, animatable);
    // Set only once the rig is known to be complete, because the end handler compares the units'
    // parent with it.
    m_anim = animatable;
    auto self = shared_from_this();
    events->OnEndAnimationEvent.Add([self]() { self->OnEndUndoAnimation(); });
    events->Play(true);
}

void FlipCommand::OnEndUndoAnimation()
{
    Cell* source = m_source.Get();
    Cell* target = m_target.Get();
    // A level started meanwhile has taken these units (and maybe these cells) back for its own
    // board: leave them where the new board put them.
    GameObject* bottom = m_list.empty() ? nullptr : m_list[0]->RootObject();
    const bool stillCarried = !m_anim || (bottom && bottom->transform().parent() == m_anim);
    if (stillCarried) {
        // Both cells are refreshed here, since Undo changed their lists without touching collider,
        // number or positions.
        if (source)
            for (auto it = m_list.rbegin(); it != m_list.rend(); ++it)
                Reparent(*it, &source->transform());
        if (target) {
            target->UpdateUnitObjects();
            target->UpdateState();
        }
        if (source) {
            source->UpdateUnitObjects();
            source->UpdateState();
        }
    }
    m_list.clear();
    m_anim = nullptr;
    OnCompleteUndoEvent.Raise(source);
    // The rig goes back last, after its units have been moved off it.
    if (GameObject* rotator = m_rotator.Get())
        if (PoolManager* pool = PoolManager::Instance())
            pool->Back(rotator);
    m_rotator.Reset();
}
