/*
 * Turns the argument list into an Options value in one pass, then checks the options against each
 * other. In the loop a flag that takes a value fetches it through the local value helper, and
 * numbers are parsed and range-checked on the spot. The first problem ends the parse with a
 * message in error and an empty result. Rules that involve two flags wait until the loop is done,
 * so the order of flags on the line does not matter.
 */
#include "main/Options.h"

#include "platform/sdk/TestAdsConfig.h"

#include <charconv>
#include <cstdlib>
#include <string_view>

namespace {

// Accepts the text only if the whole of it is a number that fits T: "12" passes, while "12x", an
// empty string and an overflowing value fail. from_chars skips no leading space and takes no '+',
// and it takes a minus sign only for signed types. After a failure out may still have changed,
// since "12x" stores 12 before the end test refuses it.
template <class T>
bool ParseNumber(std::string_view text, T& out)
{
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// strtof stops at the first character it cannot use, so "0.5s" leaves end short of the text's end
// and fails. The empty test is needed because an empty text would leave end exactly at its end.
// "nan" and "inf" do parse, so callers must range-check the result.
bool ParseFloat(const std::string& text, float& out)
{
    char* end = nullptr;
    out = std::strtof(text.c_str(), &end);
    return !text.empty() && end == text.c_str() + text.size();
}

} // namespace

// Returns a string literal, which lives as long as the program and must not be freed. The flags
// are listed by hand here and matched by hand in ParseOptions, so a new one has to be added in
// both.
const char* UsageText()
{
    return "usage: tumblestack [--headless] [--data-dir DIR] [--assets DIR] [--frames N] [--fixed-dt S] [--seed N]\n"
           "                   [--autoplay LEVELS] [--autoplay-skip N] [--monkey EVENTS] [--input FILE]\n"
           "                   [--capture FRAME:PATH] [--window WxH] [--fullscreen] [--safe-area X,Y,W,H]\n"
           "                   [--log-level info|warning|error] [--ads LIST] [--offline] [--version] [--help]\n"
           "  --ads LIST   test advertisements, comma-separated: fill=F (share of loads that succeed, 0-1),\n"
           "               delay=S (seconds a load takes), fail=FORMAT:N (the next N loads fail),\n"
           "               showfail=FORMAT:N (the next N shows fail to display), seed=N, off (no ads);\n"
           "               FORMAT is interstitial, reward or banner. Example: --ads fill=0.5,fail=reward:2\n"
           "  --offline    play as if the device had no network (advertisements cannot load)\n"
           "  --safe-area X,Y,W,H  the screen's safe area in pixels from the lower-left, as a notched phone\n"
           "               reports it; the interface keeps inside it. Example: --safe-area 0,0,540,915\n"
           "  --autoplay-skip N    with --autoplay: from level 3 on, skip every N-th level through the skip\n"
           "               button (watching its advertisement) instead of playing it; skipped levels are\n"
           "               not counted as won\n";
}

std::optional<Options> ParseOptions(int argc, char** argv, std::string& error)
{
    Options o;
    // Starts at 1 because argv[0] is the program's name; ParseUrlOptions puts "tumblestack" in
    // that place for the same reason.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Moves i onto the value, so the loop's own ++i then lands on the next flag. The next
        // argument is taken whatever it looks like: in "--seed --offline" the text "--offline"
        // becomes the seed and fails to parse.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                error = arg + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string v;
        if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--fullscreen") {
            o.fullscreen = true;
        } else if (arg == "--help" || arg == "-h") {
            // Only recorded: parsing goes on, so a bad flag elsewhere on the line still makes the
            // whole call fail.
            o.help = true;
        } else if (arg == "--version") {
            o.version = true;
        } else if (arg == "--data-dir") {
            if (!value(v))
                return std::nullopt;
            // An empty name would put the saved data and the log in whatever folder the game started in.
            if (v.empty()) {
                error = "--data-dir needs a folder, got an empty name";
                return std::nullopt;
            }
            o.dataDir = v;
        } else if (arg == "--assets") {
            if (!value(v))
                return std::nullopt;
            o.assetsDir = v;
        } else if (arg == "--frames") {
            if (!value(v))
                return std::nullopt;
            // Negative counts are refused, so the default of -1 can only mean that the flag was
            // not given.
            if (!ParseNumber(v, o.frames) || o.frames < 0) {
                error = "--frames needs a whole number of frames, got '" + v + "'";
                return std::nullopt;
            }
        } else if (arg == "--fixed-dt") {
            if (!value(v))
                return std::nullopt;
            // Written as !(x > 0) so that NaN, which fails every ordering comparison, is refused
            // as well. Exactly 1 is allowed, and 0 stays reserved for "not given".
            if (!ParseFloat(v, o.fixedDeltaTime) || !(o.fixedDeltaTime > 0.0f) || o.fixedDeltaTime > 1.0f) {
                error = "--fixed-dt needs seconds per frame between 0 and 1, got '" + v + "'";
                return std::nullopt;
            }
        } else if (arg == "--seed") {
            if (!value(v))
                return std::nullopt;
            // Unsigned, so "-1" is refused instead of wrapping round to a huge seed.
            unsigned long long seed = 0;
            if (!ParseNumber(v, seed)) {
                error = "--seed needs a whole number, got '" + v + "'";
                return std::nullopt;
            }
            o.seed = seed;
        } else if (arg == "--autoplay") {
            if (!value(v))
                return std::nullopt;
            if (!ParseNumber(v, o.autoplayLevels) || o.autoplayLevels < 1) {
                error = "--autoplay needs a number of levels (1 or more), got '" + v + "'";
                return std::nullopt;
            }
        } else if (arg == "--monkey") {
            if (!value(v))
                return std::nullopt;
            if (!ParseNumber(v, o.monkeyEvents) || o.monkeyEvents < 1) {
                error = "--monkey needs a number of input events (1 or more), got '" + v + "'";
                return std::nullopt;
            }
        } else if (arg == "--input") {
            if (!value(o.inputScript))
                return std::nullopt;
        } else if (arg == "--capture") {
            if (!value(v))
                return std::nullopt;
            // The first colon splits the value, so the path may hold more of them: "30:out:a.png"
            // gives frame 30 and path "out:a.png".
            const size_t colon = v.find(':');
            int frame = 0;
            // Frames count from 1, the first one drawn: a frame 0 would never be taken.
            if (colon == std::string::npos || !ParseNumber(std::string_view(v).substr(0, colon), frame) || frame < 1 ||
                colon + 1 >= v.size()) {
                error = "--capture needs FRAME:PATH, got '" + v + "'";
                return std::nullopt;
            }
            // A repeated --capture adds another entry, while repeating a flag such as --frames
            // keeps the last value.
            o.captures.emplace_back(frame, v.substr(colon + 1));
        } else if (arg == "--window") {
            if (!value(v))
                return std::nullopt;
            // "540x960" splits at index 3 into 540 and 960. With nothing on one side of the 'x',
            // that half is empty and ParseNumber refuses it.
            const size_t x = v.find('x');
            if (x == std::string::npos || !ParseNumber(std::string_view(v).substr(0, x), o.windowWidth) ||
                !ParseNumber(std::string_view(v).substr(x + 1), o.windowHeight) || o.windowWidth < 64 ||
                o.windowHeight < 64 || o.windowWidth > 16384 || o.windowHeight > 16384) {
                error = "--window needs WIDTHxHEIGHT in pixels, got '" + v + "'";
                return std::nullopt;
            }
        } else if (arg == "--ads") {
            if (!value(o.ads))
                return std::nullopt;
            // The list is tried on a throwaway config so that a mistake is reported with the other
            // command line errors; o.ads keeps the raw text to be applied later over the settings
            // asset's values.
            TestAdsConfig check;
            std::string why;
            if (!check.Apply(o.ads, why)) {
                error = "--ads: " + why;
                return std::nullopt;
            }
        } else if (arg == "--autoplay-skip") {
            if (!value(v))
                return std::nullopt;
            if (!ParseNumber(v, o.autoplaySkipEvery) || o.autoplaySkipEvery < 1) {
                error = "--autoplay-skip needs a number of levels (1 or more), got '" + v + "'";
                return std::nullopt;
            }
        } else if (arg == "--safe-area") {
            if (!value(v))
                return std::nullopt;
            std::array<float, 4> area{};
            size_t start = 0;
            bool ok = true;
            // For "0,0,540,915" the commas are at 1, 3 and 7 and the last part runs to the end at
            // 11, so start becomes 2, 4, 8 and finally 12, which is size + 1. A missing comma
            // gives npos, which clears ok before any text is parsed and ends the loop.
            for (size_t part = 0; part < 4 && ok; ++part) {
                const size_t comma = part < 3 ? v.find(',', start) : v.size();
                ok = comma != std::string::npos && ParseFloat(v.substr(start, comma - start), area[part]) &&
                     area[part] >= 0.0f && area[part] <= 16384.0f;
                start = comma + 1;
            }
            if (!ok || start != v.size() + 1 || area[2] <= 0.0f || area[3] <= 0.0f) {
                error = "--safe-area needs X,Y,WIDTH,HEIGHT in pixels (width and height above 0), got '" + v + "'";
                return std::nullopt;
            }
            o.safeArea = area;
        } else if (arg == "--offline") {
            o.offline = true;
        } else if (arg == "--log-level") {
            if (!value(o.logLevel))
                return std::nullopt;
            if (o.logLevel != "info" && o.logLevel != "warning" && o.logLevel != "error") {
                error = "--log-level needs info, warning or error, got '" + o.logLevel + "'";
                return std::nullopt;
            }
        } else {
            error = "unknown option '" + arg + "'";
            return std::nullopt;
        }
    }
    // These checks read 0 as "not given", which holds because the loop refuses values below 1 for
    // both autoplay flags and for --monkey.
    if (o.autoplaySkipEvery > 0 && o.autoplayLevels == 0) {
        error = "--autoplay-skip goes with --autoplay";
        return std::nullopt;
    }
    if (o.autoplayLevels > 0 && !o.headless) {
        error = "--autoplay runs with --headless";
        return std::nullopt;
    }
    if (o.headless && !o.captures.empty()) {
        error = "--capture needs a window: a headless run draws nothing";
        return std::nullopt;
    }
    // Applies only when a positive frame limit is set: with --frames 100, a capture at 100 passes
    // and one at 101 is refused.
    for (const auto& [frame, path] : o.captures)
        if (o.frames > 0 && frame > o.frames) {
            error = "--capture frame " + std::to_string(frame) + " comes after the last frame (--frames " +
                    std::to_string(o.frames) + ")";
            return std::nullopt;
        }
    if (o.monkeyEvents > 0 && (!o.headless || o.autoplayLevels > 0)) {
        error = "--monkey runs with --headless and without --autoplay";
        return std::nullopt;
    }
    return o;
}
