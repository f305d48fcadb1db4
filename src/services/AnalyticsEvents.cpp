/*
 * Finds the sender afresh on each call, so no pointer is kept between scenes.
 */
#include "services/AnalyticsEvents.h"

#include "platform/engine/Scene.h"

namespace Analytics {

void Send(eAnalyticsEventType type, const std::vector<std::string>& data)
{
    if (auto* sender = FindObjectOfType<IAnalyticsSender>(true))
        sender->SendEvent(type, data);
}

} // namespace Analytics
