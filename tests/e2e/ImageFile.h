#pragma once
// Reads captured PNG frames back for the end-to-end checks.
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
};

// Sum of absolute channel differences (RGB).
int ColorDistance(const uint8_t* pixel, int r, int g, int b);
