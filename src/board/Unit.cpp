/*
 * Sets up and retires the visual of one piece. The constructor takes an object from the pool,
 * resets its pose and then gives it the material for its number; Clear hands the object back.
 * Without a pool or a renderer the unit still holds its number and square.
 */
#include "board/Unit.h"

#include "game/Constants.h"
#include "game/PoolManager.h"
#include "game/PrefabManager.h"
#include "platform/engine/Rendering.h"

Unit::Unit(int uid, GridPos pos) : m_id(uid), m_position(pos)
{
    if (PoolManager* pool = PoolManager::Instance())
        m_rootObject = pool->Get(Constants::PREFAB_NUMBER);
    if (GameObject* root = m_rootObject.Get()) {
        Transform& t = root->transform();
        t.SetRotation(Math::Identity());
        t.SetLocalScale(Vec3(1.0f));
        // Grid y becomes world z, and 0.1 is half of ITEM_HEIGHT, so the piece rests on y = 0: (2,
        // -3) goes to (2, 0.1, -3).
        t.SetPosition({static_cast<float>(pos.x), 0.1f, static_cast<float>(pos.y)});
    }
    SetMaterial(uid);
}

MeshRenderer* Unit::Renderer()
{
    if (!m_meshRenderer && m_rootObject)
        m_meshRenderer = m_rootObject->GetComponentInChildren<MeshRenderer>(true);
    return m_meshRenderer.Get();
}

void Unit::SetMaterial(int uid)
{
    PrefabManager* prefabs = PrefabManager::Instance();
    std::shared_ptr<Material> copy = prefabs ? prefabs->GetMaterial(uid) : nullptr;
    if (!copy) {
        // Without a material for this number the piece keeps the look it has.
        m_mat.reset();
        return;
    }
    if (MeshRenderer* r = Renderer())
        r->material = copy;
    m_mat = std::move(copy);
}

void Unit::SetTexture(std::shared_ptr<Texture> texture)
{
    if (!m_mat)
        return;
    // Read before the move, which can empty texture; a null texture leaves the colour alone.
    const bool hasTexture = texture != nullptr;
    m_mat->SetTexture(Constants::SHADER_NAME_TEXTURE, std::move(texture));
    if (hasTexture)
        m_mat->SetColor(Constants::SHADER_NAME_COLOR, Rgba::White());
}

void Unit::Clear()
{
    if (GameObject* root = m_rootObject.Get())
        if (PoolManager* pool = PoolManager::Instance())
            pool->Back(root);
    m_mat.reset();
}
