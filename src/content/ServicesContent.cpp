// The monetisation and analytics managers of the game scene.
#include "content/GameScene.h"

#include "platform/engine/Scene.h"
#include "services/AdsManager.h"
#include "services/AnalyticsController.h"

void BuildServices(Scene& scene)
{
    scene.CreateObject("AnalyticsController")->AddComponent<AnalyticsController>();
    // Creates its advertisement provider on this object when it starts.
    scene.CreateObject("AdsManager")->AddComponent<AdsManager>();
}
