#pragma once
// Development aid: logs the name of whatever widget is clicked (pressed and released on it).
#include "platform/engine/GameObject.h"

class UIClickDetector final : public UniqueBehaviour<UIClickDetector> {
public:
    void Update() override;

private:
    Ref<GameObject> m_pressed;
};
