/*
 * Turns the JSON settings asset into a GameSettings value, checking each field separately so that
 * one bad entry does not cost the others. Parsing starts from a default-constructed object and
 * overwrites just what is present and of the right type. Text fields go through a table that maps
 * keys to members, while the interstitial time span has its own range check. Problems are logged
 * and never thrown to the caller as parse errors.
 */
#include "game/GameSettings.h"

#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"

#include <limits>
#include <nlohmann/json.hpp>

namespace {

constexpr const char* RESOURCE_PATH = "gamesettings";
constexpr const char* FILE_NAME = "gamesettings.json";

// Pairs a JSON key with a pointer to the member it fills, so one loop handles all the text fields.
// A new text setting needs a member in GameSettings and a row in the table below; without the row
// its key is ignored.
struct TextField {
    const char* key;
    std::string GameSettings::*member;
};

constexpr TextField TEXT_FIELDS[] = {
    {"urlStoreGameIOS", &GameSettings::urlStoreGameIOS},
    {"urlStoreGameAndroid", &GameSettings::urlStoreGameAndroid},
    {"urlStoreDeveloperIOS", &GameSettings::urlStoreDeveloperIOS},
    {"urlStoreDeveloperAndroid", &GameSettings::urlStoreDeveloperAndroid},
    {"MEDIATION_SDK_KEY", &GameSettings::MEDIATION_SDK_KEY},
    {"MEDIATION_ANDROID_INTERSTITIAL_AD_UNIT_ID", &GameSettings::MEDIATION_ANDROID_INTERSTITIAL_AD_UNIT_ID},
    {"MEDIATION_ANDROID_REWARD_AD_UNIT_ID", &GameSettings::MEDIATION_ANDROID_REWARD_AD_UNIT_ID},
    {"MEDIATION_ANDROID_BANNER_AD_UNIT_ID", &GameSettings::MEDIATION_ANDROID_BANNER_AD_UNIT_ID},
    {"MEDIATION_IOS_INTERSTITIAL_AD_UNIT_ID", &GameSettings::MEDIATION_IOS_INTERSTITIAL_AD_UNIT_ID},
    {"MEDIATION_IOS_REWARD_AD_UNIT_ID", &GameSettings::MEDIATION_IOS_REWARD_AD_UNIT_ID},
    {"MEDIATION_IOS_BANNER_AD_UNIT_ID", &GameSettings::MEDIATION_IOS_BANNER_AD_UNIT_ID},
    {"ATTRIBUTION_SDK_KEY", &GameSettings::ATTRIBUTION_SDK_KEY},
    {"ATTRIBUTION_APP_ID_IOS", &GameSettings::ATTRIBUTION_APP_ID_IOS},
};

constexpr const char* TIME_SPAN_KEY = "MEDIATION_INTERSTITIAL_TIME_SPAN";

void LogFieldError(const std::string& source, const char* key, const char* expected)
{
    Log::Error(std::string("GAME SETTINGS: ") + source + ": field " + key + " must be " + expected +
               "; keeping its initial value");
}

} // namespace

GameSettings GameSettings::Load()
{
    const std::optional<std::string> text = Resources::LoadText(RESOURCE_PATH);
    if (!text) {
        Log::Error(std::string("GAME SETTINGS: ") + FILE_NAME + " is missing or unreadable; using initial values");
        return GameSettings{};
    }
    return Parse(*text, FILE_NAME);
}

GameSettings GameSettings::Parse(const std::string& text, const std::string& source)
{
    GameSettings settings;
    // The false argument turns parse exceptions off: malformed text gives a discarded value,
    // tested next.
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded()) {
        Log::Error("GAME SETTINGS: " + source + " is not valid JSON; using initial values");
        return settings;
    }
    // Text such as [] is valid JSON, but find() on a non-object just reports nothing found.
    // Without this check such a file would quietly yield the initial values.
    if (!json.is_object()) {
        Log::Error("GAME SETTINGS: " + source + " must hold a JSON object, not " + json.type_name() +
                   "; using initial values");
        return settings;
    }

    for (const TextField& field : TEXT_FIELDS) {
        auto it = json.find(field.key);
        if (it == json.end())
            continue;
        // A key that is present with null or a number is reported, unlike an absent key, and the
        // member keeps its initial value.
        if (it->is_string())
            settings.*field.member = it->get<std::string>();
        else
            LogFieldError(source, field.key, "text");
    }

    // The parser stores non-negative integers as unsigned and negative ones as signed, so each is
    // compared in its own type. Read as signed, 18446744073709551615 would turn into -1 and pass.
    // Here 2147483647 is accepted, while 2147483648 is logged and leaves the initial 30.
    if (auto it = json.find(TIME_SPAN_KEY); it != json.end()) {
        // Whole seconds that fit the field; 30.5 or 1e12 are configuration mistakes, not values to round.
        const bool fits =
            it->is_number_integer() &&
            (it->is_number_unsigned() ? it->get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int>::max())
                                      : it->get<int64_t>() >= std::numeric_limits<int>::min() &&
                                            it->get<int64_t>() <= std::numeric_limits<int>::max());
        if (fits)
            settings.MEDIATION_INTERSTITIAL_TIME_SPAN = static_cast<int>(it->get<int64_t>());
        else
            LogFieldError(source, TIME_SPAN_KEY, "a whole number of seconds");
    }
    return settings;
}
