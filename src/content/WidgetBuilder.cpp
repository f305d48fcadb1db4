/*
 * Turns chained calls into changes on one scene object: a step writes its values straight to the
 * object's components, creating a missing one where needed, and returns the same builder. Nothing
 * is queued, so the last call to write a field wins. Copies of a builder hold the same raw
 * pointers and edit the same widget, so none may be used once that object is destroyed. Passive
 * and Button look at the image and text present when they run, so their place in the chain
 * matters.
 */
#include "content/WidgetBuilder.h"

#include "platform/engine/Scene.h"

#include <utility>

// Private and called only from this source file, which is why the template's body can live here
// instead of in the header.
template <class T>
T* WidgetBuilder::Ensure()
{
    if (T* existing = m_object->GetComponent<T>())
        return existing;
    return m_object->AddComponent<T>();
}

// Members initialise in declaration order, and m_rect is obtained through m_object, so m_object
// must stay declared first. The other constructor depends on this too.
WidgetBuilder::WidgetBuilder(Transform& parent, std::string name)
    : m_object(parent.gameObject()->scene().CreateObject(std::move(name), &parent)),
      m_rect(m_object->AddComponent<RectTransform>())
{}

WidgetBuilder::WidgetBuilder(GameObject& existing) : m_object(&existing), m_rect(Ensure<RectTransform>()) {}

// On a 1080 x 1920 parent, {0.5, 0.8} puts both anchors at (540, 1536).
WidgetBuilder& WidgetBuilder::Anchor(Vec2 point) { return Anchors(point, point); }

WidgetBuilder& WidgetBuilder::Anchors(Vec2 min, Vec2 max)
{
    m_rect->anchorMin = min;
    m_rect->anchorMax = max;
    return *this;
}

WidgetBuilder& WidgetBuilder::Stretch()
{
    m_rect->Stretch();
    return *this;
}

WidgetBuilder& WidgetBuilder::Size(float width, float height)
{
    m_rect->sizeDelta = {width, height};
    return *this;
}

WidgetBuilder& WidgetBuilder::Pivot(Vec2 pivot)
{
    m_rect->pivot = pivot;
    return *this;
}

WidgetBuilder& WidgetBuilder::Position(float x, float y)
{
    m_rect->anchoredPosition = {x, y};
    return *this;
}

WidgetBuilder& WidgetBuilder::Offsets(Vec2 lowerLeft, Vec2 upperRight)
{
    m_rect->SetOffsetMin(lowerLeft);
    m_rect->SetOffsetMax(upperRight);
    return *this;
}

WidgetBuilder& WidgetBuilder::Image(Rgba color)
{
    Ensure<UIImage>()->color = color;
    return *this;
}

// Writes the colour as well as the sprite: leaving the colour out resets an earlier tint to white.
// The colour-only overload keeps the sprite.
WidgetBuilder& WidgetBuilder::Image(std::shared_ptr<Sprite> sprite, Rgba color)
{
    auto* image = Ensure<UIImage>();
    image->sprite = std::move(sprite);
    image->color = color;
    return *this;
}

WidgetBuilder& WidgetBuilder::Fill(eFillMethod method, float amount, bool reversed)
{
    auto* image = Ensure<UIImage>();
    image->fillMethod = method;
    image->SetFillAmount(amount);
    image->fillReversed = reversed;
    return *this;
}

WidgetBuilder& WidgetBuilder::PreserveAspect()
{
    Ensure<UIImage>()->preserveAspect = true;
    return *this;
}

WidgetBuilder& WidgetBuilder::Text(std::string text, float fontSize, Rgba color)
{
    auto* label = Ensure<UIText>();
    label->text = std::move(text);
    label->fontSize = fontSize;
    label->color = color;
    return *this;
}

// Both directions are written, so passing only the horizontal one puts the vertical back to
// Middle.
WidgetBuilder& WidgetBuilder::Align(eTextAlignment alignment, eTextVerticalAlignment vertical)
{
    auto* label = Ensure<UIText>();
    label->alignment = alignment;
    label->verticalAlignment = vertical;
    return *this;
}

WidgetBuilder& WidgetBuilder::Regular()
{
    Ensure<UIText>()->bold = false;
    return *this;
}

WidgetBuilder& WidgetBuilder::AutoSize(float minFontSize)
{
    auto* label = Ensure<UIText>();
    label->enableAutoSizing = true;
    label->fontSizeMin = minFontSize;
    return *this;
}

WidgetBuilder& WidgetBuilder::Passive()
{
    if (auto* image = Get<UIImage>())
        image->raycastTarget = false;
    if (auto* label = Get<UIText>())
        label->raycastTarget = false;
    return *this;
}

WidgetBuilder& WidgetBuilder::Button()
{
    // Presses reach a button through the raycast target under the pointer: its image, as a rule.
    if (auto* image = Get<UIImage>()) {
        image->raycastTarget = true;
    } else if (const auto* label = Get<UIText>(); !label || !label->raycastTarget) {
        // Reached with no image, and with text that is absent or not a touch target. Text that
        // still takes touches serves as the press area itself, so no image is added.
        auto* area = m_object->AddComponent<UIImage>();
        area->color = Rgba::Clear();
    }
    Ensure<UIButton>();
    return *this;
}

WidgetBuilder& WidgetBuilder::PointerClick()
{
    Ensure<UIPointerClick>();
    return *this;
}

WidgetBuilder& WidgetBuilder::Group(float alpha)
{
    Ensure<CanvasGroup>()->alpha = alpha;
    return *this;
}

WidgetBuilder& WidgetBuilder::Active(bool active)
{
    m_object->SetActive(active);
    return *this;
}

WidgetBuilder CanvasWidget(Scene& scene, std::string name, int sortingOrder)
{
    GameObject* object = scene.CreateObject(std::move(name));
    object->AddComponent<Canvas>()->sortingOrder = sortingOrder;
    WidgetBuilder canvas(*object);
    canvas.Stretch();
    return canvas;
}
