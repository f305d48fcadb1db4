#pragma once
// The brands of the painting bonus: paint colour, background colour after a win, the texture put
// on the finished stack and the silhouette the paint reveals. Textures and silhouettes are named
// by resource; the painting looks them up.
#include "platform/engine/Math.h"

#include <string>
#include <vector>

struct BrandData {
    std::string Brand; // display name only; the game never reads it
    Rgba Color = Rgba::White();
    Rgba BackgroundColor = Rgba::White();
    std::string DiceTexture;
    std::string Silhouette;
};

struct BrandDataCollection {
    std::vector<BrandData> data;
    // False for the stand-in white brand: the real list, and so its count, is unknown.
    bool read = false;

    // Reads "paint_brand/brandCollection". Never empty: a collection that cannot be read is logged
    // and replaced by one white brand, so the brand rotation always has something to hand out.
    static BrandDataCollection Load();
    // The same from text already in hand; `source` names the file in error lines.
    static BrandDataCollection Parse(const std::string& text, const std::string& source);
};
