#pragma once
// What is drawn, as data. Game code fills these; the renderer reads them and never the reverse.
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/ShaderProperty.h"

#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

// Every asset carries a unique id and a version the renderer uses to cache GPU copies.
struct AssetId {
    uint64_t id = Next();
    uint32_t version = 0; // bump after changing the data
    static uint64_t Next();
};

struct Texture {
    AssetId asset;
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba; // width * height * 4, rows bottom to top
    bool linearFilter = true;
    bool repeat = false;
};

// Off-screen target; after its camera has drawn, pixels holds what it drew (RGBA8, bottom row first).
struct RenderTexture {
    AssetId asset;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
};

struct Vertex {
    Vec3 position{0.0f};
    Vec3 normal{0, 1, 0};
    Vec2 uv{0.0f};
};

struct Mesh {
    AssetId asset;
    std::string name;
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices; // triangles
    // A convex solid whose outline the renderer may soften on screen (where it cannot multisample).
    bool smoothOutline = false;
    // A flat rounded square (half its side, then its corner radius, in mesh units) whose mesh
    // reaches a little past it: the renderer cuts the square out of the mesh itself, smoothing its
    // edge as it goes. Zero for any other mesh. Its UVs map the square's side to 0..1.
    Vec2 roundedFace{0.0f};
};

// How a material is drawn. Lit: shaded by the scene's light. Unlit: its colour and texture as
// they are. Gradient (backdrops, UI images): ColorA at the bottom, ColorB at the top.
enum class eShader { Lit, Unlit, Gradient };

// Named texture and colour properties (see ShaderProperty.h). Copies are independent: a unit that
// asked for its own copy may change it freely.
class Material {
public:
    std::string name;
    eShader shader = eShader::Lit;
    std::map<std::string, std::shared_ptr<Texture>, std::less<>> textures;
    std::map<std::string, Rgba, std::less<>> colors;
    std::map<std::string, float, std::less<>> floats;

    std::shared_ptr<Texture> GetTexture(std::string_view prop) const;
    void SetTexture(std::string_view prop, std::shared_ptr<Texture> texture);
    Rgba GetColor(std::string_view prop) const; // white when unset
    void SetColor(std::string_view prop, Rgba color);
    bool HasColor(std::string_view prop) const { return colors.find(prop) != colors.end(); }
};

class MeshRenderer final : public Behaviour<MeshRenderer> {
public:
    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<Material> material;
    bool castShadows = true;
};

struct Sprite {
    AssetId asset;
    std::string name;
    std::shared_ptr<Texture> texture;
    // Rect in texture pixels; pivot as a fraction of the rect; world size = rect / pixelsPerUnit.
    float x = 0, y = 0, width = 0, height = 0;
    Vec2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100.0f;
    // When set, the sprite shows what a camera drew into this target instead of its texture (the
    // rect then counts in the target's pixels). The camera must draw before the ones that show it.
    std::shared_ptr<RenderTexture> renderTexture;
};

enum class eSpriteMaskInteraction { None, VisibleInsideMask, VisibleOutsideMask };

// Sprites lie in their object's local x-y plane.
class SpriteRenderer final : public Behaviour<SpriteRenderer> {
public:
    std::shared_ptr<Sprite> sprite;
    Rgba color{1, 1, 1, 1};
    std::string sortingLayer = "Default";
    int sortingOrder = 0;
    eSpriteMaskInteraction maskInteraction = eSpriteMaskInteraction::None;
    std::shared_ptr<Material> material; // optional; sprites draw unlit with alpha blending
};

class SpriteMask final : public Behaviour<SpriteMask> {
public:
    std::shared_ptr<Sprite> sprite;
    float alphaCutoff = 0.2f;
    // With a custom range, the mask applies only to sprites sorted between back and front.
    bool isCustomRangeActive = false;
    std::string frontSortingLayer = "Default";
    int frontSortingOrder = 0;
    std::string backSortingLayer = "Default";
    int backSortingOrder = 0;
};

// The project's sorting layers, in drawing order. The engine only knows "Default"; the game names
// the rest once at start. Unknown layers sort with "Default".
namespace SortingLayers {
inline constexpr const char* DEFAULT = "Default";
// Replaces the table: names from back to front. "Default" keeps its place when listed, otherwise it
// goes first, beneath the rest; empty and repeated names are skipped with a warning.
void Register(std::initializer_list<std::string_view> backToFront);
// Drawing position of a layer: a higher index draws later.
int IndexOf(std::string_view name);
} // namespace SortingLayers

enum class eTextAlignment { Center, Left, Right };

// Text in the world, in its object's local x-y plane, facing -z (toward a camera behind it).
class TextLabel final : public Behaviour<TextLabel> {
public:
    std::string text;
    float fontSize = 0.4f; // cap height in world units
    Rgba color{1, 1, 1, 1};
    eTextAlignment alignment = eTextAlignment::Center;
    bool enableAutoSizing = false;
    float fontSizeMin = 0.1f, fontSizeMax = 1.0f;
    Vec2 rectSize{1.0f, 0.5f}; // box auto-sizing fits into
    bool bold = true;
    std::string sortingLayer = "Default";
    int sortingOrder = 0;
};

class Light final : public Behaviour<Light> {
public:
    Rgba color{1, 1, 1, 1};
    float intensity = 1.0f;
    Rgba ambient{0.45f, 0.45f, 0.5f, 1.0f};
    // Shines along the object's +z.
};
