#include "platform/engine/Rendering.h"

#include <array>
#include <atomic>

uint64_t AssetId::Next()
{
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
constexpr std::array<std::string_view, 9> kOrder = {"Background",      "Default",          "paint_background",
                                                    "paint_splats",    "curleffect_paint", "curleffect_hole",
                                                    "curleffect_back", "curleffect_front", "paint_overlay"};
}
int IndexOf(std::string_view name)
{
    for (size_t i = 0; i < kOrder.size(); ++i)
        if (kOrder[i] == name)
            return static_cast<int>(i);
    return 1;
}
} // namespace SortingLayers
