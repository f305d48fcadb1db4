// prefs.json as the store reads it: any bytes give integer keys or nothing, never a crash, and
// what the store would save reads back the same.
#include "platform/engine/KeyValueStore.h"

#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const FileKeyValueStore::Contents contents = FileKeyValueStore::Parse(text);
    if (!contents.isObject && (!contents.values.empty() || !contents.dropped.empty()))
        std::abort();
    nlohmann::json saved = nlohmann::json::object();
    for (const auto& [key, value] : contents.values)
        saved[key] = value;
    const FileKeyValueStore::Contents again = FileKeyValueStore::Parse(saved.dump(2));
    if (!again.isObject || again.values != contents.values || !again.dropped.empty())
        std::abort();
    return 0;
}
