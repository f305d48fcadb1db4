/*
 * Reads the key from the game settings and starts the attribution SDK with it; a missing
 * GameManager counts as an empty key, which leaves the SDK unstarted.
 */
#include "services/AttributionAnalyticsProvider.h"

#include "game/GameManager.h"
#include "platform/engine/Log.h"

void AttributionAnalyticsProvider::Init()
{
    GameManager* gm = GameManager::Instance();
    const std::string key = gm ? gm->GetGameSettings().ATTRIBUTION_SDK_KEY : std::string();
    if (key.empty()) {
        Log::Error("ATTRIBUTION ANALYTICS PROVIDER: app key is null!");
        return;
    }
    IAttributionSdk& sdk = Service<IAttributionSdk>::Get();
    sdk.SetDeveloperKey(key);
    sdk.Init(key, m_callbackObject);
}
