#pragma once
// The application icon: three of the game's rounded pieces stacked a little askew, in the colours
// of the numbers 1, 2 and 4, with a soft shadow on a transparent ground. One list of shapes gives
// both the pixels at any size and the SVG, so the fixed-size and the scalable icons match.
#include <cstdint>
#include <string>
#include <vector>

class IconPainter {
public:
    IconPainter();

    // size x size RGBA pixels, straight alpha, top row first.
    std::vector<uint8_t> Paint(int size) const;
    std::string Svg() const;

private:
    struct Colour {
        float r = 0, g = 0, b = 0;
    };
    // A rectangle with elliptical corners (an ellipse when the radii are half the sides), in
    // icon units 0..1 with y down, filled with a top-to-bottom gradient.
    struct Shape {
        float x = 0, y = 0, w = 0, h = 0, rx = 0, ry = 0;
        Colour top, bottom;
        float opacity = 1;
        bool Contains(float px, float py) const;
    };

    void AddPiece(int number, float centreX, float top);
    static Colour Scaled(Colour c, float k);
    static std::string Hex(Colour c);

    std::vector<Shape> m_shapes; // back to front
};
