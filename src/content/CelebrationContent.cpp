/*
 * Assembles the backdrop and the celebration object by object and hands the finished parts to
 * their controllers through public fields. Both builders follow one pattern: create a root, switch
 * it off, add and wire the components, then switch it on, so that the controller wakes with its
 * fields filled. The curve template takes another route: it is registered under a resource path
 * first, and BuildCelebration looks it up by that path later. All bursts of sparks come from one
 * recipe, which callers adjust through the returned effect.
 */
#include "content/CelebrationContent.h"

#include "content/Art.h"
#include "content/PaintArt.h"
#include "platform/engine/Backdrop.h"
#include "platform/engine/ParticleEffect.h"
#include "platform/engine/Rendering.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Spline.h"
#include "platform/engine/Tween.h"
#include "scene/BackGroundController.h"
#include "scene/FinalAnimationController.h"

namespace {

constexpr const char* PREFAB_CURVE = "fx/curve";
// Drawn over the board and its pieces' shades, under nothing else of the celebration.
constexpr int ORDER_BLACK_HOLE = 40;
// The black hole's parts take orders 40 to 43, the splash being the last, so 50 keeps the
// fireworks above them. A new part of the hole has to stay below this number.
constexpr int ORDER_FIREWORK = 50;

// The template carries a bare Spline without setting any points on it. It is created in the scene
// passed in, which is the asset scene, so it never becomes part of the scene being played.
GameObject* MakeCurveTemplate(Scene& assets)
{
    GameObject* curve = assets.CreateObject("curve");
    curve->AddComponent<Spline>();
    return curve;
}

// Makes a one-shot burst with the celebration's common look. The count is both the burst size and
// the particle limit, so a burst of 30 has room for exactly its 30 sparks. Fields may still be
// changed on the returned effect, as the splash and the glitter do.
ParticleEffect* AddSparks(Scene& scene, const char* name, Transform* parent, Rgba start, Rgba end, int count)
{
    GameObject* go = scene.CreateObject(name, parent);
    auto* fx = go->AddComponent<ParticleEffect>();
    fx->texture = PaintArt::SparkTexture();
    fx->looping = false;
    fx->burstCount = count;
    fx->maxParticles = count;
    fx->shapeRadius = 0.1f;
    fx->spreadAngle = 180.0f;
    // Seen from the celebration's distance: big, fast and long-lived enough to fill the sky.
    fx->startLifetimeMin = 0.8f;
    fx->startLifetimeMax = 1.3f;
    fx->startSpeedMin = 3.5f;
    fx->startSpeedMax = 6.5f;
    fx->startSizeMin = 0.35f;
    fx->startSizeMax = 0.6f;
    fx->endSizeFactor = 0.3f;
    fx->gravity = 3.5f;
    fx->drag = 1.6f;
    fx->spinMax = 180.0f;
    fx->startColor = start;
    // Every caller passes an end colour with zero alpha, so the sparks fade out instead of
    // vanishing at full strength.
    fx->endColor = end;
    fx->sortingOrder = ORDER_FIREWORK;
    return fx;
}

// Stacks glow, swirl, core and splash under one tilted transform, so they share the disc's plane
// and only the sorting order decides what covers what. It stores the splash in the controller
// itself, while the returned hole is left for the caller to store.
GameObject* BuildBlackHole(Scene& scene, Transform& parent, FinalAnimationController& animation)
{
    GameObject* hole = scene.CreateObject("black_hole", &parent);
    // A disc lying back toward the camera: it reads as a hole in the ground, not a coin on edge.
    hole->transform().SetEulerAngles({60.0f, 0.0f, 0.0f});
    Transform* t = &hole->transform();

    GameObject* glow = scene.CreateObject("glow", t);
    auto* glowSprite = glow->AddComponent<SpriteRenderer>();
    glowSprite->sprite = PaintArt::BlackHoleGlowSprite();
    glowSprite->sortingOrder = ORDER_BLACK_HOLE;
    // An endless pulse: 0.7 s up to 1.1 and 0.7 s back, so a full cycle lasts 1.4 s, the same as
    // one turn of the swirl.
    Tweens::Scale(glow->transform(), 1.1f, 0.7f).SetEase(eEase::InOutCubic).SetLoops(-1, eLoopType::Yoyo);

    GameObject* swirl = scene.CreateObject("swirl", t);
    auto* swirlSprite = swirl->AddComponent<SpriteRenderer>();
    swirlSprite->sprite = PaintArt::BlackHoleSwirlSprite();
    swirlSprite->sortingOrder = ORDER_BLACK_HOLE + 1;
    // A full turn ends in the pose it began in, so the restart shows no jump. The linear ease
    // matters too: any other would make the speed change on every lap.
    Tweens::LocalRotateEuler(swirl->transform(), {0.0f, 0.0f, -360.0f}, 1.4f)
        .SetEase(eEase::Linear)
        .SetLoops(-1, eLoopType::Restart);

    GameObject* core = scene.CreateObject("core", t);
    auto* coreSprite = core->AddComponent<SpriteRenderer>();
    coreSprite->sprite = PaintArt::BlackHoleCoreSprite();
    coreSprite->sortingOrder = ORDER_BLACK_HOLE + 2;

    ParticleEffect* splash =
        AddSparks(scene, "splash", t, Rgba(0.85f, 0.7f, 1.0f, 1.0f), Rgba(0.4f, 0.5f, 1.0f, 0.0f), 26);
    // The splash must not go off when the root is switched on; it waits for whoever holds
    // blackHoleSplash to play it.
    splash->playOnAwake = false;
    splash->direction = {0.0f, 0.0f, -1.0f}; // out of the disc, toward the camera
    splash->spreadAngle = 60.0f;
    splash->startSpeedMin = 1.5f;
    splash->startSpeedMax = 3.2f;
    splash->startSizeMin = 0.2f;
    splash->startSizeMax = 0.4f;
    splash->startLifetimeMin = 0.4f;
    splash->startLifetimeMax = 0.7f;
    splash->gravity = 4.0f;
    splash->sortingOrder = ORDER_BLACK_HOLE + 3;
    animation.blackHoleSplash = splash;
    return hole;
}

// The gold burst is the parent of the other three, so the one returned effect stands for the whole
// firework of 30 + 22 + 22 + 18 = 92 sparks.
ParticleEffect* BuildFirework(Scene& scene, Transform& parent)
{
    // Gold at the heart, with pink, sky-blue and white bursts around it.
    ParticleEffect* gold =
        AddSparks(scene, "firework", &parent, Rgba(1.0f, 0.84f, 0.3f, 1.0f), Rgba(1.0f, 0.45f, 0.1f, 0.0f), 30);
    Transform* t = &gold->transform();
    AddSparks(scene, "pink", t, Rgba(1.0f, 0.45f, 0.72f, 1.0f), Rgba(0.9f, 0.2f, 0.6f, 0.0f), 22);
    AddSparks(scene, "blue", t, Rgba(0.45f, 0.8f, 1.0f, 1.0f), Rgba(0.2f, 0.45f, 1.0f, 0.0f), 22);
    ParticleEffect* white = AddSparks(scene, "glitter", t, Rgba(1, 1, 1, 1), Rgba(1.0f, 0.95f, 0.8f, 0.0f), 18);
    // Slower and smaller than the coloured sparks (at most 3.0 against at least 3.5), so the
    // glitter stays near the centre while the others fly outward.
    white->startSpeedMin = 1.2f;
    white->startSpeedMax = 3.0f;
    white->startSizeMin = 0.18f;
    white->startSizeMax = 0.3f;
    return gold;
}

} // namespace

// Has to run before BuildCelebration, which finds the curve only through its path.
void RegisterCelebrationResources()
{
    Resources::RegisterTemplate(PREFAB_CURVE, MakeCurveTemplate(Resources::AssetScene()));
}

void BuildBackdrop(Scene& scene)
{
    GameObject* backdrop = scene.CreateObject("backdrop");
    backdrop->SetActive(false);
    // The plain image carries the playing colour itself, so the gradient can fade into exactly it.
    auto* plain = backdrop->AddComponent<Backdrop>();
    // A copy, so that the white set below stays with this backdrop and the material Art hands out
    // keeps its own colour.
    auto material = std::make_shared<Material>(*Art::BackdropMaterial());
    material->SetColor("_Color", Rgba::White());
    plain->material = material;
    plain->color = Art::BackdropColor();
    auto* gradient = backdrop->AddComponent<Backdrop>();
    // Starts fully transparent, so only the plain colour shows at first. The gradient gets no
    // material here; the controller receives one as bgMaterialPrefab.
    gradient->opacity = 0.0f;
    auto* background = backdrop->AddComponent<BackGroundController>();
    background->imgWhite = plain;
    background->imgDark = gradient;
    background->bgMaterialPrefab = Art::BackdropGradientMaterial();
    backdrop->SetActive(true);
}

void BuildCelebration(Scene& scene)
{
    GameObject* root = scene.CreateObject("FinalAnimation");
    root->SetActive(false);
    // The controller comes before the parts because BuildBlackHole writes into it.
    auto* animation = root->AddComponent<FinalAnimationController>();
    animation->blackHole = BuildBlackHole(scene, root->transform(), *animation);
    animation->firework = BuildFirework(scene, root->transform());
    // If nothing is registered under the path, splinePrefab keeps its default and the rest of the
    // celebration is still built.
    if (GameObject* curve = Resources::LoadTemplate(PREFAB_CURVE))
        animation->splinePrefab = curve->GetComponent<Spline>();
    root->SetActive(true);
}
