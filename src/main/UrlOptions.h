#pragma once
// The page's address as the game's command line: ?seed=, ?fixed-dt=, ?frames=, ?capture=FRAME,
// ?autoplay=LEVELS, ?log-level=, ?ads=LIST, ?offline and ?input= (a touch script, lines split by
// line breaks or ';').
// Other parameters (a shared link's tracking tags) are left alone.
#include "main/Options.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

// name=value pairs of a query string ("?a=1&b=x%20y"), percent-decoded, '+' read as a space.
std::vector<std::pair<std::string, std::string>> ParseQueryString(std::string_view query);

struct UrlOptions {
    Options options;       // seed, fixed step, frames, autoplay levels, log level
    int captureFrame = 0;  // 0 = none
    std::string inputText; // the touch script itself
};

// False with a one-line reason naming the parameter.
bool ParseUrlOptions(std::string_view query, UrlOptions& out, std::string& error);
