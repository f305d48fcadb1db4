/*
 * Takes over a label object, shrinks and moves it with tweens, and then shows an amount that
 * SetProgress scales down. Setup destroys the previous label before adopting the new one.
 */
#include "paint/CurrencyLabelAnimator.h"

#include "platform/engine/Log.h"
#include "platform/engine/Rendering.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Tween.h"

std::string CurrencyLabelAnimator::MoneyText(int amount)
{
    std::string text(1, '$');
    text += std::to_string(amount);
    text += 'B';
    return text;
}

void CurrencyLabelAnimator::Setup(GameObject* label, float center, int number)
{
    Clear();
    m_label = label ? label->GetComponent<TextLabel>() : nullptr;
    if (TextLabel* text = m_label.Get())
        text->enableAutoSizing = false;
    m_number = number;
    m_currentNumber = 1;
    if (!label)
        return;
    Transform& t = label->transform();
    Tweens::Scale(t, 0.4f, 0.3f);
    // Only the depth moves; the tween owns nothing but the label, so it dies with it.
    std::weak_ptr<CurrencyLabelAnimator> self = weak_from_this();
    // The callback holds only a weak pointer, so an animator dropped during the 0.3 s is skipped.
    // This needs the animator to be owned by a shared_ptr.
    Tweens::Float(*label, t.position().z, center, 0.3f, [&t](float z) {
        const Vec3 p = t.position();
        t.SetPosition({p.x, p.y, z});
    }).OnComplete([self] {
        if (auto animator = self.lock())
            animator->StartAnimation();
    });
}

void CurrencyLabelAnimator::StartAnimation()
{
    if (TextLabel* text = m_label.Get())
        text->text = MoneyText(m_number);
}

void CurrencyLabelAnimator::SetProgress(float progress)
{
    if (m_currentNumber == 0)
        return;
    // The fraction is cut off: 21 at 50 percent gives 10, shown as "$10B". Once the result is 0,
    // "$0B" is written and later calls return early until the next Setup.
    m_currentNumber = static_cast<int>(static_cast<float>(m_number) * progress / 100.0f);
    Log::Info("CURENCY LABEL: progress: " + Str(progress) + ", result: " + Str(m_currentNumber));
    if (TextLabel* text = m_label.Get())
        text->text = MoneyText(m_currentNumber);
}

void CurrencyLabelAnimator::Clear()
{
    if (TextLabel* text = m_label.Get())
        Destroy(text->gameObject());
}
