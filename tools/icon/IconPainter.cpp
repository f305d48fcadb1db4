#include "IconPainter.h"

#include "content/Art.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace {

// A piece seen from above at a steep angle: its square face squashes to a wide rounded band and
// its thickness shows below it. Sizes are fractions of the icon.
constexpr float PIECE_WIDTH = 0.74f;
constexpr float FACE_HEIGHT = 0.34f;
constexpr float THICKNESS = 0.105f;
constexpr float CORNER_X = 0.15f;
constexpr float CORNER_Y = CORNER_X * FACE_HEIGHT / PIECE_WIDTH;
// The seam between two pieces, so a stack reads as separate pieces at 48 px.
constexpr float GAP = 0.018f;
constexpr int SUPERSAMPLE = 4;

} // namespace

IconPainter::IconPainter()
{
    const float stackHeight = FACE_HEIGHT + 3 * THICKNESS + 2 * GAP;
    const float top = (1.0f - stackHeight) * 0.5f - 0.02f;

    Shape shadow;
    shadow.w = PIECE_WIDTH * 1.02f;
    shadow.h = 0.12f;
    shadow.x = 0.5f - shadow.w * 0.5f;
    shadow.y = top + stackHeight - shadow.h * 0.5f + 0.02f;
    shadow.rx = shadow.w * 0.5f;
    shadow.ry = shadow.h * 0.5f;
    shadow.top = shadow.bottom = {0.18f, 0.19f, 0.28f};
    shadow.opacity = 0.22f;
    m_shapes.push_back(shadow);

    // Bottom first; each piece sits one thickness (and a seam) above the last, nudged sideways
    // as if it had just tumbled on.
    AddPiece(4, 0.5f + 0.02f, top + 2 * (THICKNESS + GAP));
    AddPiece(2, 0.5f - 0.025f, top + THICKNESS + GAP);
    AddPiece(1, 0.5f + 0.01f, top);
}

void IconPainter::AddPiece(int number, float centreX, float top)
{
    const Rgba c = Art::NumberColor(number);
    const Colour colour{c.r, c.g, c.b};

    Shape side;
    side.x = centreX - PIECE_WIDTH * 0.5f;
    side.y = top;
    side.w = PIECE_WIDTH;
    side.h = FACE_HEIGHT + THICKNESS;
    side.rx = CORNER_X;
    side.ry = CORNER_Y;
    // The sides are in shade: deeper and a little richer than the face, not just greyer.
    const Colour deep{std::pow(colour.r, 1.6f), std::pow(colour.g, 1.6f), std::pow(colour.b, 1.6f)};
    side.top = Scaled(deep, 0.88f);
    side.bottom = Scaled(deep, 0.70f);
    m_shapes.push_back(side);

    Shape face = side;
    face.h = FACE_HEIGHT;
    // Light from above: the far edge of the face is brighter than the near one.
    face.top = Scaled(colour, 1.12f);
    face.bottom = Scaled(colour, 0.96f);
    m_shapes.push_back(face);
}

IconPainter::Colour IconPainter::Scaled(Colour c, float k)
{
    if (k <= 1.0f)
        return {c.r * k, c.g * k, c.b * k};
    // Brightening moves toward white so a light colour does not clip to a flat patch.
    const float t = k - 1.0f;
    return {c.r + (1 - c.r) * t, c.g + (1 - c.g) * t, c.b + (1 - c.b) * t};
}

bool IconPainter::Shape::Contains(float px, float py) const
{
    const float dx = std::fabs(px - (x + w * 0.5f)), dy = std::fabs(py - (y + h * 0.5f));
    if (dx > w * 0.5f || dy > h * 0.5f)
        return false;
    const float cx = std::max(dx - (w * 0.5f - rx), 0.0f) / rx;
    const float cy = std::max(dy - (h * 0.5f - ry), 0.0f) / ry;
    return cx * cx + cy * cy <= 1.0f;
}

std::vector<uint8_t> IconPainter::Paint(int size) const
{
    std::vector<uint8_t> pixels(static_cast<size_t>(size) * size * 4);
    const float step = 1.0f / (static_cast<float>(size) * SUPERSAMPLE);
    for (int py = 0; py < size; ++py)
        for (int px = 0; px < size; ++px) {
            // Premultiplied sums over the sub-samples, each composited back to front.
            float r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < SUPERSAMPLE; ++sy)
                for (int sx = 0; sx < SUPERSAMPLE; ++sx) {
                    const float ux = (static_cast<float>(px * SUPERSAMPLE + sx) + 0.5f) * step;
                    const float uy = (static_cast<float>(py * SUPERSAMPLE + sy) + 0.5f) * step;
                    float cr = 0, cg = 0, cb = 0, ca = 0;
                    for (const Shape& s : m_shapes) {
                        if (!s.Contains(ux, uy))
                            continue;
                        const float t = std::clamp((uy - s.y) / s.h, 0.0f, 1.0f);
                        const float sr = s.top.r + (s.bottom.r - s.top.r) * t;
                        const float sg = s.top.g + (s.bottom.g - s.top.g) * t;
                        const float sb = s.top.b + (s.bottom.b - s.top.b) * t;
                        cr = sr * s.opacity + cr * (1 - s.opacity);
                        cg = sg * s.opacity + cg * (1 - s.opacity);
                        cb = sb * s.opacity + cb * (1 - s.opacity);
                        ca = s.opacity + ca * (1 - s.opacity);
                    }
                    r += cr;
                    g += cg;
                    b += cb;
                    a += ca;
                }
            const float n = SUPERSAMPLE * SUPERSAMPLE;
            uint8_t* out = &pixels[(static_cast<size_t>(py) * size + px) * 4];
            const float alpha = a / n;
            auto channel = [&](float premultiplied) {
                const float v = alpha > 0 ? premultiplied / n / alpha : 0.0f;
                return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
            };
            out[0] = channel(r);
            out[1] = channel(g);
            out[2] = channel(b);
            out[3] = static_cast<uint8_t>(std::clamp(alpha, 0.0f, 1.0f) * 255.0f + 0.5f);
        }
    return pixels;
}

std::string IconPainter::Hex(Colour c)
{
    auto byte = [](float v) { return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", byte(c.r), byte(c.g), byte(c.b));
    return text;
}

std::string IconPainter::Svg() const
{
    // Drawn on a 512 unit canvas so the numbers stay short.
    constexpr double UNITS = 512.0;
    auto num = [](float v) {
        char text[32];
        std::snprintf(text, sizeof text, "%.2f", static_cast<double>(v) * UNITS);
        return std::string(text);
    };
    std::ostringstream defs, body;
    for (size_t i = 0; i < m_shapes.size(); ++i) {
        const Shape& s = m_shapes[i];
        std::string id = "g";
        id += std::to_string(i);
        defs << "    <linearGradient id=\"" << id << "\" gradientUnits=\"userSpaceOnUse\" x1=\"0\" y1=\"" << num(s.y)
             << "\" x2=\"0\" y2=\"" << num(s.y + s.h) << "\">\n"
             << "      <stop offset=\"0\" stop-color=\"" << Hex(s.top) << "\"/>\n"
             << "      <stop offset=\"1\" stop-color=\"" << Hex(s.bottom) << "\"/>\n"
             << "    </linearGradient>\n";
        body << "  <rect x=\"" << num(s.x) << "\" y=\"" << num(s.y) << "\" width=\"" << num(s.w) << "\" height=\""
             << num(s.h) << "\" rx=\"" << num(s.rx) << "\" ry=\"" << num(s.ry) << "\" fill=\"url(#" << id << ")\"";
        if (s.opacity < 1) {
            char opacity[16];
            std::snprintf(opacity, sizeof opacity, "%.2f", static_cast<double>(s.opacity));
            body << " fill-opacity=\"" << opacity << "\"";
        }
        body << "/>\n";
    }
    std::ostringstream svg;
    svg << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"512\" height=\"512\" viewBox=\"0 0 512 512\">\n"
        << "  <defs>\n"
        << defs.str() << "  </defs>\n"
        << body.str() << "</svg>\n";
    return svg.str();
}
