#include "content/Art.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>

namespace {

// Powers of two from 1 to 8192. Light and dark alternate, and the hue turns as well, so two
// neighbouring numbers never share a lightness.
constexpr std::array<uint32_t, 14> PALETTE = {
    0xFFD45C, // 1     light butter yellow
    0xE0523F, // 2     deep coral
    0x86CDF5, // 4     light sky blue
    0x5B45B8, // 8     deep violet
    0x93DD9E, // 16    light mint
    0x14707F, // 32    deep teal
    0xFFAE73, // 64    light apricot
    0xA83276, // 128   deep magenta
    0xCFE46B, // 256   light lime
    0x2B4596, // 512   deep navy
    0xF6A3C6, // 1024  light rose
    0x23804E, // 2048  deep forest green
    0xF5BE3A, // 4096  gold
    0x3A2D4F, // 8192  near-black plum
};

Rgba FromHex(uint32_t hex, float alpha = 1.0f)
{
    return {static_cast<float>((hex >> 16) & 0xff) / 255.0f, static_cast<float>((hex >> 8) & 0xff) / 255.0f,
            static_cast<float>(hex & 0xff) / 255.0f, alpha};
}

int PaletteIndex(int number)
{
    int index = 0;
    while (index + 1 < static_cast<int>(PALETTE.size()) && (1 << (index + 1)) <= number)
        ++index;
    return index;
}

float Luminance(Rgba c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

float Smooth(float edge0, float edge1, float x)
{
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// Signed distance to a rounded square centred at the origin.
float RoundedSquare(float x, float y, float halfSize, float radius)
{
    const float qx = std::fabs(x) - (halfSize - radius), qy = std::fabs(y) - (halfSize - radius);
    const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - radius;
}

float Capsule(float x, float y, float ax, float ay, float bx, float by, float r)
{
    const float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
    const float h = std::clamp((px * dx + py * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    const float ex = px - dx * h, ey = py - dy * h;
    return std::sqrt(ex * ex + ey * ey) - r;
}

// A texture painted per pixel; the painter gets the pixel centre in 0..1 (y up) and returns RGBA.
std::shared_ptr<Texture> Paint(const char* name, int width, int height, const std::function<Rgba(float, float)>& f)
{
    auto t = std::make_shared<Texture>();
    t->name = name;
    t->width = width;
    t->height = height;
    t->rgba.resize(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Rgba c = f((static_cast<float>(x) + 0.5f) / width, (static_cast<float>(y) + 0.5f) / height);
            uint8_t* p = &t->rgba[(static_cast<size_t>(y) * width + x) * 4];
            p[0] = Art::ChannelByte(c.r);
            p[1] = Art::ChannelByte(c.g);
            p[2] = Art::ChannelByte(c.b);
            p[3] = Art::ChannelByte(c.a);
        }
    return t;
}

std::shared_ptr<Sprite> WholeSprite(const char* name, std::shared_ptr<Texture> texture, float pixelsPerUnit,
                                    Vec2 pivot = {0.5f, 0.5f})
{
    auto s = std::make_shared<Sprite>();
    s->name = name;
    s->width = static_cast<float>(texture->width);
    s->height = static_cast<float>(texture->height);
    s->texture = std::move(texture);
    s->pivot = pivot;
    s->pixelsPerUnit = pixelsPerUnit;
    return s;
}

} // namespace

namespace Art {

uint8_t ChannelByte(float value)
{
    // Adding 0.5 and truncating rounds a value just under a half up to the next byte, because the
    // float sum itself rounds; lround rounds the product as it is. NaN paints nothing.
    if (!(value > 0.0f))
        return 0;
    return static_cast<uint8_t>(std::lround(std::min(value, 1.0f) * 255.0f));
}

Rgba NumberColor(int number) { return FromHex(PALETTE[static_cast<size_t>(PaletteIndex(number))]); }

Rgba NumberTextColor(int number)
{
    return Luminance(NumberColor(number)) > 0.55f ? FromHex(0x2E3148) : FromHex(0xFFFFFF);
}

std::shared_ptr<Material> NumberMaterial(int number)
{
    static std::map<int, std::shared_ptr<Material>> cache;
    const int index = PaletteIndex(number);
    auto& slot = cache[index];
    if (!slot) {
        slot = std::make_shared<Material>();
        slot->name = "number" + std::to_string(1 << index);
        slot->shader = eShader::Lit;
        slot->SetColor(ShaderProperty::Color, NumberColor(1 << index));
    }
    return slot;
}

std::shared_ptr<Material> BoardTileMaterial()
{
    static const std::shared_ptr<Material> material = [] {
        auto m = std::make_shared<Material>();
        m->name = "board_tile";
        m->shader = eShader::Lit;
        m->SetColor(ShaderProperty::Color, FromHex(0xD5DBE8));
        return m;
    }();
    return material;
}

std::shared_ptr<Sprite> GlowSprite()
{
    // 128 px over 1.5 units around a piece's outline. Light falls off from the piece's edge like
    // light from a lamp, steeply and then with a long tail, so it reads as a glow rather than a
    // painted band; the last few texels fade to nothing so the sprite's square never shows.
    static const std::shared_ptr<Sprite> sprite = [] {
        constexpr float WIDTH = 1.5f;
        auto tex = Paint("glow", 128, 128, [](float u, float v) {
            const float x = (u - 0.5f) * WIDTH, y = (v - 0.5f) * WIDTH;
            const float d = RoundedSquare(x, y, 0.46f, 0.17f);
            const float outside = d > 0 ? 0.8f * std::exp(-d / 0.09f) : 0.8f;
            const float border = 1.0f - Smooth(0.56f, 0.74f, std::max(std::fabs(x), std::fabs(y)));
            return Rgba(1, 1, 1, outside * border);
        });
        return WholeSprite("glow", tex, 128.0f / WIDTH);
    }();
    return sprite;
}

std::shared_ptr<Sprite> HandSprite()
{
    // A pointing hand, index finger up: white fill, soft slate outline, a faint shadow so it
    // reads on the light backdrop and on any piece.
    static const std::shared_ptr<Sprite> sprite = [] {
        constexpr int W = 128, H = 176;
        auto shape = [](float x, float y) {
            // Coordinates in texture pixels.
            float d = Capsule(x, y, 54, 166, 54, 96, 12.5f);        // index finger
            d = std::min(d, RoundedSquare(x - 66, y - 58, 34, 16)); // palm (square 68)
            d = std::min(d, Capsule(x, y, 76, 98, 78, 80, 11.5f));  // middle knuckle
            d = std::min(d, Capsule(x, y, 96, 92, 98, 74, 10.5f));  // ring knuckle
            d = std::min(d, Capsule(x, y, 112, 82, 112, 64, 9.0f)); // little knuckle
            d = std::min(d, Capsule(x, y, 34, 72, 20, 96, 10.5f));  // thumb
            d = std::min(d, RoundedSquare(x - 68, y - 30, 30, 12)); // wrist
            return d;
        };
        auto tex = Paint("hand", W, H, [&](float u, float v) {
            const float x = u * W, y = v * H;
            const float d = shape(x, y);
            const float shadow = 1.0f - Smooth(-2.0f, 6.0f, shape(x - 4, y + 5));
            const float fill = 1.0f - Smooth(-4.5f, -3.0f, d); // inside the outline
            const float body = 1.0f - Smooth(-0.8f, 0.8f, d);  // outline's outer edge
            const Rgba outlineColor = FromHex(0x3B4466);
            const Rgba fillColor = Rgba::Lerp(FromHex(0xFFFFFF), FromHex(0xE9ECF5), Math::Clamp01((110 - y) / 110));
            Rgba c = Rgba::Lerp(outlineColor, fillColor, fill);
            const float a = std::max(body, shadow * 0.25f);
            if (body < 0.01f)
                c = FromHex(0x1C2033);
            return Rgba(c.r, c.g, c.b, a);
        });
        // Pivot at the fingertip.
        return WholeSprite("hand", tex, H / 0.8f, {54.0f / W, 172.0f / H});
    }();
    return sprite;
}

std::shared_ptr<Sprite> WhiteSprite()
{
    static const std::shared_ptr<Sprite> sprite = [] {
        auto tex = Paint("white", 4, 4, [](float, float) { return Rgba(1, 1, 1, 1); });
        tex->linearFilter = false;
        return WholeSprite("white", tex, 4.0f);
    }();
    return sprite;
}

Rgba BackdropColor() { return FromHex(0xEEF1F7); }

std::shared_ptr<Material> BackdropMaterial()
{
    static const std::shared_ptr<Material> material = [] {
        auto m = std::make_shared<Material>();
        m->name = "backdrop";
        m->shader = eShader::Unlit;
        m->SetColor(ShaderProperty::Color, BackdropColor());
        // A whisper of light from the top and a soft vignette keep the plain colour from looking flat.
        m->SetTexture(ShaderProperty::MainTex, Paint("backdrop", 64, 128, [](float u, float v) {
                          const float dx = (u - 0.5f) * 1.1f, dy = (v - 0.62f) * 0.9f;
                          const float vignette = 1.0f - 0.05f * Smooth(0.15f, 0.75f, std::sqrt(dx * dx + dy * dy));
                          const float light = 0.985f + 0.015f * v;
                          const float k = std::min(1.0f, vignette * light + 0.012f);
                          return Rgba(k, k, k, 1);
                      }));
        return m;
    }();
    return material;
}

std::shared_ptr<Material> BackdropGradientMaterial()
{
    static const std::shared_ptr<Material> material = [] {
        auto m = std::make_shared<Material>();
        m->name = "backdrop_gradient";
        m->shader = eShader::Gradient;
        m->SetColor(ShaderProperty::ColorA, FromHex(0x6C8CF0));
        m->SetColor(ShaderProperty::ColorB, BackdropColor());
        return m;
    }();
    return material;
}

} // namespace Art
