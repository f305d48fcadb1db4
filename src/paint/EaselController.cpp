/*
 * Switches the easel's sprites and masks between three looks, called in turn: painting, the curl
 * effect and the finished picture. SetupForPaint assigns sprites, masks and sorting, and the later
 * two mostly toggle and re-sort what it prepared. Each scene reference may be empty and is then
 * skipped.
 */
#include "paint/EaselController.h"

#include "game/Constants.h"
#include "platform/engine/Rendering.h"
#include "platform/engine/Tween.h"

namespace {

void SetUp(SpriteRenderer* r, bool active, const std::shared_ptr<Sprite>& sprite, eSpriteMaskInteraction interaction,
           const char* layer, int order)
{
    if (!r)
        return;
    r->gameObject()->SetActive(active);
    r->sprite = sprite;
    r->maskInteraction = interaction;
    r->sortingLayer = layer;
    r->sortingOrder = order;
}

void SetActive(const Ref<SpriteRenderer>& r, bool active)
{
    if (SpriteRenderer* renderer = r.Get())
        renderer->gameObject()->SetActive(active);
}

} // namespace

void EaselController::SetupForPaint(Rgba color, std::shared_ptr<Sprite> canvas, std::shared_ptr<Sprite> hole)
{
    m_color = color;
    m_spriteHole = hole;
    m_spriteCanvas = canvas;
    gameObject()->SetActive(true);
    // Without a silhouette the whole canvas is the hole: the paint stays on it all the same.
    if (SpriteMask* m = mask.Get()) {
        m->gameObject()->SetActive(true);
        m->sprite = hole ? hole : canvas;
    }
    if (SpriteRenderer* r = spriteOverlayHole.Get())
        r->color = color;
    // Without a silhouette there is no stencil: the paint goes straight onto a plain canvas.
    const bool stencil = hole != nullptr;
    // The coloured silhouette is prepared but kept hidden; SetupForCurlEffect and CompletePainting
    // switch it on.
    SetUp(spriteOverlayHole.Get(), false, hole, eSpriteMaskInteraction::None, Constants::SORTING_LAYER_PAINT_OVERLAY,
          10);
    SetUp(spriteOverlaySprite.Get(), stencil, canvas, eSpriteMaskInteraction::VisibleOutsideMask,
          Constants::SORTING_LAYER_PAINT_OVERLAY, 5);
    SetUp(spriteOutHole.Get(), stencil, hole, eSpriteMaskInteraction::None, Constants::SORTING_LAYER_PAINT_BACKGROUND,
          10);
    // The plain canvas shows only when there is no silhouette. With one, it stays inactive and the
    // overlay and the silhouette take its place.
    SetUp(spriteOutSprite.Get(), !stencil, canvas,
          stencil ? eSpriteMaskInteraction::VisibleOutsideMask : eSpriteMaskInteraction::None,
          Constants::SORTING_LAYER_PAINT_BACKGROUND, 5);
    if (SpriteRenderer* measure = spriteMeasure.Get()) {
        measure->gameObject()->SetActive(true);
        // The measured area is the silhouette, or the whole canvas when there is none.
        measure->sprite = stencil ? hole : canvas;
    }
    if (GameObject* shade = sheetShade.Get())
        shade->SetActive(true);
}

void EaselController::SetupForCurlEffect()
{
    if (SpriteRenderer* hole = spriteOverlayHole.Get()) {
        // Starts fully transparent and fades in over one second. Earlier tweens on the renderer
        // are killed first so they cannot work against the fade.
        hole->color = hole->color.WithAlpha(0.0f);
        hole->gameObject()->SetActive(true);
        Tweens::Kill(*hole);
        Tweens::Fade(*hole, 1.0f, 1.0f);
    }
    if (SpriteMask* m = mask.Get())
        m->gameObject()->SetActive(false);
    if (SpriteRenderer* r = spriteOverlaySprite.Get()) {
        // Both overlay sprites move to the curl layer together, and the silhouette at 10 stays
        // above the sheet at 0, as it was above it while painting.
        r->sortingLayer = Constants::SORTING_LAYER_CURLEFFECT_HOLE;
        r->sortingOrder = 0;
    }
    if (SpriteRenderer* r = spriteOverlayHole.Get()) {
        r->sortingLayer = Constants::SORTING_LAYER_CURLEFFECT_HOLE;
        r->sortingOrder = 10;
    }
    SetActive(spriteMeasure, false);
}

// Leaves only the coloured silhouette of the sprites handled here and drops the mask and the shade
// with the rest.
void EaselController::CompletePainting()
{
    SetActive(spriteOverlayHole, true);
    SetActive(spriteOverlaySprite, false);
    SetActive(spriteOutHole, false);
    SetActive(spriteOutSprite, false);
    SetActive(spriteMeasure, false);
    if (SpriteMask* m = mask.Get())
        m->gameObject()->SetActive(false);
    if (GameObject* shade = sheetShade.Get())
        shade->SetActive(false);
}
