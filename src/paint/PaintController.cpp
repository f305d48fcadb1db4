#include "paint/PaintController.h"

#include "game/Constants.h"
#include "game/PostLevelUi.h"
#include "game/PrimaryTouch.h"
#include "paint/PaintLayer.h"
#include "paint/PaintSplatAnimation.h"
#include "paint/PaintTool.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/Physics.h"
#include "platform/engine/Random.h"
#include "platform/engine/Rendering.h"
#include "platform/engine/Scene.h"

void PaintController::Awake()
{
    if (!SplatPrefab)
        Log::Error("Missing Paint decal prefab!");
    else {
        // Every splat is copied from this live copy, so it carries the paint colour. It stays
        // switched off itself; the copies are switched on.
        m_paintSplat = Instantiate(*SplatPrefab.Get(), &transform());
        if (GameObject* splat = m_paintSplat.Get())
            splat->SetActive(false);
    }
    m_layerMask = Layers::GetMask({Constants::LAYER_EASEL});
    m_paintTool = gameObject()->GetComponentInChildren<PaintTool>(true);
    m_screenOffset = Screen::dpi() / 2.5f * 1.5f;
}

void PaintController::OnDestroy()
{
    // Through the controller's own scene: at the end of a scene none is active any more.
    Scene& scene = gameObject()->scene();
    if (GameObject* splat = m_paintSplat.Get())
        scene.Destroy(splat);
    for (const Ref<SpriteRenderer>& ref : m_splats)
        if (SpriteRenderer* splat = ref.Get())
            scene.Destroy(splat->gameObject());
    m_splats.clear();
}

void PaintController::StartPaint(Rgba color)
{
    Log::Info("PAINT CONTROLLER: Start Paint!");
    gameObject()->SetActive(true);
    if (GameObject* splat = m_paintSplat.Get())
        if (auto* sprite = splat->GetComponent<SpriteRenderer>())
            sprite->color = color;
    m_handIsShown = false;
    PostLevelUi::ShowPaintHand();
    if (PaintLayer* layer = paintLayer.Get()) {
        const SpriteRenderer* look = m_paintSplat ? m_paintSplat->GetComponent<SpriteRenderer>() : nullptr;
        layer->Begin(color, look ? look->maskInteraction : eSpriteMaskInteraction::None);
    }
    if (PaintTool* tool = m_paintTool.Get()) {
        tool->SetColor(color);
        tool->EnableTool();
    }
    m_painting = true;
}

void PaintController::StopPaint()
{
    Log::Info("PAINT CONTROLLER: Stop Paint!");
    m_painting = false;
    if (PaintTool* tool = m_paintTool.Get())
        tool->DisableSpray();
}

void PaintController::Update()
{
    if (!m_painting)
        return;
    PaintTool* tool = m_paintTool.Get();
    if (PrimaryTouch::Pressed() && tool)
        tool->EnableSpray();
    if (PrimaryTouch::Released() && tool)
        tool->DisableSpray();
    if (!PrimaryTouch::Held())
        return;
    HideTutorHand();
    Camera* cam = Camera::Main();
    if (!cam)
        return;
    const Vec2 pointer = PrimaryTouch::Position();
    const Ray ray = cam->ScreenPointToRay({pointer.x, pointer.y + m_screenOffset, 0.0f});
    RaycastHit hit;
    if (!Physics::Raycast(ray, hit, 10.0f, m_layerMask) || !hit.gameObject() ||
        !hit.gameObject()->CompareTag(Constants::TAG_PAINT_CANVAS))
        return;
    const Vec3 point = hit.point + hit.normal * 0.01f;
    if (tool && tool->SetPosition(point))
        Paint(point);
}

bool PaintController::HandedToLayer(const SpriteRenderer& splat) const
{
    return paintLayer && splat.gameObject()->layer() == Layers::NameToLayer(Constants::LAYER_PAINT_BAKE);
}

void PaintController::LateUpdate()
{
    PaintLayer* layer = paintLayer.Get();
    if (!layer)
        return;
    // Grown splats go into the paint layer; from then on they cost nothing to draw.
    for (size_t i = m_firstGrowing; i < m_splats.size(); ++i) {
        SpriteRenderer* splat = m_splats[i].Get();
        if (!splat || HandedToLayer(*splat))
            continue;
        const auto* grow = splat->gameObject()->GetComponent<PaintSplatAnimation>();
        if (!grow || grow->isComplete)
            layer->Add(*splat);
    }
    while (m_firstGrowing < m_splats.size() &&
           (!m_splats[m_firstGrowing] || HandedToLayer(*m_splats[m_firstGrowing].Get())))
        ++m_firstGrowing;
}

void PaintController::Paint(Vec3 location)
{
    const int count = MinSplashs == MaxSplashs ? MinSplashs : Random::Range(MinSplashs, MaxSplashs);
    const GameObject* source = m_paintSplat.Get();
    for (int attempt = 0; attempt < count + 2; ++attempt) {
        const Vec3 direction = transform().rotation() * (Random::OnUnitSphere() * SplashRange);
        RaycastHit hit;
        if (!Physics::Raycast({location, glm::normalize(direction)}, hit, SplashRange) || !source)
            continue;
        GameObject* splat = Instantiate(*source);
        splat->SetActive(true);
        Transform& t = splat->transform();
        t.SetPosition(hit.point);
        t.SetRotation(Math::LookRotation(-hit.normal, std::abs(hit.normal.y) < 0.99f ? Vec3(0, 1, 0) : Vec3(0, 0, 1)));
        t.SetParent(&transform(), true);
        // Spun about the normal through the hit point, which is where it stands.
        t.SetRotation(Math::AngleAxis(static_cast<float>(Random::Range(0, 359)), hit.normal) * t.rotation());
        if (auto* grow = splat->GetComponent<PaintSplatAnimation>())
            grow->Setup(Random::Range(MinScale, MaxScale));
        if (auto* sprite = splat->GetComponent<SpriteRenderer>())
            m_splats.emplace_back(sprite);
    }
    OnCreateSplatEvent.Raise();
}

void PaintController::HideTutorHand()
{
    if (m_handIsShown)
        return;
    m_handIsShown = true;
    PostLevelUi::HidePaintHand();
}

void PaintController::SetupForCurl()
{
    if (PaintLayer* layer = paintLayer.Get())
        layer->SetupForCurl(eSpriteMaskInteraction::VisibleOutsideMask, Constants::SORTING_LAYER_CURLEFFECT_PAINT);
    for (const Ref<SpriteRenderer>& ref : m_splats)
        if (SpriteRenderer* splat = ref.Get(); splat && !HandedToLayer(*splat)) {
            splat->maskInteraction = eSpriteMaskInteraction::VisibleOutsideMask;
            splat->sortingLayer = Constants::SORTING_LAYER_CURLEFFECT_PAINT;
            splat->sortingOrder = 0;
        }
}

void PaintController::ClearSplats()
{
    for (const Ref<SpriteRenderer>& ref : m_splats)
        if (SpriteRenderer* splat = ref.Get())
            Destroy(splat->gameObject());
    m_splats.clear();
    m_firstGrowing = 0;
    if (PaintLayer* layer = paintLayer.Get())
        layer->Clear();
    if (PaintTool* tool = m_paintTool.Get())
        tool->DisableTool();
}
