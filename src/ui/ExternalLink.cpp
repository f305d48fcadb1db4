/*
 * A link must pass both checks before the device sees it; an empty one is tested first so that it
 * gets its own message.
 */
#include "ui/ExternalLink.h"

#include "platform/engine/Device.h"
#include "platform/engine/Log.h"

bool ExternalLink::Open(const std::string& url, const char* who)
{
    if (url.empty()) {
        Log::Warning(std::string(who) + ": no link to open");
        return false;
    }
    if (!BasicDevice::IsWebUrl(url)) {
        Log::Warning(std::string(who) + ": refused to open a link that is not http or https");
        return false;
    }
    return Service<IDevice>::Get().OpenURL(url);
}
