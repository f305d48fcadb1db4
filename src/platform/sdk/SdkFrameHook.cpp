/*
 * Lets code outside the scene run callbacks on a component's update and destruction.
 */
#include "platform/sdk/SdkFrameHook.h"

#include "platform/engine/Scene.h"

void SdkFrameHook::Update()
{
    if (onUpdate)
        onUpdate();
}

void SdkFrameHook::OnDestroy()
{
    onUpdate = nullptr;
    // Held in a local, so the callback may reassign onDestroy while it runs.
    if (auto gone = std::move(onDestroy))
        gone();
}

SdkFrameHook* SdkFrameHook::Create(const std::string& objectName)
{
    // Callers must expect null when no scene is active or it is an asset scene.
    Scene* scene = Scene::Active();
    if (!scene || scene->IsAssetScene())
        return nullptr;
    return scene->CreateObject(objectName)->AddComponent<SdkFrameHook>();
}
