/*
 * Cross-fades two backdrop images by tweening their opacities in opposite directions. Awake picks
 * up the plain image's colour, OnEnable gives the dark image its own material and shows the plain
 * side, and SetBackGroundColor recolours that material and brings the dark side in.
 */
#include "scene/BackGroundController.h"

#include "platform/engine/Backdrop.h"
#include "platform/engine/Rendering.h"
#include "platform/engine/Tween.h"

void BackGroundController::Awake()
{
    m_idPropertyColorA = "_ColorA";
    m_idPropertyColorB = "_ColorB";
    if (Backdrop* white = imgWhite.Get())
        m_whiteColor = white->color;
}

void BackGroundController::OnEnable()
{
    if (bgMaterialPrefab) {
        // A copy, so that SetBackGroundColor writes its colours here and the prefab keeps its own.
        m_mat = std::make_shared<Material>(*bgMaterialPrefab);
        if (Backdrop* dark = imgDark.Get())
            dark->material = m_mat;
    }
    SetBackGroundWhite();
}

void BackGroundController::OnDestroy()
{
    m_mat.reset();
    Singleton<BackGroundController>::OnDestroy();
}

// Fades from the current opacity, so a fade interrupted at 0.4 goes on from 0.4 without a jump.
// The earlier tween is killed first, or both would write the same opacity.
void BackGroundController::FadeTo(Backdrop& image, float opacity, float duration, eEase ease)
{
    // Float tweens are keyed by their owner, here the image itself.
    Tweens::Kill(static_cast<const void*>(static_cast<const Object*>(&image)));
    Ref<Backdrop> ref(&image);
    Tweens::Float(image, image.opacity, opacity, duration, [ref](float v) {
        if (Backdrop* b = ref.Get())
            b->opacity = v;
    }).SetEase(ease);
}

void BackGroundController::SetBackGroundWhite()
{
    if (Backdrop* white = imgWhite.Get())
        FadeTo(*white, 1.0f, m_duration, eEase::OutQuad);
    if (Backdrop* dark = imgDark.Get())
        FadeTo(*dark, 0.0f, m_duration, eEase::OutQuad);
}

void BackGroundController::SetBackGroundColor(float duration, Rgba secondColor)
{
    if (Backdrop* white = imgWhite.Get())
        FadeTo(*white, 0.0f, duration, eEase::OutQuad);
    Backdrop* dark = imgDark.Get();
    if (!dark)
        return;
    Tweens::Kill(static_cast<const void*>(static_cast<const Object*>(dark)));
    if (Material* m = dark->material.get()) {
        m->SetColor(m_idPropertyColorA, secondColor);
        m->SetColor(m_idPropertyColorB, m_whiteColor);
    }
    FadeTo(*dark, 1.0f, duration, eEase::InCubic);
}
