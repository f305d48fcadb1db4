#include "paint/PaintLayer.h"

#include "game/Constants.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Physics.h"
#include "platform/engine/Rendering.h"
#include "platform/engine/Scene.h"

void PaintLayer::Begin(Rgba color, eSpriteMaskInteraction maskInteraction)
{
    Clear();
    if (SpriteRenderer* l = layer.Get()) {
        // The texture says where the paint lies, the paint's own alpha included; the tint gives
        // it the paint colour.
        l->color = color.WithAlpha(1.0f);
        l->maskInteraction = maskInteraction;
        l->sortingLayer = Constants::SORTING_LAYER_PAINT_SPLATS;
        l->sortingOrder = -1; // under the splats still growing
        l->SetEnabled(true);
    }
}

void PaintLayer::Add(SpriteRenderer& splat)
{
    // White on a white, clear background keeps the texture's colour exact: only its alpha varies.
    splat.gameObject()->SetLayer(Layers::NameToLayer(Constants::LAYER_PAINT_BAKE));
    splat.color = Rgba(1.0f, 1.0f, 1.0f, splat.color.a);
    splat.maskInteraction = eSpriteMaskInteraction::None;
    m_pending.push_back({Ref<SpriteRenderer>(&splat), Time::frameCount()});
    // Handed over after this layer's own late pass, it still goes in this frame.
    if (Camera* cam = bakeCamera.Get())
        cam->SetEnabled(true);
}

void PaintLayer::SetupForCurl(eSpriteMaskInteraction maskInteraction, const std::string& sortingLayer)
{
    if (SpriteRenderer* l = layer.Get()) {
        l->maskInteraction = maskInteraction;
        l->sortingLayer = sortingLayer;
    }
}

void PaintLayer::Clear()
{
    m_pending.clear();
    m_baked = 0;
    m_wipe = true;
    if (SpriteRenderer* l = layer.Get())
        l->SetEnabled(false);
}

void PaintLayer::LateUpdate()
{
    const int frame = Time::frameCount();
    // Splats handed over in an earlier frame were drawn into the texture then.
    std::erase_if(m_pending, [&](const Pending& p) {
        if (p.frame >= frame)
            return false;
        if (SpriteRenderer* splat = p.splat.Get()) {
            splat->SetEnabled(false);
            ++m_baked;
        }
        return true;
    });
    Camera* cam = bakeCamera.Get();
    if (!cam)
        return;
    // One drawing with a clear wipes the texture; every other one draws over it, keeping even
    // depth and stencil, which only the wipe touches: nothing here writes them. A frame with
    // nothing to add draws nothing at all.
    if (m_wipe) {
        m_wipe = false;
        m_wipeFrame = frame;
    }
    const bool wipe = frame == m_wipeFrame;
    cam->clearColor = wipe;
    cam->clearDepth = wipe;
    cam->SetEnabled(wipe || !m_pending.empty());
}
