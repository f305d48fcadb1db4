#pragma once
// One piece of a stack: its number, its square, its pooled visual and its own material copy.
#include "board/GridPos.h"
#include "platform/engine/Object.h"

#include <memory>

class GameObject;
class MeshRenderer;
class Material;
struct Texture;

class Unit {
public:
    static constexpr float ITEM_HEIGHT = 0.2f;
    static constexpr float FALL_HEIGHT = 16.0f;

    enum class eState : int32_t { Frozen = 0, FallingDown = 1, Bouncing = 2, Ready = 3 };

    Unit(int uid, GridPos pos);
    Unit(const Unit&) = delete;
    Unit& operator=(const Unit&) = delete;

    int Id() const { return m_id; }
    GameObject* RootObject() const { return m_rootObject.Get(); }
    GridPos Position() const { return m_position; }
    eState State() const { return m_state; }
    void SetState(eState state) { m_state = state; }

    void SetMaterial(int uid);
    void SetTexture(std::shared_ptr<Texture> texture);
    void SetPosition(GridPos position) { m_position = position; }
    // Hands the visual back to the pool and drops the material copy; the unit is not used again.
    void Clear();

    const std::shared_ptr<Material>& MaterialCopy() const { return m_mat; }

private:
    MeshRenderer* Renderer();

    eState m_state = eState::Ready;
    int m_id;
    Ref<GameObject> m_rootObject;
    GridPos m_position;
    Ref<MeshRenderer> m_meshRenderer;
    std::shared_ptr<Material> m_mat;
};

using UnitPtr = std::shared_ptr<Unit>;
