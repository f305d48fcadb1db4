#pragma once
// The brands' own art, drawn in code: a silhouette and a unit texture for each invented brand of
// the painting bonus, registered under the resource paths the brand collection names.
#include <memory>
#include <string>

struct Sprite;
struct Texture;

namespace BrandArt {

// Silhouettes are the canvas's size and drawn in exact white, so the paint colour tints them and
// the coverage camera counts their untouched pixels as white. Their areas match, so the coverage
// reference taken on the first painting fits every brand.
constexpr int SILHOUETTE_PIXELS = 256;
constexpr float SILHOUETTE_AREA = 0.36f; // of the canvas

void Register();

// By shape name ("heart", "star", "bolt", "crown", "leaf"); null for an unknown name.
std::shared_ptr<Sprite> Silhouette(const std::string& shape);
// By pattern name ("dots", "stripes", "checks", "waves", "leaves"); null for an unknown name.
std::shared_ptr<Texture> UnitTexture(const std::string& pattern);

} // namespace BrandArt
