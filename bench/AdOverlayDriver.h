#pragma once
// Keeps a test advertisement on screen over the game, for the frame-ratio harness's --ad-overlay:
// the test-mode SDK loads at once, and a driver asks for a rewarded video whenever none is up and
// closes each one when its countdown ends.
#include "platform/engine/Scene.h"
#include "platform/sdk/TestMediationSdk.h"
#include "services/AdsManager.h"

#include <memory>

class AdOverlayDriver final : public UniqueBehaviour<AdOverlayDriver> {
public:
    TestMediationSdk* sdk = nullptr;
    int shows = 0;

    void Update() override
    {
        if (sdk->CanClose())
            sdk->Close();
        AdsManager* ads = AdsManager::Instance();
        if (ads && !sdk->Showing() && sdk->IsRewardedAdReady("test-android-reward")) {
            ++shows;
            ads->ShowRewardAd();
        }
    }
};

// Call after the game scene is built and before its first frame.
inline AdOverlayDriver* KeepAdvertisementOnScreen(Scene& scene)
{
    TestAdsConfig config;
    config.loadDelay = 0.0f;
    auto sdk = std::make_shared<TestMediationSdk>(config);
    Service<IMediationSdk>::Install(sdk);
    auto* driver = scene.CreateObject("ad overlay driver")->AddComponent<AdOverlayDriver>();
    driver->sdk = sdk.get();
    return driver;
}
