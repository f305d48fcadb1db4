#pragma once
// The painting bonus after every won level: an easel slides in over the finished stack, the stack's
// number becomes a money label, the player sprays the canvas in the brand's colour while the
// uncovered area is measured, then peels the sheet to reveal the brand's silhouette, a copy of
// which stays stuck on the top unit. Reports back through two events.
#include "game/Singleton.h"
#include "paint/BrandData.h"
#include "platform/engine/Event.h"
#include "platform/engine/Math.h"
#include "platform/engine/Tween.h"

#include <memory>

class CameraController;
class Cell;
class CurlController;
class CurrencyLabelAnimator;
class EaselController;
class PaintCamera;
class PaintController;
class ParticleEffect;
struct Sprite;

class PaintBoardManager final : public Singleton<PaintBoardManager> {
public:
    static constexpr float SLIDE_TIME = 0.5f;
    static constexpr float SLIDE_DISTANCE = 3.0f;
    static constexpr float LIFT_OVER_TOP = 0.11f; // above the centre of the top unit
    static constexpr Rgba WHITE_PAINT{0.98f, 0.98f, 0.98f, 1.0f};

    Event<> OnCompletePaintingEvent;
    Event<> OnRemoveEaselEvent;

    Ref<GameObject> spriteOnTopPrefab;
    Ref<ParticleEffect> psBigPuff;

    void StartPainting(Cell* cell, const BrandData& brandData);
    void DisableBoard();
    // Removes what the last painting left (the sticker) and stops one still under way.
    void Clear();

    Rgba PaintColor() const { return m_paintColor; }
    GameObject* SpriteOnTop() const { return m_spriteOnTop.Get(); }
    CurrencyLabelAnimator* CurrencyLabel() const { return m_currencyLabelAnimator.get(); }
    EaselController* Easel() const { return m_easelController.Get(); }
    PaintController* Painter() const { return m_paintController.Get(); }
    CurlController* Curl() const { return m_curlController.Get(); }
    PaintCamera* Coverage() const { return m_paintCamera.Get(); }

    void Awake() override;

private:
    void SetupPaint();
    void StartNumberAnimation();
    void OnCreateSplat();
    void CalculateCurrency();
    void RemainPixels_OnEndPixels();
    void StartCurlEffect();
    void CopySpriteOnTopCell();
    void OnCompleteCurlEffect();
    void RemoveEasel();
    void ClearSpriteOnTop();
    void StopPainting();

    Rgba m_paintColor = WHITE_PAINT;
    Ref<EaselController> m_easelController;
    Ref<PaintController> m_paintController;
    Ref<CurlController> m_curlController;
    Ref<PaintCamera> m_paintCamera;
    Ref<CameraController> m_cameraController;
    const BrandData* m_currentData = nullptr;
    Ref<Cell> m_targetCell;
    Ref<GameObject> m_spriteOnTop;
    std::shared_ptr<CurrencyLabelAnimator> m_currencyLabelAnimator;
    std::shared_ptr<Sprite> m_canvas;
    std::shared_ptr<Sprite> m_silhouette;
    TweenHandle m_slide;
    float m_lowestProgress = 100.0f;
};
