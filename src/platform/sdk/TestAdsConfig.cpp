/*
 * Apply splits the text at commas, checks each KEY=VALUE entry and writes it into a working copy,
 * which replaces the settings only when the whole text is valid. FromSettings takes that text from
 * one JSON field and turns a failure into a log line, so a bad field never stops the caller. The
 * small parsers accept a value only if it is used up to its last character.
 */
#include "platform/sdk/TestAdsConfig.h"

#include "platform/engine/Log.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string_view>
#include <vector>

namespace {

constexpr const char* SETTINGS_FIELD = "TEST_MEDIATION_SDK";

// Empty pieces are kept: "a,,b" gives three parts and an empty text gives one. The parts are views
// into the caller's text, which must outlive them.
std::vector<std::string_view> Split(std::string_view text, char separator)
{
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (;;) {
        const size_t at = text.find(separator, start);
        parts.push_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos)
            return parts;
        start = at + 1;
    }
}

// strtof needs a terminated string, which a view does not promise, hence the copy. The end check
// refuses "0.5x", and isfinite refuses "inf", "nan" and overflow, which strtof would let through.
// On failure `out` may already be overwritten.
bool ParseFloat(std::string_view text, float& out)
{
    const std::string copy(text);
    char* end = nullptr;
    out = std::strtof(copy.c_str(), &end);
    return !copy.empty() && end == copy.c_str() + copy.size() && std::isfinite(out);
}

// from_chars accepts no leading space or plus sign and reports overflow as an error. For an
// unsigned type such as the seed it also refuses a minus sign.
template <class T>
bool ParseWhole(std::string_view text, T& out)
{
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return !text.empty() && ec == std::errc() && ptr == end;
}

// These spellings must match those of FormatName; case matters.
bool ParseFormat(std::string_view text, eTestAdFormat& out)
{
    if (text == "interstitial")
        out = eTestAdFormat::Interstitial;
    else if (text == "reward")
        out = eTestAdFormat::Rewarded;
    else if (text == "banner")
        out = eTestAdFormat::Banner;
    else
        return false;
    return true;
}

} // namespace

const char* TestAdsConfig::FormatName(eTestAdFormat format)
{
    switch (format) {
    case eTestAdFormat::Interstitial: return "interstitial";
    case eTestAdFormat::Rewarded: return "reward";
    case eTestAdFormat::Banner: return "banner";
    }
    return "?";
}

bool TestAdsConfig::Apply(const std::string& entries, std::string& error)
{
    TestAdsConfig next = *this;
    for (std::string_view entry : Split(entries, ',')) {
        // Makes a stray or trailing comma harmless, and an empty text a valid change of nothing.
        if (entry.empty())
            continue;
        if (entry == "off") {
            next.off = true;
            continue;
        }
        const size_t eq = entry.find('=');
        // For "fill=0.5" eq is 4, which gives the key "fill" and the value "0.5". Without '=' the
        // missing value is reported before the key is looked at, even for an unknown key.
        const std::string_view key = entry.substr(0, eq);
        const std::string_view value = eq == std::string_view::npos ? std::string_view() : entry.substr(eq + 1);
        if (eq == std::string_view::npos) {
            error = "'" + std::string(entry) + "' needs a value (KEY=VALUE)";
            return false;
        }
        if (key == "fill") {
            if (!ParseFloat(value, next.fillRate) || next.fillRate < 0.0f || next.fillRate > 1.0f) {
                error = "fill needs a share from 0 to 1, got '" + std::string(value) + "'";
                return false;
            }
        } else if (key == "delay") {
            if (!ParseFloat(value, next.loadDelay) || next.loadDelay < 0.0f || next.loadDelay > 3600.0f) {
                error = "delay needs seconds from 0 to 3600, got '" + std::string(value) + "'";
                return false;
            }
        } else if (key == "fail" || key == "showfail") {
            // "fail=reward:2" has its colon at 6, parses as Rewarded and 2, and sets
            // loadFailures[1] to 2. The conditions run left to right, so the value is cut only
            // once a colon is known to exist. A count of 0 is allowed and cancels an earlier
            // entry.
            const size_t colon = value.find(':');
            eTestAdFormat format{};
            int count = 0;
            const bool display = key == "showfail";
            if (colon == std::string_view::npos || !ParseFormat(value.substr(0, colon), format) ||
                !ParseWhole(value.substr(colon + 1), count) || count < 0 ||
                (display && format == eTestAdFormat::Banner)) {
                error = std::string(key) + " needs FORMAT:COUNT with FORMAT " +
                        (display ? "interstitial or reward" : "interstitial, reward or banner") + ", got '" +
                        std::string(value) + "'";
                return false;
            }
            (display ? next.displayFailures : next.loadFailures)[static_cast<int>(format)] = count;
        } else if (key == "seed") {
            if (!ParseWhole(value, next.seed)) {
                error = "seed needs a whole number, got '" + std::string(value) + "'";
                return false;
            }
        } else {
            error = "unknown entry '" + std::string(key) + "' (fill, delay, fail, showfail, seed or off)";
            return false;
        }
    }
    *this = next;
    return true;
}

TestAdsConfig TestAdsConfig::FromSettings(const std::string& jsonText, const std::string& source)
{
    TestAdsConfig config;
    // The false argument turns off exceptions: broken JSON comes back as a discarded value.
    const nlohmann::json json = nlohmann::json::parse(jsonText, nullptr, false);
    // A file that is not a JSON object is reported by the game's own settings reader.
    if (json.is_discarded() || !json.is_object())
        return config;
    const auto it = json.find(SETTINGS_FIELD);
    if (it == json.end())
        return config;
    // An empty error doubles as the success flag, which works because Apply sets a reason on each
    // of its failing paths. A failed Apply leaves config at the defaults.
    std::string error;
    if (!it->is_string())
        error = "must be text";
    else if (!config.Apply(it->get<std::string>(), error))
        error = "is not a test advertising setting: " + error;
    if (!error.empty())
        Log::Error("GAME SETTINGS: " + source + ": field " + SETTINGS_FIELD + " " + error + "; using its defaults");
    return config;
}
