#pragma once
// A two-state icon button: a click flips the value, swaps the icon and reports the new value.
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Rendering.h"

#include <memory>

class UIButton;
class UIImage;

class UIToggleButton final : public Behaviour<UIToggleButton> {
public:
    // Raised after a click has flipped the value, with the new value.
    Event<bool> OnClickButtonEvent;
    std::shared_ptr<Sprite> spriteOn;
    std::shared_ptr<Sprite> spriteOff;
    // Shows the icon; the button's own image when not set.
    Ref<UIImage> imgMain;

    UIToggleButton() = default;
    // Copies get no listeners.
    UIToggleButton(const UIToggleButton& other)
        : Behaviour<UIToggleButton>(other), spriteOn(other.spriteOn), spriteOff(other.spriteOff),
          imgMain(other.imgMain), m_value(other.m_value)
    {}

    // Sets the value and the icon; raises nothing.
    void SetValue(bool v);
    bool Value() const { return m_value; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void RemapReferences(const CloneMap& map) override { map.Remap(imgMain); }

private:
    void OnClick();
    void RefreshIcon();

    Ref<UIButton> m_btnMain;
    bool m_value = false;
};
