#include "platform/web/WebKeyValueStore.h"

#include "platform/engine/Log.h"

#include <emscripten.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>

namespace {

// Every item under the prefix as "key\nvalue\n" pairs, prefix removed; empty when storage is
// unavailable. Keys and values cannot hold a line break: the game's keys do not, and a value with
// one is not an integer anyway, so it is dropped as unreadable.
// clang-format off
EM_JS(char*, ts_storage_read_all, (const char* prefix), {
    // No backslash escapes in here: the toolchain passes this text through JSON unescaped.
    var NL = String.fromCharCode(10);
    var p = UTF8ToString(prefix);
    var out = "";
    try {
        var s = window.localStorage;
        for (var i = 0; i < s.length; i++) {
            var k = s.key(i);
            if (k === null || k.indexOf(p) !== 0) continue;
            var v = s.getItem(k);
            k = k.substring(p.length);
            if (k.indexOf(NL) >= 0) continue;
            out += k + NL + String(v).split(NL).join(" ") + NL;
        }
    } catch (e) {
        out = String.fromCharCode(1) + e.name;
    }
    var n = lengthBytesUTF8(out) + 1;
    var buf = _malloc(n);
    stringToUTF8(out, buf, n);
    return buf;
});

// 0 on success, otherwise the reason is logged by the caller.
EM_JS(int, ts_storage_write, (const char* key, const char* value), {
    try {
        window.localStorage.setItem(UTF8ToString(key), UTF8ToString(value));
        return 0;
    } catch (e) {
        return 1;
    }
});
// clang-format on

bool ParseInt(const std::string& text, int& out)
{
    if (text.empty() || text.size() > 12)
        return false;
    errno = 0;
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || end != text.c_str() + text.size() || v < INT_MIN || v > INT_MAX)
        return false;
    out = static_cast<int>(v);
    return true;
}

} // namespace

WebKeyValueStore::WebKeyValueStore()
{
    char* raw = ts_storage_read_all(PREFIX);
    const std::string all(raw);
    std::free(raw);
    if (!all.empty() && all[0] == '\x01') {
        Log::Warning("STORE: the browser refuses local storage (" + all.substr(1) +
                     "); progress lasts for this visit only");
        m_warnedWrite = true;
        return;
    }
    std::string unreadable;
    size_t at = 0;
    const auto nextLine = [&](std::string& out) {
        const size_t end = all.find('\n', at);
        if (end == std::string::npos)
            return false;
        out.assign(all, at, end - at);
        at = end + 1;
        return true;
    };
    std::string key, value;
    while (nextLine(key) && nextLine(value)) {
        int v = 0;
        if (ParseInt(value, v))
            m_values[key] = v;
        else
            unreadable += (unreadable.empty() ? "" : ", ") + key;
    }
    if (!unreadable.empty())
        Log::Warning("STORE: unreadable saved values for " + unreadable + "; using the defaults");
}

void WebKeyValueStore::Save()
{
    MemoryKeyValueStore::Save();
    for (const auto& [key, value] : m_values) {
        if (ts_storage_write((PREFIX + key).c_str(), std::to_string(value).c_str()) != 0) {
            if (!m_warnedWrite)
                Log::Warning("STORE: the browser refuses to save; progress lasts for this visit only");
            m_warnedWrite = true;
            return;
        }
    }
}
