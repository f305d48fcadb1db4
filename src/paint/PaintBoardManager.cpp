#include "paint/PaintBoardManager.h"

#include "board/Cell.h"
#include "game/Constants.h"
#include "game/PrefabManager.h"
#include "paint/CurlController.h"
#include "paint/CurrencyLabelAnimator.h"
#include "paint/EaselController.h"
#include "paint/PaintCamera.h"
#include "paint/PaintController.h"
#include "platform/engine/Log.h"
#include "platform/engine/ParticleEffect.h"
#include "platform/engine/Rendering.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Scene.h"
#include "scene/CameraController.h"

#include <algorithm>

namespace {

std::shared_ptr<Sprite> LoadSprite(const std::string& path)
{
    if (path.empty())
        return nullptr;
    if (PrefabManager* prefabs = PrefabManager::Instance())
        return prefabs->GetSprite(path);
    return Resources::LoadSprite(path);
}

} // namespace

void PaintBoardManager::Awake()
{
    m_cameraController = CameraController::Instance();
    if (CameraController* cam = m_cameraController.Get())
        m_paintCamera = cam->gameObject()->GetComponentInChildren<PaintCamera>(true);
    m_easelController = gameObject()->GetComponentInChildren<EaselController>(true);
    m_paintController = gameObject()->GetComponentInChildren<PaintController>(true);
    m_curlController = gameObject()->GetComponentInChildren<CurlController>(true);
    if (PaintController* p = m_paintController.Get())
        p->gameObject()->SetActive(false);
    if (EaselController* e = m_easelController.Get())
        e->gameObject()->SetActive(false);
    if (CurlController* c = m_curlController.Get())
        c->Hide();
    if (ParticleEffect* puff = psBigPuff.Get())
        puff->gameObject()->SetActive(false);
}

void PaintBoardManager::StartPainting(Cell* cell, const BrandData& brandData)
{
    StopPainting();
    m_currentData = &brandData;
    m_targetCell = cell;
    if (!cell)
        return;

    std::shared_ptr<Texture> unitTexture =
        brandData.DiceTexture.empty() ? nullptr : Resources::LoadTexture(brandData.DiceTexture);
    if (unitTexture)
        cell->SetTexture(unitTexture);
    else
        Log::Error("PAINT BOARD: brand \"" + brandData.Brand + "\" has no unit texture \"" + brandData.DiceTexture +
                   "\"; the stack keeps its colours");

    if (CameraController* cam = m_cameraController.Get()) {
        const Vec3 f = cam->transform().forward();
        const Vec3 flat(f.x, 0.0f, f.z);
        if (glm::length(flat) > 1e-6f)
            transform().SetRotation(Math::LookRotation(flat));
    }
    const Vec3 target = cell->TopPosition() + Vec3(0.0f, LIFT_OVER_TOP, 0.0f);
    m_canvas = LoadSprite(Constants::SPRITE_PATH_CANVAS);
    m_paintColor = brandData.Color == Rgba::White() ? WHITE_PAINT : brandData.Color;
    m_silhouette = LoadSprite(brandData.Silhouette);
    if (!m_silhouette)
        Log::Error("PAINT BOARD: brand \"" + brandData.Brand + "\" has no silhouette \"" + brandData.Silhouette +
                   "\"; painting a plain canvas");
    if (EaselController* easel = m_easelController.Get())
        easel->SetupForPaint(m_paintColor, m_canvas, m_silhouette);
    if (CurlController* curl = m_curlController.Get())
        curl->Hide();
    StartNumberAnimation();

    transform().SetPosition(target - transform().right() * SLIDE_DISTANCE);
    Ref<PaintBoardManager> self(this);
    m_slide = Tweens::LocalMove(transform(), target, SLIDE_TIME).SetEase(eEase::OutCubic).OnComplete([self] {
        if (PaintBoardManager* board = self.Get())
            board->SetupPaint();
    });
}

void PaintBoardManager::StartNumberAnimation()
{
    Cell* cell = m_targetCell.Get();
    TextLabel* label = cell ? cell->NumberLabel() : nullptr;
    if (!label)
        return;
    const Transform& source = label->transform();
    GameObject* copy = Instantiate(*label->gameObject());
    copy->transform().SetPosition(source.position());
    copy->transform().SetRotation(source.rotation());
    copy->transform().SetLocalScale(source.lossyScale());
    copy->SetActive(true);
    cell->DisableNumber();
    m_currencyLabelAnimator = std::make_shared<CurrencyLabelAnimator>();
    m_currencyLabelAnimator->Setup(copy, copy->transform().position().z + 0.7f, cell->WholeNumber());
}

void PaintBoardManager::SetupPaint()
{
    m_lowestProgress = 100.0f;
    if (PaintController* painter = m_paintController.Get()) {
        painter->StartPaint(m_paintColor);
        painter->OnCreateSplatEvent.Add(this, &PaintBoardManager::OnCreateSplat);
    }
    if (PaintCamera* coverage = m_paintCamera.Get()) {
        coverage->OnEndPixelsEvent.Add(this, &PaintBoardManager::RemainPixels_OnEndPixels);
        coverage->StartPaint();
    }
}

void PaintBoardManager::OnCreateSplat()
{
    Log::Info("PAINT BOARD: On Create Splat!");
    if (PaintCamera* coverage = m_paintCamera.Get())
        coverage->CalculatePixels();
    CalculateCurrency();
}

void PaintBoardManager::CalculateCurrency()
{
    Log::Info("PAINT BOARD: Calculate Currency!");
    const PaintCamera* coverage = m_paintCamera.Get();
    if (!coverage || !m_currencyLabelAnimator)
        return;
    // The reference area comes from the first painting; a larger shape must not raise the amount
    // above the stack's own number. And the money only ever falls: a pixel that rounds back to
    // white at a splat's edge does not give it back.
    m_lowestProgress = std::min({m_lowestProgress, coverage->Progress(), 100.0f});
    m_currencyLabelAnimator->SetProgress(m_lowestProgress);
}

void PaintBoardManager::RemainPixels_OnEndPixels()
{
    Log::Info("Pixels left is 0!");
    if (PaintCamera* coverage = m_paintCamera.Get()) {
        coverage->OnEndPixelsEvent.Remove(this, &PaintBoardManager::RemainPixels_OnEndPixels);
        coverage->StopPaint();
    }
    if (PaintController* painter = m_paintController.Get()) {
        painter->OnCreateSplatEvent.Remove(this, &PaintBoardManager::OnCreateSplat);
        painter->StopPaint();
    }
    if (m_currencyLabelAnimator)
        m_currencyLabelAnimator->Clear();
    if (ParticleEffect* puff = psBigPuff.Get()) {
        puff->transform().SetPosition(transform().position());
        puff->gameObject()->SetActive(true);
    }
    StartCurlEffect();
}

void PaintBoardManager::StartCurlEffect()
{
    Log::Info("Start Curl!");
    if (CurlController* curl = m_curlController.Get()) {
        curl->OnCompleteEffectEvent.Add(this, &PaintBoardManager::OnCompleteCurlEffect);
        curl->Show(m_canvas, m_canvas, m_silhouette);
    }
    if (PaintController* painter = m_paintController.Get())
        painter->SetupForCurl();
    CopySpriteOnTopCell();
    if (EaselController* easel = m_easelController.Get())
        easel->SetupForCurlEffect();
}

void PaintBoardManager::CopySpriteOnTopCell()
{
    EaselController* easel = m_easelController.Get();
    SpriteRenderer* hole = easel ? easel->spriteOverlayHole.Get() : nullptr;
    if (!hole)
        return;
    hole->gameObject()->SetActive(true);
    ClearSpriteOnTop();
    Cell* cell = m_targetCell.Get();
    // No silhouette, nothing to stick; no units, nowhere to stick it.
    if (!hole->sprite || !spriteOnTopPrefab || !cell || cell->UnitList().empty())
        return;
    GameObject* top = cell->UnitList().back()->RootObject();
    if (!top)
        return;
    GameObject* sticker = Instantiate(*spriteOnTopPrefab.Get());
    m_spriteOnTop = sticker;
    sticker->SetActive(true);
    if (auto* sprite = sticker->GetComponent<SpriteRenderer>()) {
        sprite->sprite = hole->sprite;
        sprite->color = m_paintColor;
    }
    const Transform& source = hole->transform();
    sticker->transform().SetPosition(source.position());
    sticker->transform().SetRotation(source.rotation());
    sticker->transform().SetLocalScale(source.lossyScale());
    sticker->transform().SetParent(&top->transform(), true);
}

void PaintBoardManager::ClearSpriteOnTop()
{
    if (GameObject* sticker = m_spriteOnTop.Get()) {
        // Off the unit at once: the unit goes back to the pool and may be handed out again this frame.
        sticker->transform().SetParent(nullptr, true);
        sticker->SetActive(false);
        Destroy(sticker);
    }
    m_spriteOnTop.Reset();
}

void PaintBoardManager::OnCompleteCurlEffect()
{
    if (CurlController* curl = m_curlController.Get())
        curl->OnCompleteEffectEvent.Remove(this, &PaintBoardManager::OnCompleteCurlEffect);
    if (ParticleEffect* puff = psBigPuff.Get())
        puff->gameObject()->SetActive(false);
    RemoveEasel();
}

void PaintBoardManager::RemoveEasel()
{
    Log::Info("Remove Easel!");
    if (CurlController* curl = m_curlController.Get())
        curl->Hide();
    if (EaselController* easel = m_easelController.Get())
        easel->CompletePainting();
    if (PaintController* painter = m_paintController.Get())
        painter->ClearSplats();
    OnRemoveEaselEvent.Raise();
}

void PaintBoardManager::DisableBoard()
{
    if (PaintController* painter = m_paintController.Get())
        painter->gameObject()->SetActive(false);
    if (EaselController* easel = m_easelController.Get())
        easel->gameObject()->SetActive(false);
    if (m_currencyLabelAnimator)
        m_currencyLabelAnimator->Clear();
    if (CurlController* curl = m_curlController.Get())
        curl->Hide();
    OnCompletePaintingEvent.Raise();
}

void PaintBoardManager::StopPainting()
{
    // Whatever a painting under way has pending goes quietly: the slide, the measuring, the peel.
    m_slide.Kill();
    if (PaintCamera* coverage = m_paintCamera.Get()) {
        coverage->OnEndPixelsEvent.Remove(this, &PaintBoardManager::RemainPixels_OnEndPixels);
        coverage->StopPaint();
    }
    if (PaintController* painter = m_paintController.Get()) {
        painter->OnCreateSplatEvent.Remove(this, &PaintBoardManager::OnCreateSplat);
        if (painter->IsPainting())
            painter->StopPaint();
        painter->ClearSplats();
        painter->gameObject()->SetActive(false);
    }
    if (CurlController* curl = m_curlController.Get()) {
        curl->OnCompleteEffectEvent.Remove(this, &PaintBoardManager::OnCompleteCurlEffect);
        curl->Hide();
    }
    if (EaselController* easel = m_easelController.Get())
        easel->gameObject()->SetActive(false);
    if (ParticleEffect* puff = psBigPuff.Get())
        puff->gameObject()->SetActive(false);
    if (m_currencyLabelAnimator)
        m_currencyLabelAnimator->Clear();
}

void PaintBoardManager::Clear()
{
    ClearSpriteOnTop();
    StopPainting();
}
