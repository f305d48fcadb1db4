#pragma once
// Keeps the paint cheap to draw however much of it there is. A splat that has grown to its size is
// drawn once, by a camera looking straight down at the canvas, into a texture that one sprite
// shows over the canvas in the paint colour; from then on the splat is not drawn by itself. The
// picture is the same as with every splat drawn every frame, for the player and for the coverage
// count alike.
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"

#include <string>
#include <vector>

class Camera;
class SpriteRenderer;
enum class eSpriteMaskInteraction;

class PaintLayer final : public UniqueBehaviour<PaintLayer> {
public:
    // Draws onto what it drew before; sees only the splats being laid down.
    Ref<Camera> bakeCamera;
    // Shows the camera's target, as large as the camera's view of the canvas.
    Ref<SpriteRenderer> layer;

    // A fresh painting in this colour, shown through the stencil as the splats are.
    void Begin(Rgba color, eSpriteMaskInteraction maskInteraction);
    // A splat that has finished growing goes into the texture in this frame's drawing.
    void Add(SpriteRenderer& splat);
    // Shown like the splats during the peel.
    void SetupForCurl(eSpriteMaskInteraction maskInteraction, const std::string& sortingLayer);
    // The splats are gone: so is their paint. The texture is wiped at the next drawing.
    void Clear();

    size_t Baked() const { return m_baked; }

    void LateUpdate() override;

private:
    struct Pending {
        Ref<SpriteRenderer> splat;
        int frame; // drawn into the texture at the end of this frame
    };
    std::vector<Pending> m_pending;
    size_t m_baked = 0;
    bool m_wipe = true;
    int m_wipeFrame = -1;
};
