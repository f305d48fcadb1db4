/*
 * Hands out asset ids, looks up material properties by name and keeps the table that turns sorting
 * layer names into drawing positions. Register builds a new table and swaps it in whole; IndexOf
 * then searches it, so positions obtained before a new Register may no longer hold.
 */
#include "platform/engine/Rendering.h"

#include "platform/engine/Log.h"

#include <algorithm>
#include <atomic>

uint64_t AssetId::Next()
{
    // Atomic, so assets created on different threads still get different ids. Counting starts at
    // 1.
    static std::atomic<uint64_t> next{1};
    return next++;
}

std::shared_ptr<Texture> Material::GetTexture(std::string_view prop) const
{
    auto it = textures.find(prop);
    return it == textures.end() ? nullptr : it->second;
}

void Material::SetTexture(std::string_view prop, std::shared_ptr<Texture> texture)
{
    textures.insert_or_assign(std::string(prop), std::move(texture));
}

Rgba Material::GetColor(std::string_view prop) const
{
    auto it = colors.find(prop);
    return it == colors.end() ? Rgba::White() : it->second;
}

void Material::SetColor(std::string_view prop, Rgba color) { colors.insert_or_assign(std::string(prop), color); }

namespace SortingLayers {
namespace {
struct Table {
    std::vector<std::string> names{DEFAULT};
    int defaultIndex = 0;
};
Table& Registered()
{
    static Table table;
    return table;
}
} // namespace

void Register(std::initializer_list<std::string_view> backToFront)
{
    Table table;
    table.names.clear();
    for (std::string_view name : backToFront) {
        if (name.empty()) {
            Log::Warning("SORTING LAYERS: skipped an empty name");
            continue;
        }
        if (std::find(table.names.begin(), table.names.end(), name) != table.names.end()) {
            std::string line = "SORTING LAYERS: skipped ";
            line.append(name).append(": listed twice");
            Log::Warning(line);
            continue;
        }
        table.names.emplace_back(name);
    }
    auto it = std::find(table.names.begin(), table.names.end(), DEFAULT);
    if (it == table.names.end())
        it = table.names.insert(table.names.begin(), DEFAULT);
    // Taken after any insertion: {Back, Default, Front} gives 1, while {Back, Front} becomes
    // {Default, Back, Front} and gives 0. An empty list leaves just Default.
    table.defaultIndex = static_cast<int>(it - table.names.begin());
    Registered() = std::move(table);
}

int IndexOf(std::string_view name)
{
    const Table& table = Registered();
    for (size_t i = 0; i < table.names.size(); ++i)
        if (table.names[i] == name)
            return static_cast<int>(i);
    // An unknown name shares Default's position, so a misspelt layer sorts with Default and logs
    // nothing here.
    return table.defaultIndex;
}
} // namespace SortingLayers
