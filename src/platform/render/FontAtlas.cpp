/*
 * Turns characters into signed-distance bitmaps the first time they are asked for, packs them in
 * rows ("shelves") into one square texture, and remembers each glyph's quad and texture
 * coordinates. Load has to succeed first, since every lookup reads the font it opened. Glyph makes
 * no GL call: it queues the bitmap, and the next Bind creates the texture if needed and sends the
 * queue. Text must therefore look up its glyphs before the Bind it is drawn with. DecodeUtf8
 * stands apart and turns a string into the code points that Glyph and Kerning take.
 */
#include "platform/render/FontAtlas.h"

#include "platform/engine/FileBytes.h"

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

#include <algorithm>
#include <cstring>
#include <optional>

namespace {
constexpr int ATLAS_SIZE = 1024;
constexpr float GLYPH_PIXELS = 56.0f; // em height in atlas texels
constexpr int PADDING = 7;            // distance spread in texels
constexpr unsigned char ON_EDGE = 128;
// Distance values drop by 128 / 7, about 18.3, per texel, so they run from 128 on the outline to 0
// at the outer rim of the padding.
constexpr float DIST_SCALE = 128.0f / PADDING;
// Quads keep only this much of the spread around the outline: the edge fades out within about a
// texel, and every texel of empty margin is rasterised and blended for nothing.
constexpr int QUAD_MARGIN = 2;
// 7 - 2 = 5 texels are trimmed from each side of a glyph's bitmap when its quad is made.
constexpr int QUAD_INSET = PADDING - QUAD_MARGIN;
} // namespace

struct FontAtlas::Impl {
    // stb_truetype keeps a pointer into these bytes rather than a copy, so they must stay
    // unchanged for as long as info is used.
    std::vector<unsigned char> file;
    stbtt_fontinfo info{};
    float scale = 1.0f;
    // Glyphs placed since the last bind, rows already bottom to top. Only these go to the texture:
    // the driver holds the atlas, so there is no second copy of it here.
    struct PendingGlyph {
        // x and y are the bitmap's lower left corner in the texture, counted from the bottom as GL
        // does.
        int x, y, width, height;
        std::vector<unsigned char> rows;
    };
    std::vector<PendingGlyph> pending;
    // The next free spot, with shelfY counted down from the top of the atlas. Starting at 1 and
    // stepping by size + 1 keeps a clear texel between neighbours, so linear filtering does not
    // mix them.
    int shelfX = 1, shelfY = 1, shelfHeight = 0;
    GLuint texture = 0;
};

FontAtlas::FontAtlas() : m(std::make_unique<Impl>()) {}

FontAtlas::~FontAtlas()
{
    if (m->texture)
        glDeleteTextures(1, &m->texture);
}

bool FontAtlas::Load(const std::string& path, std::string& error)
{
    const std::optional<std::string> bytes = FileBytes::Read(path);
    if (!bytes) {
        error = "cannot read font file " + path;
        return false;
    }
    m->file.assign(bytes->begin(), bytes->end());
    // The empty check comes first because finding the font offset already reads from the data.
    if (m->file.empty() || !stbtt_InitFont(&m->info, m->file.data(), stbtt_GetFontOffsetForIndex(m->file.data(), 0))) {
        error = "not a usable TrueType font: " + path;
        return false;
    }
    // This scale makes ascent to descent 56 texels high, and that height is the "em" of all
    // measures here. If it spans 2400 font units, toEm is 1 / 2400, and an H 1680 units tall gives
    // a cap height of 0.7.
    m->scale = stbtt_ScaleForPixelHeight(&m->info, GLYPH_PIXELS);
    const float toEm = m->scale / GLYPH_PIXELS;
    int x0, y0, x1, y1;
    if (stbtt_GetCodepointBox(&m->info, 'H', &x0, &y0, &x1, &y1))
        m_capHeight = (y1 - y0) * toEm;
    return true;
}

// The returned reference survives later lookups, because an unordered_map does not move its
// elements when it grows. A glyph without a bitmap, such as a space, or one the atlas has no room
// for, is remembered as empty but keeps its advance, so the pen still moves on.
const FontGlyph& FontAtlas::Glyph(uint32_t codepoint)
{
    auto it = m_glyphs.find(codepoint);
    if (it != m_glyphs.end())
        return it->second;
    FontGlyph g;
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&m->info, static_cast<int>(codepoint), &advance, &bearing);
    g.advance = advance * m->scale / GLYPH_PIXELS;
    int w = 0, h = 0, xoff = 0, yoff = 0;
    unsigned char* sdf = stbtt_GetCodepointSDF(&m->info, m->scale, static_cast<int>(codepoint), PADDING, ON_EDGE,
                                               DIST_SCALE, &w, &h, &xoff, &yoff);
    if (sdf && w > 0 && h > 0) {
        // A glyph that would cross the right edge starts a new shelf below the tallest glyph of
        // the current one: at shelfX 990 a width of 40 needs 1031 of 1024 texels.
        if (m->shelfX + w + 1 > ATLAS_SIZE) {
            m->shelfX = 1;
            m->shelfY += m->shelfHeight + 1;
            m->shelfHeight = 0;
        }
        if (m->shelfY + h + 1 <= ATLAS_SIZE) {
            // Atlas rows run bottom to top like every texture; glyph bitmaps come top row first.
            Impl::PendingGlyph upload{m->shelfX, ATLAS_SIZE - m->shelfY - h, w, h, {}};
            upload.rows.resize(static_cast<size_t>(w) * h);
            for (int row = 0; row < h; ++row)
                std::memcpy(&upload.rows[static_cast<size_t>(h - 1 - row) * w], sdf + row * w, static_cast<size_t>(w));
            m->pending.push_back(std::move(upload));
            const float inv = 1.0f / ATLAS_SIZE;
            // The inset stops at half the smaller side, so a tiny bitmap cannot give a quad turned
            // inside out.
            const int k = std::min(QUAD_INSET, std::min(w, h) / 2);
            // With shelfY 1, h 50 and k 5, v1 is 1018 / 1024 and v0 is 978 / 1024, the 40 rows
            // left after trimming. Texture and quad coordinates must use the same k, or the glyph
            // would be stretched.
            g.u0 = (m->shelfX + k) * inv;
            g.u1 = (m->shelfX + w - k) * inv;
            g.v1 = (ATLAS_SIZE - m->shelfY - k) * inv;     // top of the glyph
            g.v0 = (ATLAS_SIZE - m->shelfY - h + k) * inv; // bottom
            g.x0 = (xoff + k) / GLYPH_PIXELS;
            g.x1 = (xoff + w - k) / GLYPH_PIXELS;
            // The bitmap offsets count downwards from the baseline, while the quad counts upwards,
            // hence the minus signs. For yoff -47, h 54 and k 5, y1 is 42 / 56 = 0.75 and y0 is -2
            // / 56.
            g.y1 = -(yoff + k) / GLYPH_PIXELS;
            g.y0 = -(yoff + h - k) / GLYPH_PIXELS;
            g.empty = false;
            m->shelfX += w + 1;
            m->shelfHeight = std::max(m->shelfHeight, h);
        }
    }
    if (sdf)
        stbtt_FreeSDF(sdf, nullptr);
    return m_glyphs.emplace(codepoint, g).first->second;
}

float FontAtlas::Kerning(uint32_t a, uint32_t b) const
{
    // The first character fills the high half, so "AV" and "VA" are separate entries.
    const uint64_t key = (static_cast<uint64_t>(a) << 32) | b;
    auto it = m_kerning.find(key);
    if (it != m_kerning.end())
        return it->second;
    const float k =
        stbtt_GetCodepointKernAdvance(&m->info, static_cast<int>(a), static_cast<int>(b)) * m->scale / GLYPH_PIXELS;
    m_kerning.emplace(key, k);
    return k;
}

void FontAtlas::Bind(GLenum unit)
{
    glActiveTexture(unit);
    if (!m->texture) {
        glGenTextures(1, &m->texture);
        glBindTexture(GL_TEXTURE_2D, m->texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // Cleared once, so filtering at a glyph's border never meets undefined texels.
        const std::vector<unsigned char> empty(static_cast<size_t>(ATLAS_SIZE) * ATLAS_SIZE, 0);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, ATLAS_SIZE, ATLAS_SIZE, 0, GL_RED, GL_UNSIGNED_BYTE, empty.data());
    } else {
        glBindTexture(GL_TEXTURE_2D, m->texture);
    }
    if (!m->pending.empty()) {
        // Rows are packed without gaps; GL's default alignment of 4 would skew each glyph whose
        // width is not a multiple of four.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        for (const Impl::PendingGlyph& g : m->pending)
            glTexSubImage2D(GL_TEXTURE_2D, 0, g.x, g.y, g.width, g.height, GL_RED, GL_UNSIGNED_BYTE, g.rows.data());
        m->pending.clear();
    }
}

void DecodeUtf8(std::string_view text, std::vector<uint32_t>& out)
{
    out.clear();
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // The lead byte's top bits give the number of bytes to follow: 110 one, 1110 two, 11110
        // three. A stray continuation byte or any other pattern gives -1.
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        if (extra < 0) {
            out.push_back('?');
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload: 0x1f, 0x0f or 0x07 for one to three extra bytes.
        // For E2 82 AC, cp goes 2, 130, 8364, the euro sign.
        uint32_t cp = extra == 0 ? c : c & (0x3f >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            if (i + k >= text.size() || (static_cast<unsigned char>(text[i + k]) & 0xc0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3f);
        }
        if (!ok) {
            out.push_back('?');
            // Only the lead byte is skipped, so a valid character right after a broken one is
            // kept: C3 41 gives '?' and 'A'.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
}
