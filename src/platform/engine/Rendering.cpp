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
// The painting's layers: the silhouette under the paint, the paint, the stencil over it; while
// peeling, the coloured silhouette under the peeling sheet, the over-spray on the sheet and the
// sheet's turned-back corner on top; the spray bottle above all of it.
constexpr std::array<std::string_view, 10> kOrder = {
    "Background",      "Default",          "paint_background", "paint_splats",    "paint_overlay",
    "curleffect_hole", "curleffect_front", "curleffect_paint", "curleffect_back", "paint_tool"};
} // namespace
int IndexOf(std::string_view name)
{
    for (size_t i = 0; i < kOrder.size(); ++i)
        if (kOrder[i] == name)
            return static_cast<int>(i);
    return 1;
}
} // namespace SortingLayers
