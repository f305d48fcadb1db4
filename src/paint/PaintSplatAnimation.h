#pragma once
// Grows a fresh paint splat from half its size to its final size.
#include "platform/engine/GameObject.h"

class PaintSplatAnimation final : public Behaviour<PaintSplatAnimation> {
public:
    float speed = 0.5f; // growth of the uniform scale per second
    // A template at rest does not grow; Setup starts the growth.
    bool isComplete = true;

    void Setup(float scale);
    void Update() override;

    float CurrentScale() const { return m_scale; }
    float EndScale() const { return m_scaleEnd; }

private:
    float m_scale = 0.0f;
    float m_scaleEnd = 0.0f;
};
