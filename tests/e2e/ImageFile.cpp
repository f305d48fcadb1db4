#include "ImageFile.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb_image.h>
#pragma GCC diagnostic pop

#include <algorithm>
#include <cmath>
#include <cstdlib>

bool Image::Load(const std::string& path)
{
    int channels = 0;
    unsigned char* data = stbi_load(path.c_str(), &width, &height, &channels, 4);
    if (!data)
        return false;
    rgba.assign(data, data + static_cast<size_t>(width) * height * 4);
    stbi_image_free(data);
    return true;
}

const uint8_t* Image::AtClamped(Vec3 screen) const
{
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
    const float k = std::clamp(dot / std::max(norm, 1e-4f), 0.75f, 1.35f);
    return std::fabs(sample.r - base.r * k) + std::fabs(sample.g - base.g * k) + std::fabs(sample.b - base.b * k);
}
