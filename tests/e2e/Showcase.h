#pragma once
// A fixed scene that exercises every part of the renderer at known places: stacks of every number
// on board tiles, labels, a glow, the hand, a masked sprite, particles, an off-screen camera and a
// UI canvas. The renderer tests photograph it; developers look at it.
#include "platform/engine/Math.h"

class Scene;
struct RenderTexture;

struct ShowcaseProbe {
    RenderTexture* target = nullptr;
    int postRenderCalls = 0;
    int firstPixelRed = -1; // red channel of the target's first pixel as seen in OnPostRender
};

// Numbers 1..8192 stand on a 4 x 4 grid (x -1.5..1.5, z -1.5..1.5), one stack each, stack i of
// height i % 3 + 1; squares (2, 3) and (3, 3) hold nothing but a glow, and a red sprite seen through a
// small mask with a custom range (plus a green sprite outside that range, which must not show).
void BuildShowcase(Scene& scene, ShowcaseProbe& probe);
// World position of grid square (col, row) at height y.
Vec3 ShowcaseSquare(int col, int row, float y);
int ShowcaseNumber(int col, int row); // 0 for the two empty squares
int ShowcaseStackHeight(int col, int row);
