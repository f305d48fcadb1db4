#include "paint/PaintSplatAnimation.h"

#include "platform/engine/Scene.h"

void PaintSplatAnimation::Setup(float scale)
{
    m_scaleEnd = transform().localScale().x * scale;
    isComplete = false;
    m_scale = m_scaleEnd * 0.5f;
    transform().SetLocalScale(Vec3(m_scale));
}

void PaintSplatAnimation::Update()
{
    if (isComplete)
        return;
    m_scale += Time::deltaTime() * speed;
    // The frame that reaches the end keeps the last size below it.
    if (m_scale >= m_scaleEnd) {
        isComplete = true;
        return;
    }
    transform().SetLocalScale(Vec3(m_scale));
}
