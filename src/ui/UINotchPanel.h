#pragma once
// Stretches its panel over exactly the safe area, through its anchors; offsets stay as they are.
#include "platform/engine/GameObject.h"
#include "ui/IPanelNotchable.h"

class RectTransform;

class UINotchPanel final : public UniqueBehaviour<UINotchPanel>, public IPanelNotchable {
public:
    void ApplySafeArea(ScreenRect rect) override;

private:
    Ref<RectTransform> m_rectTransform;
};
