/*
 * Answers the device requests through the system's interface list and SDL. Each refusal or failure
 * to open a link is logged and returned as false.
 */
#include "platform/desktop/DesktopDevice.h"

#include "platform/engine/Log.h"

#include <SDL.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

eReachability DesktopDevice::Reachability() const
{
    if (m_forceOffline)
        return eReachability::NotReachable;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return eReachability::NotReachable;
    bool up = false;
    for (const ifaddrs* a = list; a && !up; a = a->ifa_next) {
        // An interface without an address has a null ifa_addr, so that is tested first. Up means
        // the interface is enabled, not that the internet answers.
        const bool hasAddress =
            a->ifa_addr && (a->ifa_addr->sa_family == AF_INET || a->ifa_addr->sa_family == AF_INET6);
        up = hasAddress && (a->ifa_flags & IFF_UP) && !(a->ifa_flags & IFF_LOOPBACK);
    }
    freeifaddrs(list);
    return up ? eReachability::ViaLocalArea : eReachability::NotReachable;
}

bool DesktopDevice::OpenURL(const std::string& url)
{
    // Only web links: anything else (files, custom schemes) could start local programs.
    if (!IsWebUrl(url)) {
        Log::Warning("DESKTOP: refused to open a link that is not http or https");
        return false;
    }
    if (url.find_first_of(" \t\r\n\"'`") != std::string::npos) {
        Log::Warning("DESKTOP: refused to open a malformed link");
        return false;
    }
    // Recorded before the attempt, so a link that SDL fails to open is in the list too.
    openedUrls.push_back(url);
    if (SDL_OpenURL(url.c_str()) != 0) {
        Log::Warning(std::string("DESKTOP: cannot open the link: ") + SDL_GetError());
        return false;
    }
    return true;
}

void DesktopDevice::SetKeepScreenOn(bool on)
{
    BasicDevice::SetKeepScreenOn(on);
    if (on)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}
