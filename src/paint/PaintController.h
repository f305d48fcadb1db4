#pragma once
// Spray painting: while the finger is held on the canvas it drops a few paint splats around the
// point just above the finger and reports every such step, so coverage can be measured.
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"

#include <vector>

class PaintLayer;
class PaintTool;
class SpriteRenderer;

class PaintController final : public UniqueBehaviour<PaintController> {
public:
    // After every painting step, also when no splat landed.
    Event<> OnCreateSplatEvent;

    // Template object with a sprite renderer and a PaintSplatAnimation.
    Ref<GameObject> SplatPrefab;
    int MinSplashs = 1;
    int MaxSplashs = 1;
    float SplashRange = 0.3f;
    float MinScale = 0.3f;
    float MaxScale = 0.8f;
    // Where grown splats go to be drawn once and for all; without one every splat draws every frame.
    Ref<PaintLayer> paintLayer;

    void StartPaint(Rgba color);
    void StopPaint();
    void Paint(Vec3 location);
    void SetupForCurl();
    void ClearSplats();
    void HideTutorHand();

    bool IsPainting() const { return m_painting; }
    const std::vector<Ref<SpriteRenderer>>& Splats() const { return m_splats; }
    PaintTool* Tool() const { return m_paintTool.Get(); }
    // Vertical distance in pixels between the finger and the point it paints.
    float ScreenOffset() const { return m_screenOffset; }

    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    bool HandedToLayer(const SpriteRenderer& splat) const;

    std::vector<Ref<SpriteRenderer>> m_splats;
    size_t m_firstGrowing = 0; // splats before it have all gone to the paint layer
    bool m_painting = false;
    int m_layerMask = 0;
    Ref<PaintTool> m_paintTool;
    float m_screenOffset = 0.0f;
    Ref<GameObject> m_paintSplat;
    bool m_handIsShown = false;
};
