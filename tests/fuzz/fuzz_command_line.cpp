// The command line: the input is the arguments, separated by NUL bytes. Any of them give options
// within their ranges or one error, never a crash.
#include "main/Options.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<std::string> args{"tumblestack"};
    std::string current;
    for (size_t i = 0; i < size && args.size() < 64; ++i) {
        if (data[i] == 0) {
            args.push_back(current);
            current.clear();
        } else {
            current += static_cast<char>(data[i]);
        }
    }
    if (!current.empty())
        args.push_back(current);
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::string error;
    const std::optional<Options> options = ParseOptions(static_cast<int>(args.size()), argv.data(), error);
    if (!options)
        return error.empty() ? (std::abort(), 0) : 0;
    if (options->frames < -1 || options->windowWidth < 64 || options->windowHeight < 64 ||
        (options->dataDir && options->dataDir->empty()) || options->fixedDeltaTime < 0.0f ||
        options->fixedDeltaTime > 1.0f || options->autoplayLevels < 0 || options->monkeyEvents < 0)
        std::abort();
    for (const auto& [frame, path] : options->captures)
        if (frame < 1 || path.empty())
            std::abort();
    return 0;
}
