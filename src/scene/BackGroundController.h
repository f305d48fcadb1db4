#pragma once
// The backdrop: the plain light image while playing, cross-faded to a gradient from the brand's
// colour into that same light colour after a win.
#include "game/Singleton.h"
#include "platform/engine/Ease.h"
#include "platform/engine/Math.h"

#include <memory>
#include <string>

class Backdrop;
class Material;

class BackGroundController final : public Singleton<BackGroundController> {
public:
    static constexpr float WHITE_FADE_TIME = 0.2f;

    std::shared_ptr<Material> bgMaterialPrefab; // the gradient material ("_ColorA", "_ColorB")
    Ref<Backdrop> imgDark;                      // the gradient image
    Ref<Backdrop> imgWhite;                     // the plain image

    void SetBackGroundColor(float duration, Rgba secondColor);
    void SetBackGroundWhite();

    Rgba WhiteColor() const { return m_whiteColor; }
    const std::shared_ptr<Material>& GradientMaterial() const { return m_mat; }

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    static void FadeTo(Backdrop& image, float opacity, float duration, eEase ease);

    float m_duration = WHITE_FADE_TIME;
    std::shared_ptr<Material> m_mat;
    std::string m_idPropertyColorA;
    std::string m_idPropertyColorB;
    Rgba m_whiteColor = Rgba::White();
};
