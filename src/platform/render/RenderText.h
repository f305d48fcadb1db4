#pragma once
// Lays text out in a plane: glyph quads in the local x-y plane (text up = +y, read from the -z
// side), sized by cap height, aligned in a box and centred vertically on the origin.
#include "platform/engine/Math.h"
#include "platform/engine/Rendering.h"

#include <string_view>

class FontAtlas;
class QuadBatch;

struct TextStyle {
    float capHeight = 0.4f;
    bool autoSize = false;
    float minCapHeight = 0.1f, maxCapHeight = 1.0f;
    Vec2 box{1.0f, 0.5f};
    eTextAlignment alignment = eTextAlignment::Center;
    Vec4 color{1.0f};
    int verticalAlignment = 0; // 0 centred on the origin, 1 top of the box, -1 bottom of the box
};

void AppendText(FontAtlas& font, std::string_view text, const TextStyle& style, const Mat4& model, QuadBatch& batch);
