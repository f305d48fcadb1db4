#pragma once
// One square of the board and the stack standing on it.
#include "board/GridPos.h"
#include "board/SwipeDirection.h"
#include "board/Unit.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Rendering.h"
#include "platform/engine/Routine.h"

#include <functional>
#include <memory>
#include <vector>

class BoxCollider;
class SpriteRenderer;
class TextLabel;
struct Texture;

class Cell final : public Behaviour<Cell> {
public:
    // The glow under a waffle cell; set in the cell template.
    Ref<SpriteRenderer> spriteGlow;
    // True while a flip onto this cell is animating.
    bool UnderFlipFlopAnimation = false;

    GridPos Position() const { return m_position; }
    bool IsWaffle() const { return m_isWaffle; }
    int WholeNumber() const { return m_wholeNumber; }
    std::vector<UnitPtr>& UnitList() { return m_unitList; }
    const std::vector<UnitPtr>& UnitList() const { return m_unitList; }
    TextLabel* NumberLabel() const { return m_numberLabel.Get(); }
    // Centre of the top unit, from the square and the unit count (not from the transform).
    Vec3 TopPosition() const;

    void Setup(bool isWaffle, GridPos position, Transform* parent);
    void AddUnit(UnitPtr unit);
    void UpdateUnitObjects();
    void UpdateState();
    void UpdateCollider();
    void UpdateNumber();
    void UpdateMaterials();
    void SetTexture(const std::shared_ptr<Texture>& texture);

    // Short vertical bounce of the stack; run it with StartRoutine on the component that owns it.
    Routine Bounce(std::function<void()> callback);
    void DoBend(eSwipeDirection dir, std::function<void()> callback);

    void EnableGlow();
    void DisableGlow(bool forced);
    void EnableNumber();
    void DisableNumber();
    void Clear();

    // Snaps an Euler angle (degrees) to the nearest quarter turn so stacked pieces never drift.
    static float KeepAngle(float angle);
    // The yaw that turns a rig's local +x away from the swipe, shared by flips and bends.
    static float YawFor(eSwipeDirection dir);

    void RemapReferences(const CloneMap& map) override { map.Remap(spriteGlow); }

private:
    void CacheColliderAndLabel();

    GridPos m_position;
    bool m_isWaffle = false;
    int m_wholeNumber = 0;
    std::vector<UnitPtr> m_unitList;
    Ref<BoxCollider> m_collider;
    Ref<TextLabel> m_numberLabel;
};
