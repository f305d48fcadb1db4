/*
 * Reads a page address's query string by rewriting it as a command line and running ParseOptions
 * on it. ParseQueryString splits and decodes the pairs; ParseUrlOptions handles input and capture
 * itself, passes the known flags on as arguments and skips other names. On failure out.options is
 * untouched, but inputText and captureFrame may already have been set.
 */
#include "main/UrlOptions.h"

#include <algorithm>
#include <charconv>

namespace {

// Returns -1 for a character that is not a hex digit, which Decode relies on to leave a malformed
// escape as it is.
int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::string Decode(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
            // "%20" gives 2 * 16 + 0 = 32, a space. Adding 2 to i, plus the loop's ++i, steps over
            // all three characters.
            out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            i += 2;
        } else {
            out += c; // a stray '%' stays as written
        }
    }
    return out;
}

} // namespace

std::vector<std::pair<std::string, std::string>> ParseQueryString(std::string_view query)
{
    std::vector<std::pair<std::string, std::string>> out;
    if (!query.empty() && query.front() == '?')
        query.remove_prefix(1);
    while (!query.empty()) {
        const size_t amp = query.find('&');
        const std::string_view part = query.substr(0, amp);
        // Without another '&' the part above took the whole rest, and the query becomes empty to
        // end the loop.
        query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
        if (part.empty())
            continue;
        // Splitting comes before decoding, so an encoded "%26" or "%3D" stays inside its value.
        // Only the first '=' counts: "ads=fill=0.5" gives "ads" and "fill=0.5".
        const size_t eq = part.find('=');
        out.emplace_back(Decode(part.substr(0, eq)), eq == std::string_view::npos ? "" : Decode(part.substr(eq + 1)));
    }
    return out;
}

bool ParseUrlOptions(std::string_view query, UrlOptions& out, std::string& error)
{
    // The flags the command line knows, checked by the same parser; the page always draws, so
    // autoplay is allowed without --headless.
    static const char* const FLAGS[] = {"seed", "fixed-dt", "frames", "autoplay", "log-level", "ads"};
    std::vector<std::string> args = {"tumblestack", "--headless"};
    for (const auto& param : ParseQueryString(query)) {
        const std::string& name = param.first;
        const std::string& value = param.second;
        if (name == "input") {
            out.inputText = value;
            std::replace(out.inputText.begin(), out.inputText.end(), ';', '\n');
        } else if (name == "capture") {
            int frame = 0;
            const char* end = value.data() + value.size();
            const auto [ptr, ec] = std::from_chars(value.data(), end, frame);
            if (value.empty() || ec != std::errc() || ptr != end || frame < 1) {
                error = "capture needs a frame number (1 or more), got '" + value + "'";
                return false;
            }
            out.captureFrame = frame;
        } else if (name == "offline") {
            // A bare "?offline" arrives with an empty value and so counts as on.
            if (value != "0" && value != "false")
                args.push_back("--offline");
        } else if (std::find_if(std::begin(FLAGS), std::end(FLAGS), [&](const char* f) { return name == f; }) !=
                   std::end(FLAGS)) {
            args.push_back("--" + name);
            args.push_back(value);
        }
    }
    // These pointers lead into the strings of args, so args must not change until ParseOptions has
    // returned.
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    const std::optional<Options> parsed = ParseOptions(static_cast<int>(argv.size()), argv.data(), error);
    if (!parsed) {
        // The parser names flags; the page's reader knows them as parameters.
        if (error.rfind("--", 0) == 0)
            error.erase(0, 2);
        return false;
    }
    out.options = *parsed;
    // Takes back the --headless that was added only to satisfy the parser's rules.
    out.options.headless = false;
    return true;
}
