#pragma once
// The spray bottle: it waits at its rest point, flies to the point being painted while the finger
// is down and back when it lifts, with its spray cone, aiming circle, smoke and puff.
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"

class ParticleEffect;
class SpriteRenderer;

class PaintTool final : public UniqueBehaviour<PaintTool> {
public:
    static constexpr float SPRAY_SOUND_INTERVAL = 0.24f;

    Ref<ParticleEffect> psSmoke;
    Ref<ParticleEffect> psPuff;
    Ref<SpriteRenderer> spriteSpray;
    Ref<SpriteRenderer> spriteCircle;
    Ref<SpriteRenderer> spriteBottle;
    Ref<SpriteRenderer> spriteBottleColor;
    Ref<GameObject> startPosition;

    void SetColor(Rgba col);
    void EnableTool();
    void DisableTool();
    void EnableSpray();
    void DisableSpray();
    // Stores the target; true once the tool has arrived there and may paint.
    bool SetPosition(Vec3 pos);

    bool IsSprayEnabled() const { return m_sprayEnabled; }
    bool IsInPosition() const { return m_paintInPosition; }
    float CurrentTime() const { return m_currentTime; }

    void Awake() override;
    void Update() override;

private:
    static void SetActive(const Ref<SpriteRenderer>& renderer, bool active);

    bool m_sprayEnabled = false;
    Vec3 m_paintPosition{0.0f};
    float m_currentTime = 0.0f;
    bool m_paintInPosition = false;
    float m_soundClock = 0.0f;
};
