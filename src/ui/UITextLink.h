#pragma once
// Makes the links of a text label clickable: a click on one opens its address. The label needs a
// click receiver (UIPointerClick) and marks its links with link spans.
#include "platform/engine/GameObject.h"

class UIText;

class UITextLink final : public UniqueBehaviour<UITextLink> {
public:
    void Awake() override;
    void OnDestroy() override;
    // A click at this screen point on the label.
    void OnPointerClick(Vec2 pixel);

private:
    Ref<UIText> m_text;
    int m_clickToken = 0;
};
