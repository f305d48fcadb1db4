#include "content/GameScene.h"

#include "content/BoardContent.h"
#include "content/CameraRigContent.h"
#include "content/CelebrationContent.h"
#include "content/GameResources.h"
#include "content/InterfaceContent.h"
#include "content/ManagersContent.h"
#include "content/PaintContent.h"
#include "platform/engine/Scene.h"

void BuildGameScene(Scene& scene, const GameBootOptions& options)
{
    RegisterGameResources();
    Scene* previous = Scene::Active();
    Scene::SetActive(&scene);

    BuildBackdrop(scene);
    BuildCameraRig(scene);
    GameObject* managers = BuildManagers(scene);
    BuildBoardContent(scene, *managers);
    BuildPaintBoard(scene);
    BuildCelebration(scene);
    BuildGameManager(scene, options);
    // The analytics providers read the game manager's settings when they are created.
    BuildServices(scene);
    // The interface last: its manager subscribes to the game manager and the ads manager as it wakes.
    BuildInterfaceContent(scene);

    Scene::SetActive(previous ? previous : &scene);
}
