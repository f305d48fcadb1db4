/*
 * Builds one analytics store, gives that same store to the four analytics services, and returns it
 * so the caller can reach what they write to. Haptics and ad mediation are installed beside them
 * and have no part in the store.
 */
#include "platform/sdk/SdkStandIns.h"

#include "platform/engine/Haptics.h"
#include "platform/engine/Service.h"
#include "platform/sdk/AnalyticsFiles.h"
#include "platform/sdk/AnalyticsRecorder.h"
#include "platform/sdk/AttributionSdkService.h"
#include "platform/sdk/EngineAnalyticsService.h"
#include "platform/sdk/LoggingHaptics.h"
#include "platform/sdk/MetricsSdkService.h"
#include "platform/sdk/SocialSdkService.h"
#include "platform/sdk/TestMediationSdk.h"

std::shared_ptr<AnalyticsStore> InstallSdkStandIns(const SdkStandInOptions& options)
{
    Service<IHaptics>::Install(std::make_shared<LoggingHaptics>());
    // "off": the slot keeps its default, an SDK that never initialises.
    Service<IMediationSdk>::Install(options.ads.off ? nullptr : std::make_shared<TestMediationSdk>(options.ads));

    std::shared_ptr<AnalyticsStore> store;
    // Only the presence of the optional decides: a path that is set but empty still picks the file
    // store, and only an unset one keeps the records in memory.
    if (options.dataDir)
        store = std::make_shared<AnalyticsFiles>(*options.dataDir);
    else
        store = std::make_shared<AnalyticsRecorder>();
    Service<IEngineAnalytics>::Install(std::make_shared<EngineAnalyticsService>(store));
    Service<IMetricsSdk>::Install(std::make_shared<MetricsSdkService>(store));
    Service<IAttributionSdk>::Install(std::make_shared<AttributionSdkService>(store));
    Service<ISocialSdk>::Install(std::make_shared<SocialSdkService>(store));
    return store;
}
