/*
 * Sets up the scene's view: a tagged main camera in its starting pose, with the backdrop colour
 * behind it and its controller attached, and one light.
 */
#include "content/CameraRigContent.h"

#include "content/Art.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Rendering.h"
#include "platform/engine/Scene.h"
#include "scene/CameraController.h"

void BuildCameraRig(Scene& scene)
{
    GameObject* cameraObject = scene.CreateObject("Main Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->transform().SetPosition(CameraController::StartPosition());
    // The tutorial hand takes its tilt from the same StartEuler, so change the angle there to keep
    // both aligned.
    cameraObject->transform().SetEulerAngles(CameraController::StartEuler());
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->fieldOfView = 60.0f;
    camera->backgroundColor = Art::BackdropColor();
    cameraObject->AddComponent<CameraController>();

    GameObject* light = scene.CreateObject("Directional Light");
    light->transform().SetEulerAngles({55.0f, 25.0f, 0.0f});
    light->AddComponent<Light>();
}
