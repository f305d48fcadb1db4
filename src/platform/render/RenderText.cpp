/*
 * Turns a string into glyph quads in a batch. The text is split into lines and measured in em, the
 * cap height is settled from the style, and then a pen walks each line and places its glyphs.
 * Layout stays in em until a corner is scaled and put through the model matrix. The caller must
 * already have begun a text run on the batch, as nothing here does. Lines break only at newlines;
 * nothing wraps to the box.
 */
#include "platform/render/RenderText.h"

#include "platform/render/FontAtlas.h"
#include "platform/render/QuadBatch.h"

#include <algorithm>
#include <vector>

namespace {
constexpr float LINE_SPACING = 1.2f; // in em

// A text's lines as code points, each with its width in em. Reused between calls: labels are drawn
// every frame.
struct Lines {
    std::vector<std::vector<uint32_t>> codepoints;
    std::vector<float> widths;
    size_t count = 0;
};

// Kerning counts only between neighbours, just as the pen moves in AppendText; the two must agree
// or centred and right-aligned lines drift.
float LineWidth(FontAtlas& font, const std::vector<uint32_t>& line)
{
    float w = 0;
    for (size_t i = 0; i < line.size(); ++i) {
        w += font.Glyph(line[i]).advance;
        if (i + 1 < line.size())
            w += font.Kerning(line[i], line[i + 1]);
    }
    return w;
}

void SplitAndMeasure(FontAtlas& font, std::string_view text, Lines& lines)
{
    static thread_local std::vector<uint32_t> all;
    DecodeUtf8(text, all);
    lines.count = 0;
    // Clears and reuses an old line where there is one, keeping its memory. The outer vector may
    // therefore hold more lines than count, and only the first count are current.
    auto next = [&]() -> std::vector<uint32_t>& {
        if (lines.codepoints.size() <= lines.count)
            lines.codepoints.emplace_back();
        lines.codepoints[lines.count].clear();
        return lines.codepoints[lines.count++];
    };
    // There is at least one line, even for empty text, and a trailing newline adds an empty one.
    std::vector<uint32_t>* line = &next();
    for (uint32_t cp : all) {
        if (cp == '\n')
            line = &next();
        else if (cp != '\r')
            line->push_back(cp);
    }
    lines.widths.resize(lines.count);
    for (size_t i = 0; i < lines.count; ++i)
        lines.widths[i] = LineWidth(font, lines.codepoints[i]);
}

// Cap height the style ends up with for these lines (auto-sizing fits them into the box).
float ResolveCapHeight(const FontAtlas& font, const Lines& lines, const TextStyle& style)
{
    if (!style.autoSize)
        return style.capHeight;
    float widest = 0;
    for (size_t i = 0; i < lines.count; ++i)
        widest = std::max(widest, lines.widths[i]);
    const float cap = font.CapHeight();
    float fit = style.maxCapHeight;
    // With caps of 0.7 em, a widest line of 5 em and a box 1 wide, the cap height may be at most 1
    // / 5 * 0.7 = 0.14.
    if (widest > 0)
        fit = std::min(fit, style.box.x / widest * cap);
    const float heightEm = (static_cast<float>(lines.count) - 1.0f) * LINE_SPACING + cap;
    if (heightEm > 0)
        fit = std::min(fit, style.box.y / heightEm * cap);
    // The minimum wins over the fit, so long text can still overflow its box.
    return std::clamp(fit, style.minCapHeight, style.maxCapHeight);
}

thread_local Lines t_lines;
} // namespace

void AppendText(FontAtlas& font, std::string_view text, const TextStyle& style, const Mat4& model, QuadBatch& batch)
{
    SplitAndMeasure(font, text, t_lines);
    const size_t count = t_lines.count;
    const float capHeight = ResolveCapHeight(font, t_lines, style);
    // The size of one em in local units: a cap height of 0.4 with caps of 0.7 em gives about 0.57.
    const float em = capHeight / font.CapHeight();
    const float cap = font.CapHeight();
    // The block of lines is centred on the origin, measured from the top line's caps to the last baseline.
    const float blockEm = (static_cast<float>(count) - 1.0f) * LINE_SPACING + cap;
    // Two lines with caps of 0.7 em make a block of 1.9 em: the baselines fall at 0.25 and -0.95,
    // and the top line's caps reach 0.95.
    float baseline = blockEm * 0.5f - cap;
    if (style.verticalAlignment != 0) {
        // Half the spare height moves the block from the centre to the box's edge. A block taller
        // than the box has no slack and stays centred.
        const float slack = std::max(0.0f, style.box.y / em - blockEm) * 0.5f;
        baseline += style.verticalAlignment > 0 ? slack : -slack;
    }
    for (size_t li = 0; li < count; ++li, baseline -= LINE_SPACING) {
        const auto& line = t_lines.codepoints[li];
        const float width = t_lines.widths[li];
        float pen = -width * 0.5f;
        if (style.alignment == eTextAlignment::Left)
            pen = -style.box.x * 0.5f / em;
        else if (style.alignment == eTextAlignment::Right)
            pen = style.box.x * 0.5f / em - width;
        // Keeps a line in one draw call where it fits; empty glyphs are counted too, so this may
        // ask for more than is used.
        batch.Reserve(line.size());
        for (size_t i = 0; i < line.size(); ++i) {
            const FontGlyph& g = font.Glyph(line[i]);
            // An empty glyph draws nothing but still moves the pen below.
            if (!g.empty) {
                auto P = [&](float x, float y) {
                    return Vec3(model * Vec4((pen + x) * em, (baseline + y) * em, 0, 1));
                };
                batch.PushQuad(P(g.x0, g.y0), P(g.x1, g.y0), P(g.x1, g.y1), P(g.x0, g.y1), {g.u0, g.v0}, {g.u1, g.v1},
                               style.color);
            }
            pen += g.advance;
            if (i + 1 < line.size())
                pen += font.Kerning(line[i], line[i + 1]);
        }
    }
}
