#pragma once
// One font as a signed-distance atlas: glyphs are rendered on first use into a single-channel
// texture, so text stays sharp from tiny UI captions to large world labels with one texture.
#include "platform/engine/Math.h"
#include "platform/render/Gl.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct FontGlyph {
    // Quad relative to the pen on the baseline, in em units (1 = the font's pixel height below).
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    float advance = 0;
    bool empty = true;
};

class FontAtlas {
public:
    FontAtlas();
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    // path: a TrueType file. The backend finds it (fontconfig on desktop; the web build packs it).
    bool Load(const std::string& path, std::string& error);

    const FontGlyph& Glyph(uint32_t codepoint);
    float Kerning(uint32_t a, uint32_t b) const;
    // Height of a capital letter in em units: labels give their size as cap height.
    float CapHeight() const { return m_capHeight; }
    // Binds the atlas, uploading glyphs added since the last bind.
    void Bind(GLenum unit);

private:
    struct Impl;
    std::unique_ptr<Impl> m;
    std::unordered_map<uint32_t, FontGlyph> m_glyphs;
    // The font's kerning lookup walks its tables; labels ask for the same pairs every frame.
    mutable std::unordered_map<uint64_t, float> m_kerning;
    float m_capHeight = 0.7f;
};

// UTF-8 to code points, replacing broken sequences with '?'.
void DecodeUtf8(std::string_view text, std::vector<uint32_t>& out);
