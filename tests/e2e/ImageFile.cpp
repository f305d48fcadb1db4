/*
 * Loads PNG frames into RGBA bytes, compares colours and writes enlarged or halved copies for
 * people to look at. Pixels are stored top row first, while callers count y from the bottom, so
 * lookups go through At, which flips the row. The stb implementations are compiled here, so their
 * macros must come before the stb headers.
 */
#include "ImageFile.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb_image_write.h>
#pragma GCC diagnostic pop

#include <algorithm>
#include <cmath>
#include <cstdlib>

bool Image::Load(const std::string& path)
{
    int channels = 0;
    // The final 4 makes stb deliver four bytes a pixel whatever the file holds, which the size
    // computed below relies on.
    unsigned char* data = stbi_load(path.c_str(), &width, &height, &channels, 4);
    if (!data)
        return false;
    rgba.assign(data, data + static_cast<size_t>(width) * height * 4);
    stbi_image_free(data);
    return true;
}

const uint8_t* Image::AtClamped(Vec3 screen) const
{
    // Needs a loaded picture, since an empty one has no nearest edge to fall back on.
    return At(std::clamp(static_cast<int>(screen.x), 0, width - 1),
              std::clamp(static_cast<int>(screen.y), 0, height - 1));
}

Rgba Image::ColorAt(Vec3 screen) const
{
    const uint8_t* p = AtClamped(screen);
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1.0f};
}

int ColorDistance(const uint8_t* p, int r, int g, int b)
{
    return std::abs(p[0] - r) + std::abs(p[1] - g) + std::abs(p[2] - b);
}

float LitDistance(Rgba sample, Rgba base)
{
    const float dot = sample.r * base.r + sample.g * base.g + sample.b * base.b;
    const float norm = base.r * base.r + base.g * base.g + base.b * base.b;
    // The least-squares brightness factor, limited so that a much darker or brighter sample still
    // counts as different. Base red 0.5 and sample red 0.6 give k = 1.2 and distance 0; sample red
    // 0.2 gives 0.4, raised to 0.75, and distance 0.175. The floor under norm avoids dividing by
    // zero for black.
    const float k = std::clamp(dot / std::max(norm, 1e-4f), 0.75f, 1.35f);
    return std::fabs(sample.r - base.r * k) + std::fabs(sample.g - base.g * k) + std::fabs(sample.b - base.b * k);
}

bool Image::SaveZoomedPng(const std::string& path, int x, int yFromBottom, int w, int h, int scale) const
{
    if (w <= 0 || h <= 0 || scale <= 0 || rgba.empty())
        return false;
    std::vector<uint8_t> out(static_cast<size_t>(w) * scale * h * scale * 4);
    for (int row = 0; row < h * scale; ++row)
        for (int col = 0; col < w * scale; ++col) {
            // Rows of the file go top to bottom.
            const int sx = std::clamp(x + col / scale, 0, width - 1);
            // With yFromBottom 10 and h 2, the first output rows read y 11 and the last ones y 10.
            const int sy = std::clamp(yFromBottom + h - 1 - row / scale, 0, height - 1);
            std::copy_n(At(sx, sy), 4, &out[(static_cast<size_t>(row) * w * scale + col) * 4]);
        }
    return stbi_write_png(path.c_str(), w * scale, h * scale, 4, out.data(), w * scale * 4) != 0;
}

bool Image::SaveHalfSizePng(const std::string& path) const
{
    const int w = width / 2, h = height / 2;
    if (w <= 0 || h <= 0)
        return false;
    std::vector<uint8_t> out(static_cast<size_t>(w) * h * 4);
    for (int row = 0; row < h; ++row)
        for (int col = 0; col < w; ++col)
            for (int c = 0; c < 4; ++c) {
                int sum = 0;
                for (int dy = 0; dy < 2; ++dy)
                    for (int dx = 0; dx < 2; ++dx)
                        sum += rgba[(static_cast<size_t>(row * 2 + dy) * width + col * 2 + dx) * 4 + c];
                // Adding 2 rounds to nearest: a sum of 6 gives 2, and the largest, 1020, still
                // gives 255. An odd last row or column is dropped.
                out[(static_cast<size_t>(row) * w + col) * 4 + c] = static_cast<uint8_t>((sum + 2) / 4);
            }
    return stbi_write_png(path.c_str(), w, h, 4, out.data(), w * 4) != 0;
}
