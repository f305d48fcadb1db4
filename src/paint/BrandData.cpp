/*
 * Turns the brand list's JSON into a BrandDataCollection without ever failing towards the caller.
 * Load fetches the text and passes it to Parse. Parse replaces an unusable document as a whole
 * with Fallback, but treats a single bad entry or field on its own, logging it and leaving the
 * default in place. A field that is simply absent is not logged.
 */
#include "paint/BrandData.h"

#include "game/Constants.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"

#include <nlohmann/json.hpp>

namespace {

constexpr const char* FILE_NAME = "paint_brand/brandCollection.json";

BrandDataCollection Fallback()
{
    BrandDataCollection collection;
    collection.data.emplace_back();
    return collection;
}

void LogEntryError(const std::string& source, size_t index, const std::string& what)
{
    Log::Error("BRAND DATA: " + source + ": brand " + std::to_string(index) + " " + what);
}

// Writes `out` only when the key holds text. "Brand": 5 logs an error and leaves the name as it
// was.
void ReadText(const nlohmann::json& entry, const char* key, std::string& out, const std::string& source, size_t index)
{
    auto it = entry.find(key);
    if (it == entry.end())
        return;
    if (it->is_string())
        out = it->get<std::string>();
    else
        LogEntryError(source, index, std::string("field ") + key + " must be text; keeping its default");
}

void ReadColor(const nlohmann::json& entry, const char* key, Rgba& out, const std::string& source, size_t index)
{
    auto it = entry.find(key);
    if (it == entry.end())
        return;
    // The type test must come first: get<std::string>() throws on a value that is not text.
    if (!it->is_string() || !Rgba::TryParseHtml(it->get<std::string>(), out))
        LogEntryError(source, index, std::string("field ") + key + " must be a colour like \"#rrggbb\"; keeping white");
}

} // namespace

BrandDataCollection BrandDataCollection::Load()
{
    const std::optional<std::string> text = Resources::LoadText(Constants::PATH_BRAND_COLLECTION);
    if (!text) {
        Log::Error(std::string("BRAND DATA: ") + FILE_NAME + " is missing or unreadable; using one white brand");
        return Fallback();
    }
    return Parse(*text, FILE_NAME);
}

BrandDataCollection BrandDataCollection::Parse(const std::string& text, const std::string& source)
{
    // With exceptions switched off, broken JSON comes back as a discarded value instead of a
    // throw.
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded()) {
        Log::Error("BRAND DATA: " + source + " is not valid JSON; using one white brand");
        return Fallback();
    }
    const auto list = json.is_object() ? json.find("data") : json.end();
    // An empty list is refused too, since it would break the promise of at least one brand.
    if (!json.is_object() || list == json.end() || !list->is_array() || list->empty()) {
        Log::Error("BRAND DATA: " + source +
                   " must hold an object with a non-empty \"data\" list; using one white brand");
        return Fallback();
    }

    BrandDataCollection collection;
    collection.read = true;
    // If the second of three entries is a number, the result is first, white, third: index 2 still
    // names the third brand. `read` is true even then, because the count is the real one.
    for (size_t i = 0; i < list->size(); ++i) {
        const nlohmann::json& entry = (*list)[i];
        // A bad entry still takes its place, so saved brand indexes keep pointing at the same brands.
        BrandData& brand = collection.data.emplace_back();
        if (!entry.is_object()) {
            LogEntryError(source, i, "must be an object; using a white brand");
            continue;
        }
        ReadText(entry, "Brand", brand.Brand, source, i);
        ReadColor(entry, "Color", brand.Color, source, i);
        ReadColor(entry, "BackgroundColor", brand.BackgroundColor, source, i);
        ReadText(entry, "DiceTexture", brand.DiceTexture, source, i);
        ReadText(entry, "Silhouette", brand.Silhouette, source, i);
    }
    return collection;
}
