#include "platform/web/WebHaptics.h"

#include <emscripten.h>

namespace {

// The pattern is "on,off,on,..." in milliseconds, as navigator.vibrate takes it.
// clang-format off
EM_JS(void, ts_vibrate, (const char* pattern), {
    if (typeof navigator === "undefined" || typeof navigator.vibrate !== "function") return;
    try {
        navigator.vibrate(UTF8ToString(pattern).split(",").map(Number));
    } catch (e) {
    }
});
// clang-format on

} // namespace

// Short and light, as a phone's own success, impact and error ticks feel.
void WebHaptics::Success() { ts_vibrate("15,60,30"); }
void WebHaptics::MediumImpact() { ts_vibrate("20"); }
void WebHaptics::Failure() { ts_vibrate("40,50,40,50,40"); }
