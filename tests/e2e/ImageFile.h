#pragma once
// Reads captured PNG frames back for the end-to-end checks.
#include "platform/engine/Math.h"

#include <cstdint>
#include <string>
#include <vector>

struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba; // rows top to bottom, as the file has them
    bool Load(const std::string& path);
    // Pixel with y measured from the bottom, like screen coordinates.
    const uint8_t* At(int x, int yFromBottom) const
    {
        return &rgba[(static_cast<size_t>(height - 1 - yFromBottom) * width + x) * 4];
    }
    // Pixel under a screen point; points off the image read its nearest edge.
    const uint8_t* AtClamped(Vec3 screen) const;
    // The same pixel as an opaque colour.
    Rgba ColorAt(Vec3 screen) const;
    // Writes the part from (x, yFromBottom) up and right, width x height, each pixel a
    // scale x scale block, so single pixels can be told apart. False when it cannot write.
    // Writes the whole picture at half its size, each pixel the mean of four. False when it cannot.
    bool SaveHalfSizePng(const std::string& path) const;
    bool SaveZoomedPng(const std::string& path, int x, int yFromBottom, int width, int height, int scale) const;
};

// Sum of absolute channel differences (RGB).
int ColorDistance(const uint8_t* pixel, int r, int g, int b);

// How far a lit sample is from a base colour once the best brightness factor is applied.
float LitDistance(Rgba sample, Rgba base);
