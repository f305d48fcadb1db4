// An input script: any bytes are a script or one error naming the line; a script's events are in
// frame order, from frame 1, with fingers and screen fractions in range.
#include "platform/engine/InputScript.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    InputScript script;
    std::string error;
    if (!script.Parse(std::string_view(reinterpret_cast<const char*>(data), size), error)) {
        if (error.rfind("line ", 0) != 0 || !script.Events().empty())
            std::abort();
        return 0;
    }
    int frame = 1;
    for (const InputScriptEvent& e : script.Events()) {
        if (e.frame < frame || e.finger < 0 || e.position.x < 0.0f || e.position.x > 1.0f || e.position.y < 0.0f ||
            e.position.y > 1.0f)
            std::abort();
        frame = e.frame;
    }
    return 0;
}
