#pragma once
// A full-screen image behind everything a camera draws: its material (Unlit with "_Color" and
// "_MainTex", or Gradient with "_ColorA" at the bottom and "_ColorB" at the top) tinted by color,
// faded by opacity. Several backdrops stack in creation order (later ones on top).
#include "platform/engine/GameObject.h"
#include "platform/engine/Rendering.h"

#include <memory>

class Backdrop final : public Behaviour<Backdrop> {
public:
    std::shared_ptr<Material> material;
    Rgba color{1, 1, 1, 1};
    float opacity = 1.0f;
};
