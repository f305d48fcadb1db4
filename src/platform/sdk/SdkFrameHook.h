#pragma once
// Gives an SDK stand-in the frame thread: a component on its own object of the active scene that
// calls back every frame, and once when the object goes with its scene.
#include "platform/engine/GameObject.h"

#include <functional>
#include <string>

class SdkFrameHook final : public UniqueBehaviour<SdkFrameHook> {
public:
    std::function<void()> onUpdate;
    std::function<void()> onDestroy;

    void Update() override;
    void OnDestroy() override;

    // On a new object of the active scene; null when there is no scene to put it in.
    static SdkFrameHook* Create(const std::string& objectName);
};
