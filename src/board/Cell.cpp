/*
 * Keeps a stack of units on one grid square in step with what the player sees of it. m_unitList,
 * bottom unit first, is the source of truth: collider height, number label, unit materials and
 * unit positions are all derived from it. Code that edits the list through UnitList() must
 * therefore call UpdateUnitObjects to place the pieces and UpdateState to refresh the rest. Bounce
 * and DoBend animate the stack without changing the list, and the glow runs on tweens of its own.
 */
#include "board/Cell.h"

#include "board/AnimationEvents.h"
#include "game/Constants.h"
#include "game/PoolManager.h"
#include "platform/engine/Log.h"
#include "platform/engine/Physics.h"
#include "platform/engine/Rendering.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Tween.h"

#include <cmath>
#include <utility>

namespace {
constexpr float H = Unit::ITEM_HEIGHT;
}

// For three units the result is 3H - 0.1, while UpdateUnitObjects puts the third one at 2H + 0.1;
// the two heights agree when H is 0.2.
Vec3 Cell::TopPosition() const
{
    const float n = static_cast<float>(m_unitList.size());
    return {static_cast<float>(m_position.x), H * n - 0.1f, static_cast<float>(m_position.y)};
}

// Looks each component up only while its reference is empty, so every method that needs one can
// call this first, whatever ran before it.
void Cell::CacheColliderAndLabel()
{
    if (!m_collider)
        m_collider = gameObject()->GetComponent<BoxCollider>();
    if (!m_numberLabel)
        m_numberLabel = gameObject()->GetComponentInChildren<TextLabel>(true);
}

// Prepares the cell for a square but leaves the unit list alone. The glow starts switched off even
// on a waffle cell, until EnableGlow is called.
void Cell::Setup(bool isWaffle, GridPos position, Transform* parent)
{
    m_isWaffle = isWaffle;
    m_position = position;
    gameObject()->SetName("cell_" + std::to_string(position.x) + "_" + std::to_string(position.y));
    Transform& t = transform();
    // The position is set before the parent, and SetParent keeps the world pose, so grid
    // coordinates stay world coordinates wherever the parent stands.
    t.SetPosition({static_cast<float>(position.x), 0.1f, static_cast<float>(position.y)});
    t.SetParent(parent, true);
    t.SetRotation(Math::Identity());
    CacheColliderAndLabel();
    DisableGlow(true);
}

// Puts the unit on top of the list but its object at the cell's origin; UpdateUnitObjects lifts it
// to its place in the stack. Collider and number follow at once, materials only with UpdateState.
void Cell::AddUnit(UnitPtr unit)
{
    if (GameObject* root = unit->RootObject()) {
        root->transform().SetParent(&transform(), true);
        root->transform().SetLocalPosition(Vec3(0.0f));
    }
    m_unitList.push_back(std::move(unit));
    UpdateCollider();
    UpdateNumber();
}

float Cell::KeepAngle(float angle)
{
    // Euler angles come back in [0, 360); fold them into (-180, 180] first so that
    // 270 means a quarter turn back rather than a half turn.
    float a = std::fmod(angle, 360.0f);
    // After fmod the angle lies strictly between -360 and 360, so one turn added or taken away is
    // enough: 300 becomes -60 and ends as -90.
    if (a > 180.0f)
        a -= 360.0f;
    else if (a < -180.0f)
        a += 360.0f;
    if (a == -180.0f || a == -90.0f || a == 0.0f || a == 90.0f || a == 180.0f)
        return a;
    // Halfway values go to the larger turn: 135 gives 180 and 45 gives 90, while 44 falls through
    // to 0.
    if (a >= 135.0f)
        return 180.0f;
    if (a <= -135.0f)
        return -180.0f;
    if (a >= 45.0f)
        return 90.0f;
    if (a <= -45.0f)
        return -90.0f;
    return 0.0f;
}

// Snaps each unit to its slot by list index, which also removes any offset an animation left
// behind.
void Cell::UpdateUnitObjects()
{
    for (size_t i = 0; i < m_unitList.size(); ++i) {
        Unit& unit = *m_unitList[i];
        // The grid position is stored before the object check, so a unit without a root object
        // still knows its square.
        unit.SetPosition(m_position);
        GameObject* root = unit.RootObject();
        if (!root)
            continue;
        Transform& t = root->transform();
        t.SetPosition(
            {static_cast<float>(m_position.x), H * static_cast<float>(i) + 0.1f, static_cast<float>(m_position.y)});
        const Vec3 e = t.localEulerAngles();
        t.SetLocalEulerAngles({KeepAngle(e.x), KeepAngle(e.y), KeepAngle(e.z)});
    }
}

void Cell::UpdateState()
{
    // The order matters: UpdateMaterials passes on m_wholeNumber, which UpdateNumber has just
    // recomputed.
    UpdateCollider();
    UpdateNumber();
    UpdateMaterials();
}

void Cell::UpdateCollider()
{
    CacheColliderAndLabel();
    BoxCollider* box = m_collider.Get();
    if (!box)
        return;
    const float h = static_cast<float>(m_unitList.size()) * H;
    // The exact comparison works because zero units times H is exactly zero. An empty cell has its
    // collider disabled instead of shrunk to no height.
    if (h == 0.0f) {
        box->SetEnabled(false);
        return;
    }
    box->SetEnabled(true);
    // The box grows upwards from the cell's origin, so its centre sits at half the height.
    box->size = {1.0f, h, 1.0f};
    box->center = {0.0f, h * 0.5f, 0.0f};
}

// The number shown is the sum of the unit ids: ids 1, 2 and 3 give 6. An empty cell counts as 0
// and hides its label.
void Cell::UpdateNumber()
{
    CacheColliderAndLabel();
    const float h = static_cast<float>(m_unitList.size()) * H;
    if (h == 0.0f) {
        m_wholeNumber = 0;
        DisableNumber();
        return;
    }
    EnableNumber();
    if (TextLabel* label = m_numberLabel.Get()) {
        Transform& lt = label->transform();
        // Only the height changes; the label keeps its x and z and floats just above the stack.
        const Vec3 p = lt.position();
        lt.SetPosition({p.x, h + 0.01f, p.z});
    }
    int sum = 0;
    for (const UnitPtr& u : m_unitList)
        sum += u->Id();
    m_wholeNumber = sum;
    if (TextLabel* label = m_numberLabel.Get())
        label->text = std::to_string(sum);
}

void Cell::UpdateMaterials()
{
    for (const UnitPtr& u : m_unitList)
        u->SetMaterial(m_wholeNumber);
}

void Cell::SetTexture(const std::shared_ptr<Texture>& texture)
{
    for (const UnitPtr& u : m_unitList)
        u->SetTexture(texture);
}

// Lasts about a sixth of a second, since progress grows by 6 per second. The list is read again on
// each frame, so units may come or go meanwhile.
Routine Cell::Bounce(std::function<void()> callback)
{
    float progress = 0.0f;
    bool finished = false;
    while (true) {
        progress += Time::deltaTime() * 6.0f;
        // Clamping to 1 makes the last pose sin(PI), practically zero, so the stack comes to rest
        // at its normal heights however long the frame was.
        if (progress >= 1.0f) {
            progress = 1.0f;
            finished = true;
        }
        const float a = std::sin(progress * PI);
        for (size_t i = 0; i < m_unitList.size(); ++i) {
            GameObject* root = m_unitList[i]->RootObject();
            if (!root)
                continue;
            Transform& t = root->transform();
            const Vec3 lp = t.localPosition();
            const float fi = static_cast<float>(i);
            // Higher units rise further, which opens small gaps: at the peak the bottom one lifts
            // by 0.025 and the third by 0.075.
            t.SetLocalPosition({lp.x, H * fi + a * 0.025f * (fi + 1.0f), lp.z});
        }
        co_await EndOfFrame();
        if (finished) {
            if (callback)
                callback();
            co_return;
        }
    }
}

float Cell::YawFor(eSwipeDirection dir)
{
    switch (dir) {
    case eSwipeDirection::Right: return 180.0f;
    case eSwipeDirection::Up: return 90.0f;
    case eSwipeDirection::Left: return 0.0f;
    case eSwipeDirection::Down: return -90.0f;
    case eSwipeDirection::None: break;
    }
    return 0.0f;
}

// Hangs the whole cell on a pooled rig while its clip plays, then restores the former parent. The
// callback runs on both paths, but when the rig is missing it runs before DoBend returns.
void Cell::DoBend(eSwipeDirection dir, std::function<void()> callback)
{
    PoolManager* pool = PoolManager::Instance();
    GameObject* rig = pool ? pool->Get(Constants::PREFAB_SOMERSET_BEND) : nullptr;
    AnimationEvents* events = rig ? rig->GetComponentInChildren<AnimationEvents>(true) : nullptr;
    Transform* animatable = rig ? rig->transform().Find(Constants::NAME_ANIMATABLE) : nullptr;
    if (!rig || !events || !animatable) {
        // Without a rig there is nothing to show; the refusal itself still has to end.
        Log::Error("CELL: bend rig is missing!");
        if (rig)
            pool->Back(rig);
        if (callback)
            callback();
        return;
    }
    Ref<GameObject> formerParent = transform().parent() ? transform().parent()->gameObject() : nullptr;
    const Vec3 p = transform().position();
    rig->transform().SetPosition({static_cast<float>(m_position.x), p.y, static_cast<float>(m_position.y)});
    // The rig must be in its final place before the cell is attached, because attaching keeps the
    // cell's world pose and any later move of the rig would drag it along.
    rig->transform().SetRotation(Math::Euler(0.0f, YawFor(dir), 0.0f));
    transform().SetParent(animatable, true);

    Ref<Cell> self(this);
    Ref<GameObject> rigRef(rig);
    // The cell leaves the rig before the rig goes back to the pool; otherwise it would go there
    // with it. References are captured instead of raw pointers because cell, parent or rig may be
    // gone by then.
    events->OnEndAnimationEvent.Add([self, formerParent, rigRef, callback = std::move(callback)]() {
        if (Cell* cell = self.Get()) {
            GameObject* parent = formerParent.Get();
            cell->transform().SetParent(parent ? &parent->transform() : nullptr, true);
        }
        if (GameObject* r = rigRef.Get())
            if (PoolManager* rigPool = PoolManager::Instance())
                rigPool->Back(r);
        if (callback)
            callback();
    });
    events->Play(false);
}

void Cell::EnableGlow()
{
    SpriteRenderer* glow = spriteGlow.Get();
    if (!glow)
        return;
    if (!m_isWaffle) {
        glow->SetEnabled(false);
        return;
    }
    Rgba start = Rgba::White();
    if (!Rgba::TryParseHtml("#06ff00", start))
        start = Rgba::White();
    Rgba end = Rgba::Black();
    if (!Rgba::TryParseHtml("#00d8ff", end))
        end = Rgba::Black();
    // A fade-out still running from a flip moments ago must not switch the new glow off.
    Tweens::Kill(glow);
    glow->SetEnabled(true);
    // Starts transparent, fades in over one second, then swings between the two colours, three
    // seconds each way, until the tween is killed.
    glow->color = start.WithAlpha(0.0f);
    Ref<SpriteRenderer> glowRef(glow);
    Tweens::Fade(*glow, 1.0f, 1.0f).SetEase(eEase::OutQuad).OnComplete([glowRef, end]() {
        if (SpriteRenderer* g = glowRef.Get())
            Tweens::Color(*g, end, 3.0f).SetEase(eEase::InOutCubic).SetLoops(-1, eLoopType::Yoyo);
    });
}

void Cell::DisableGlow(bool forced)
{
    SpriteRenderer* glow = spriteGlow.Get();
    if (!glow || !glow->enabled())
        return;
    // Ends the fade-in or the colour swing first, so that neither works against the fade-out.
    Tweens::Kill(glow);
    if (forced) {
        glow->SetEnabled(false);
        return;
    }
    Ref<SpriteRenderer> glowRef(glow);
    Tweens::Fade(*glow, 0.0f, 1.0f).SetEase(eEase::OutQuad).OnComplete([glowRef]() {
        if (SpriteRenderer* g = glowRef.Get())
            g->SetEnabled(false);
    });
}

void Cell::EnableNumber()
{
    CacheColliderAndLabel();
    if (TextLabel* label = m_numberLabel.Get())
        label->gameObject()->SetActive(true);
}

void Cell::DisableNumber()
{
    CacheColliderAndLabel();
    if (TextLabel* label = m_numberLabel.Get())
        label->gameObject()->SetActive(false);
}

void Cell::Clear()
{
    // Each unit is cleared while the list still holds it; after that the cell drops its share of
    // them.
    for (const UnitPtr& u : m_unitList)
        u->Clear();
    m_unitList.clear();
    DisableGlow(true);
}
