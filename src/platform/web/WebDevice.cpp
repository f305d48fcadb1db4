/*
 * Answers the game's device requests with browser features: vibration support, network state, web
 * links and keeping the screen lit. The screen lock is the part with state: it is granted
 * asynchronously and lost when the page is hidden, so the wish for it is kept apart from the lock
 * itself and applied again when the page returns.
 */
#include "platform/web/WebDevice.h"

#include "platform/engine/Log.h"

#include <emscripten.h>

namespace {

// clang-format off
EM_JS(int, ts_device_can_vibrate, (), {
    return typeof navigator !== "undefined" && typeof navigator.vibrate === "function" ? 1 : 0;
});

// Only an explicit false counts as offline; a browser that does not say is taken as online.
EM_JS(int, ts_device_online, (), {
    return typeof navigator === "undefined" || navigator.onLine !== false ? 1 : 0;
});

EM_JS(int, ts_device_open_url, (const char* url), {
    // noopener: the opened page gets no handle back to the game's window.
    var w = window.open(UTF8ToString(url), "_blank", "noopener,noreferrer");
    return w === null ? 0 : 1;
});

// A request is skipped while a lock is held or another request is pending, so repeated calls do
// not pile up locks. Browsers refuse one for a hidden page, hence the visibility test.
EM_JS(void, ts_device_wake_lock, (int on), {
    var state = Module.tsWake || (Module.tsWake = {lock: null, pending: false});
    if (!on) {
        if (state.lock) state.lock.release().catch(function() {});
        state.lock = null;
        return;
    }
    if (state.lock || state.pending || !navigator.wakeLock || document.visibilityState !== "visible") return;
    state.pending = true;
    navigator.wakeLock.request("screen").then(function(lock) {
        state.pending = false;
        state.lock = lock;
        // The browser can release the lock by itself; forgetting it here lets a later call request
        // a new one. The comparison keeps a late event of an old lock from clearing a newer one.
        lock.addEventListener("release", function() { if (state.lock === lock) state.lock = null; });
    }).catch(function(e) {
        state.pending = false;
        console.debug("wake lock refused: " + e.name);
    });
});
// clang-format on

} // namespace

WebDevice::WebDevice(bool forceOffline) : m_forceOffline(forceOffline)
{
    supportsVibration = ts_device_can_vibrate() != 0;
}

eReachability WebDevice::Reachability() const
{
    // The browser's flag does not tell the kind of connection, so any connection is reported as
    // local area.
    return !m_forceOffline && ts_device_online() ? eReachability::ViaLocalArea : eReachability::NotReachable;
}

bool WebDevice::OpenURL(const std::string& url)
{
    // Only web links: another scheme (javascript:, data:, file:) would run or read in the page's name.
    if (!IsWebUrl(url)) {
        Log::Warning("WEB: refused to open a link that is not http or https");
        return false;
    }
    openedUrls.push_back(url);
    if (!ts_device_open_url(url.c_str())) {
        Log::Warning("WEB: the browser blocked the new tab for the link");
        return false;
    }
    return true;
}

void WebDevice::SetKeepScreenOn(bool on)
{
    BasicDevice::SetKeepScreenOn(on);
    ts_device_wake_lock(on ? 1 : 0);
}

// WebGame calls this when the page becomes visible again, because hiding it made the browser drop
// the lock.
void WebDevice::OnPageShown()
{
    if (keepScreenOn)
        ts_device_wake_lock(1);
}
