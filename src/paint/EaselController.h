#pragma once
// The easel's sprites and mask through the three phases of a painting: a stencil over the paint
// while painting, the coloured silhouette fading in while the sheet peels, and at the end only
// the silhouette.
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"

#include <memory>

class SpriteMask;
class SpriteRenderer;
struct Sprite;

class EaselController final : public UniqueBehaviour<EaselController> {
public:
    Ref<SpriteMask> mask;                    // the silhouette-shaped hole in the stencil
    Ref<SpriteRenderer> spriteOverlayHole;   // the silhouette in the paint colour
    Ref<SpriteRenderer> spriteOverlaySprite; // the stencil: the canvas over the paint, with the hole
    Ref<SpriteRenderer> spriteOutHole;       // the silhouette drawn behind the paint
    Ref<SpriteRenderer> spriteOutSprite;     // the canvas behind the paint (a plain canvas only)
    // What the coverage camera counts: the silhouette, or the whole canvas when there is none,
    // in exact white on the layer only that camera sees.
    Ref<SpriteRenderer> spriteMeasure;
    // The sheet's soft shade on the unit: there while the sheet is, gone with it.
    Ref<GameObject> sheetShade;

    void SetupForPaint(Rgba color, std::shared_ptr<Sprite> canvas, std::shared_ptr<Sprite> hole);
    void SetupForCurlEffect();
    void CompletePainting();

    Rgba Color() const { return m_color; }

private:
    std::shared_ptr<Sprite> m_spriteHole;
    std::shared_ptr<Sprite> m_spriteCanvas;
    Rgba m_color = Rgba::White();
};
