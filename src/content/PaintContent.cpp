#include "content/PaintContent.h"

#include "content/Art.h"
#include "content/BrandArt.h"
#include "content/PaintArt.h"
#include "game/Constants.h"
#include "game/SoundController.h"
#include "paint/CurlController.h"
#include "paint/EaselController.h"
#include "paint/PaintBoardManager.h"
#include "paint/PaintCamera.h"
#include "paint/PaintController.h"
#include "paint/PaintLayer.h"
#include "paint/PaintSplatAnimation.h"
#include "paint/PaintTool.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Camera.h"
#include "platform/engine/ParticleEffect.h"
#include "platform/engine/Physics.h"
#include "platform/engine/Rendering.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Scene.h"
#include "scene/CameraController.h"

#include <cmath>

namespace {

constexpr const char* PREFAB_SPLAT = "paint/splat";
constexpr const char* PREFAB_STICKER = "paint/sticker";
constexpr const char* SOUND_PATH_SPRAY = "sounds/spray";
constexpr const char* SOUND_PATH_WHOOSH = "sounds/whoosh";

constexpr float HALF_CANVAS = PaintArt::CANVAS_SIZE * 0.5f;
// The peeling sheet measures this many of its own units across; the corner's rest point, reach
// and end point are set in them.
constexpr float SHEET_UNITS = 5.0f;
// The coverage camera looks down with the game camera from its painting pose, about 2 units above
// the canvas; this angle takes in the canvas with a small margin.
constexpr float COVERAGE_FIELD_OF_VIEW = 30.0f;
// The paint texture: a square of PAINT_VIEW world units over the canvas (the canvas and its spill),
// seen from one unit above.
constexpr int PAINT_PIXELS = 512;
constexpr float PAINT_VIEW = PaintArt::CANVAS_SIZE; // spill past the canvas is masked away in any case

// Sprites lie in their object's x-y plane; this lays them on the top of the stack, facing up,
// their y along the world's +z (up the screen when the camera looks down).
const Vec3 FLAT(90.0f, 0.0f, 0.0f);

int LayerOf(const char* name) { return Layers::NameToLayer(name); }

SpriteRenderer* AddSprite(Scene& scene, const char* name, Transform* parent, std::shared_ptr<Sprite> sprite,
                          const char* sortingLayer, int order, Rgba color = Rgba::White())
{
    GameObject* go = scene.CreateObject(name, parent);
    auto* r = go->AddComponent<SpriteRenderer>();
    r->sprite = std::move(sprite);
    r->sortingLayer = sortingLayer;
    r->sortingOrder = order;
    r->color = color;
    return r;
}

GameObject* MakeSplatTemplate(Scene& assets)
{
    GameObject* splat = assets.CreateObject("splat");
    splat->SetLayer(LayerOf(Constants::LAYER_PAINT));
    auto* sprite = splat->AddComponent<SpriteRenderer>();
    sprite->sprite = PaintArt::SplatSprite();
    sprite->sortingLayer = Constants::SORTING_LAYER_PAINT_SPLATS;
    // Paint shows through the stencil's hole only, as a real stencil would have it: no spray
    // spills past the canvas. The peel turns this around (the splats then ride on the sheet).
    sprite->maskInteraction = eSpriteMaskInteraction::VisibleInsideMask;
    splat->AddComponent<PaintSplatAnimation>();
    return splat;
}

GameObject* MakeStickerTemplate(Scene& assets)
{
    GameObject* sticker = assets.CreateObject("sticker");
    auto* sprite = sticker->AddComponent<SpriteRenderer>();
    // Under the stencil while the sheet peels, so it shows only where the sheet has gone.
    sprite->sortingLayer = Constants::SORTING_LAYER_PAINT_BACKGROUND;
    sprite->sortingOrder = 20;
    return sticker;
}

GameObject* MakeSoundTemplate(Scene& assets, const char* name, std::shared_ptr<const AudioClip> clip, float volume)
{
    GameObject* go = assets.CreateObject(name);
    auto* source = go->AddComponent<AudioSource>();
    source->clip = std::move(clip);
    source->volume = volume;
    source->playOnAwake = true;
    return go;
}

ParticleEffect* AddPuffs(Scene& scene, const char* name, Transform* parent)
{
    GameObject* go = scene.CreateObject(name, parent);
    auto* fx = go->AddComponent<ParticleEffect>();
    fx->texture = PaintArt::PuffTexture();
    fx->sortingLayer = Constants::SORTING_LAYER_PAINT_TOOL;
    return fx;
}

void BuildCoverageCamera(Scene& scene, GameObject& gameCamera)
{
    GameObject* go = scene.CreateObject("PaintCamera", &gameCamera.transform());
    auto* cam = go->AddComponent<Camera>();
    cam->fieldOfView = COVERAGE_FIELD_OF_VIEW;
    cam->nearClipPlane = 0.1f;
    cam->farClipPlane = 50.0f;
    cam->backgroundColor = Rgba::Black();
    cam->depth = -1; // before the game camera: its small read-back never waits on the big picture
    cam->cullingMask = Layers::GetMask({Constants::LAYER_PAINT, Constants::LAYER_PAINT_MEASURE});
    cam->targetTexture = std::make_shared<RenderTexture>();
    cam->targetTexture->width = cam->targetTexture->height = PaintCamera::SIZE;
    cam->SetEnabled(false);
    go->AddComponent<PaintCamera>();
    // The shape being measured is for the coverage camera's eyes only, the paint being laid down
    // for the paint layer's.
    if (auto* main = gameCamera.GetComponent<Camera>())
        main->cullingMask &= ~Layers::GetMask({Constants::LAYER_PAINT_MEASURE, Constants::LAYER_PAINT_BAKE});
}

EaselController* BuildEasel(Scene& scene, Transform& board)
{
    GameObject* easelObject = scene.CreateObject("easel", &board);
    easelObject->transform().SetLocalEulerAngles(FLAT);
    auto* easel = easelObject->AddComponent<EaselController>();
    Transform* t = &easelObject->transform();

    GameObject* canvas = scene.CreateObject("canvas", t);
    canvas->SetTag(Constants::TAG_PAINT_CANVAS);
    canvas->SetLayer(LayerOf(Constants::LAYER_EASEL));
    auto* box = canvas->AddComponent<BoxCollider>();
    box->size = {PaintArt::CANVAS_SIZE, PaintArt::CANVAS_SIZE, 0.02f};

    // A soft shade along the right and bottom edges where the sheet lies on the unit, drawn as two
    // thin strips off the sheet (nothing is drawn twice under it); it peels away with the sheet.
    const Rgba shadeColor(0.12f, 0.14f, 0.24f, 0.3f);
    constexpr float SHADE = 0.03f;
    GameObject* shades = scene.CreateObject("canvas_shades", t);
    easel->sheetShade = shades;
    SpriteRenderer* bottom =
        AddSprite(scene, "canvas_shade", &shades->transform(), PaintArt::ShadeStripSprite(), "Default", 30, shadeColor);
    bottom->transform().SetLocalPosition({SHADE * 0.5f, -HALF_CANVAS, 0.001f});
    bottom->transform().SetLocalScale({PaintArt::CANVAS_SIZE - SHADE, SHADE, 1.0f});
    SpriteRenderer* right =
        AddSprite(scene, "canvas_shade", &shades->transform(), PaintArt::ShadeStripSprite(), "Default", 30, shadeColor);
    right->transform().SetLocalPosition({HALF_CANVAS, -SHADE * 0.5f, 0.001f});
    right->transform().SetLocalEulerAngles({0.0f, 0.0f, 90.0f});
    right->transform().SetLocalScale({PaintArt::CANVAS_SIZE - SHADE, SHADE, 1.0f});
    for (SpriteRenderer* strip : {bottom, right})
        strip->maskInteraction = eSpriteMaskInteraction::VisibleOutsideMask;

    easel->spriteOutSprite =
        AddSprite(scene, "canvas_under", t, PaintArt::CanvasSprite(), Constants::SORTING_LAYER_PAINT_BACKGROUND, 5);
    // The shape to fill shows through the stencil in a quiet grey until the paint covers it.
    easel->spriteOutHole = AddSprite(scene, "silhouette_under", t, nullptr, Constants::SORTING_LAYER_PAINT_BACKGROUND,
                                     10, Rgba(0.8f, 0.82f, 0.88f, 1.0f));
    easel->spriteOverlaySprite =
        AddSprite(scene, "stencil", t, PaintArt::CanvasSprite(), Constants::SORTING_LAYER_PAINT_OVERLAY, 5);
    easel->spriteOverlayHole = AddSprite(scene, "silhouette", t, nullptr, Constants::SORTING_LAYER_PAINT_OVERLAY, 10);
    SpriteRenderer* measure =
        AddSprite(scene, "coverage_shape", t, nullptr, Constants::SORTING_LAYER_PAINT_BACKGROUND, 0);
    measure->gameObject()->SetLayer(LayerOf(Constants::LAYER_PAINT_MEASURE));
    easel->spriteMeasure = measure;

    GameObject* maskObject = scene.CreateObject("stencil_hole", t);
    easel->mask = maskObject->AddComponent<SpriteMask>();
    return easel;
}

PaintLayer* BuildPaintLayer(Scene& scene, Transform& easel)
{
    GameObject* go = scene.CreateObject("paint_layer", &easel);
    go->SetLayer(LayerOf(Constants::LAYER_PAINT));
    auto* paint = go->AddComponent<PaintLayer>();
    auto target = std::make_shared<RenderTexture>();
    target->width = target->height = PAINT_PIXELS;
    auto sprite = std::make_shared<Sprite>();
    sprite->name = "paint_layer";
    sprite->renderTexture = target;
    sprite->width = sprite->height = static_cast<float>(PAINT_PIXELS);
    sprite->pixelsPerUnit = PAINT_PIXELS / PAINT_VIEW;
    auto* shown = go->AddComponent<SpriteRenderer>();
    shown->sprite = sprite;
    shown->SetEnabled(false);
    paint->layer = shown;

    // Straight down at the canvas from a unit above (the easel's -z is up): as the canvas is flat
    // and square to it, the picture keeps the canvas's proportions exactly.
    GameObject* camObject = scene.CreateObject("paint_camera", &go->transform());
    camObject->transform().SetLocalPosition({0.0f, 0.0f, -1.0f});
    auto* cam = camObject->AddComponent<Camera>();
    cam->fieldOfView = 2.0f * std::atan(PAINT_VIEW * 0.5f) * RAD2DEG;
    cam->nearClipPlane = 0.1f;
    cam->farClipPlane = 3.0f;
    cam->backgroundColor = Rgba(1.0f, 1.0f, 1.0f, 0.0f);
    cam->depth = -2; // before every camera that shows the paint
    cam->cullingMask = Layers::GetMask({Constants::LAYER_PAINT_BAKE});
    cam->targetTexture = target;
    paint->bakeCamera = cam;
    return paint;
}

void BuildSprayCan(Scene& scene, Transform& controller)
{
    GameObject* rest = scene.CreateObject("can_rest", &controller);
    rest->transform().SetLocalPosition({0.3f, 0.03f, -0.8f});

    GameObject* toolObject = scene.CreateObject("PaintTool", &controller);
    toolObject->transform().SetLocalEulerAngles(FLAT);
    auto* tool = toolObject->AddComponent<PaintTool>();
    tool->startPosition = rest;
    Transform* t = &toolObject->transform();
    const char* layer = Constants::SORTING_LAYER_PAINT_TOOL;

    // In the tool's own plane: x to the right, y up the screen, -z toward the camera. The point
    // being painted is the origin; the can waits above and to the right of it, out of the finger's way.
    const Vec3 nozzle(0.16f, 0.14f, -0.03f);
    tool->spriteCircle = AddSprite(scene, "aim", t, PaintArt::AimSprite(), layer, 0);
    tool->spriteCircle->transform().SetLocalPosition({0.0f, 0.0f, -0.005f});

    SpriteRenderer* cone = AddSprite(scene, "spray_cone", t, PaintArt::SprayConeSprite(), layer, 2);
    cone->transform().SetLocalPosition(nozzle + Vec3(0, 0, 0.01f));
    const float length = std::sqrt(nozzle.x * nozzle.x + nozzle.y * nozzle.y);
    cone->transform().SetLocalEulerAngles({0.0f, 0.0f, std::atan2(-nozzle.y, -nozzle.x) * RAD2DEG});
    cone->transform().SetLocalScale({length, 0.22f, 1.0f});
    tool->spriteSpray = cone;

    SpriteRenderer* canShadow = AddSprite(scene, "can_shadow", t, PaintArt::CanShadowSprite(), layer, 3);
    canShadow->transform().SetLocalPosition(nozzle + Vec3(0.025f, -0.03f, 0.01f));
    canShadow->transform().SetLocalEulerAngles({0.0f, 0.0f, -12.0f});
    SpriteRenderer* can = AddSprite(scene, "can", t, PaintArt::CanSprite(), layer, 4);
    can->transform().SetLocalPosition(nozzle);
    can->transform().SetLocalEulerAngles({0.0f, 0.0f, -12.0f});
    tool->spriteBottle = can;
    // The shade goes wherever the can goes.
    canShadow->transform().SetParent(&can->transform(), true);
    tool->spriteBottleColor = AddSprite(scene, "can_color", &can->transform(), PaintArt::CanColorSprite(), layer, 5);

    ParticleEffect* smoke = AddPuffs(scene, "spray_smoke", t);
    smoke->transform().SetLocalPosition({0.0f, 0.0f, -0.01f});
    smoke->direction = {0.0f, 0.0f, -1.0f};
    smoke->spreadAngle = 75.0f;
    smoke->looping = true;
    smoke->duration = 1.0f;
    smoke->burstCount = 4;
    smoke->rateOverTime = 55.0f;
    smoke->maxParticles = 80;
    smoke->shapeRadius = 0.02f;
    smoke->startLifetimeMin = 0.3f;
    smoke->startLifetimeMax = 0.55f;
    smoke->startSpeedMin = 0.12f;
    smoke->startSpeedMax = 0.35f;
    smoke->startSizeMin = 0.04f;
    smoke->startSizeMax = 0.09f;
    smoke->endSizeFactor = 2.6f;
    smoke->drag = 2.5f;
    smoke->startColor = Rgba(1, 1, 1, 0.5f);
    smoke->endColor = Rgba(1, 1, 1, 0.0f);
    smoke->sortingOrder = 1;
    tool->psSmoke = smoke;

    ParticleEffect* puff = AddPuffs(scene, "can_puff", t);
    puff->burstCount = 14;
    puff->looping = false;
    puff->shapeRadius = 0.05f;
    puff->startLifetimeMin = 0.35f;
    puff->startLifetimeMax = 0.6f;
    puff->startSpeedMin = 0.25f;
    puff->startSpeedMax = 0.6f;
    puff->startSizeMin = 0.05f;
    puff->startSizeMax = 0.11f;
    puff->endSizeFactor = 2.2f;
    puff->drag = 3.0f;
    puff->startColor = Rgba(1, 1, 1, 0.9f);
    puff->endColor = Rgba(1, 1, 1, 0.0f);
    puff->sortingOrder = 6;
    tool->psPuff = puff;
}

PaintController* BuildPaintController(Scene& scene, Transform& board, PaintLayer* layer)
{
    GameObject* go = scene.CreateObject("PaintController", &board);
    auto* painter = go->AddComponent<PaintController>();
    painter->SplatPrefab = Resources::LoadTemplate(PREFAB_SPLAT);
    painter->paintLayer = layer;
    BuildSprayCan(scene, go->transform());
    return painter;
}

void BuildCurl(Scene& scene, Transform& board)
{
    GameObject* go = scene.CreateObject("curl", &board);
    go->transform().SetLocalPosition({-HALF_CANVAS, 0.0f, -HALF_CANVAS});
    go->transform().SetLocalEulerAngles(FLAT);
    go->transform().SetLocalScale(Vec3(PaintArt::CANVAS_SIZE / SHEET_UNITS));
    auto* curl = go->AddComponent<CurlController>();
    Transform* t = &go->transform();

    GameObject* rest = scene.CreateObject("corner_rest", t);
    rest->transform().SetLocalPosition({1.8f, 1.8f, 0.0f});
    curl->startPosition = rest;
    GameObject* end = scene.CreateObject("corner_end", t);
    end->transform().SetLocalPosition({2.2f * SHEET_UNITS, 2.2f * SHEET_UNITS, 0.0f});
    curl->endPosition = end;

    // The sheet and its silhouette hole, both the canvas's size, centred on the canvas.
    const Vec3 centre(SHEET_UNITS * 0.5f, SHEET_UNITS * 0.5f, 0.0f);
    const Vec3 fill(SHEET_UNITS / PaintArt::CANVAS_SIZE);
    SpriteRenderer* sheet =
        AddSprite(scene, "sheet", t, PaintArt::CanvasSprite(), Constants::SORTING_LAYER_CURLEFFECT_FRONT, 0);
    sheet->transform().SetLocalPosition(centre);
    sheet->transform().SetLocalScale(fill);
    curl->frontSprite = sheet;
    GameObject* hole = scene.CreateObject("sheet_hole", t);
    hole->transform().SetLocalPosition(centre);
    hole->transform().SetLocalScale(fill);
    curl->maskFrontSprite = hole->AddComponent<SpriteMask>();

    // The folded corner carries the sheet's back, mirrored across the fold.
    GameObject* corner = scene.CreateObject("corner", t);
    curl->FrontTransform = corner;
    GameObject* flap = scene.CreateObject("flap", &corner->transform());
    flap->transform().SetLocalScale({1.0f, -1.0f, 1.0f});
    // A soft shade around the turned-back corner, lying on the sheet.
    SpriteRenderer* flapShade =
        AddSprite(scene, "flap_shade", &flap->transform(), PaintArt::CanvasSprite(),
                  Constants::SORTING_LAYER_CURLEFFECT_BACK, -1, Rgba(0.12f, 0.14f, 0.24f, 0.2f));
    flapShade->transform().SetLocalPosition(centre * 1.035f);
    flapShade->transform().SetLocalScale(fill * 1.035f);
    flapShade->maskInteraction = eSpriteMaskInteraction::VisibleOutsideMask;
    SpriteRenderer* back = AddSprite(scene, "flap_back", &flap->transform(), PaintArt::CanvasSprite(),
                                     Constants::SORTING_LAYER_CURLEFFECT_BACK, 0, Rgba(0.9f, 0.92f, 0.96f, 1.0f));
    back->transform().SetLocalPosition(centre);
    back->transform().SetLocalScale(fill);
    curl->flapSprite = back;
    GameObject* flapHole = scene.CreateObject("flap_hole", &flap->transform());
    flapHole->transform().SetLocalPosition(centre);
    flapHole->transform().SetLocalScale(fill);
    auto* flapMask = flapHole->AddComponent<SpriteMask>();
    flapMask->isCustomRangeActive = true;
    flapMask->backSortingLayer = flapMask->frontSortingLayer = Constants::SORTING_LAYER_CURLEFFECT_BACK;
    flapMask->backSortingOrder = -1;
    flapMask->frontSortingOrder = 1;
    curl->maskFlapSprite = flapMask;

    // Spray that landed on the sheet peels with it; what spilled past its edges is not shown.
    GameObject* frame = scene.CreateObject("sheet_edges", t);
    frame->transform().SetLocalPosition(centre);
    frame->transform().SetLocalScale(Vec3(SHEET_UNITS));
    auto* frameMask = frame->AddComponent<SpriteMask>();
    frameMask->sprite = PaintArt::FrameMaskSprite();
    frameMask->isCustomRangeActive = true;
    frameMask->backSortingLayer = frameMask->frontSortingLayer = Constants::SORTING_LAYER_CURLEFFECT_PAINT;
    frameMask->backSortingOrder = -1;
    frameMask->frontSortingOrder = 1;

    // The fold: everything on the corner's side of it has been peeled away.
    GameObject* fold = scene.CreateObject("fold", t);
    curl->MaskTransform = fold;
    GameObject* foldMask = scene.CreateObject("fold_mask", &fold->transform());
    constexpr float REACH_ALL = SHEET_UNITS * 8.0f;
    foldMask->transform().SetLocalPosition({0.0f, -REACH_ALL * 0.5f, 0.0f});
    foldMask->transform().SetLocalScale({REACH_ALL, REACH_ALL, 1.0f});
    auto* foldSprite = foldMask->AddComponent<SpriteMask>();
    foldSprite->sprite = Art::WhiteSprite();
    curl->maskGlobalSprite = foldSprite;
}

ParticleEffect* BuildBigPuff(Scene& scene, Transform& board)
{
    // The painting is done: a shower of sparkles over the canvas until the sheet is off.
    ParticleEffect* fx = AddPuffs(scene, "big_puff", &board);
    fx->texture = PaintArt::SparkTexture();
    fx->transform().SetLocalPosition({0.0f, 0.06f, 0.0f});
    fx->looping = true;
    fx->duration = 1.0f;
    fx->burstCount = 26;
    fx->rateOverTime = 14.0f;
    fx->maxParticles = 90;
    fx->shapeRadius = 0.5f;
    fx->spreadAngle = 180.0f;
    fx->startLifetimeMin = 0.5f;
    fx->startLifetimeMax = 0.9f;
    fx->startSpeedMin = 0.15f;
    fx->startSpeedMax = 0.5f;
    fx->startSizeMin = 0.05f;
    fx->startSizeMax = 0.12f;
    fx->endSizeFactor = 0.2f;
    fx->drag = 1.5f;
    fx->spinMax = 120.0f;
    fx->startColor = Rgba(1.0f, 0.93f, 0.6f, 1.0f);
    fx->endColor = Rgba(1.0f, 1.0f, 1.0f, 0.0f);
    fx->sortingOrder = 8;
    return fx;
}

} // namespace

void RegisterPaintResources()
{
    Resources::RegisterSprite(Constants::SPRITE_PATH_CANVAS, PaintArt::CanvasSprite());
    BrandArt::Register();
    Scene& assets = Resources::AssetScene();
    Resources::RegisterTemplate(PREFAB_SPLAT, MakeSplatTemplate(assets));
    Resources::RegisterTemplate(PREFAB_STICKER, MakeStickerTemplate(assets));
    Resources::RegisterAudioClip(SOUND_PATH_SPRAY, PaintArt::SpraySound());
    Resources::RegisterAudioClip(SOUND_PATH_WHOOSH, PaintArt::WhooshSound());
    Resources::RegisterTemplate(SOUND_PATH_SPRAY, MakeSoundTemplate(assets, "spray", PaintArt::SpraySound(), 0.5f));
    Resources::RegisterTemplate(SOUND_PATH_WHOOSH, MakeSoundTemplate(assets, "whoosh", PaintArt::WhooshSound(), 0.7f));
}

void BuildPaintBoard(Scene& scene)
{
    if (CameraController* cam = scene.FindObjectOfType<CameraController>(true))
        BuildCoverageCamera(scene, *cam->gameObject());
    if (SoundController* sound = scene.FindObjectOfType<SoundController>(true)) {
        if (GameObject* spray = Resources::LoadTemplate(SOUND_PATH_SPRAY))
            sound->asSpray = spray->GetComponent<AudioSource>();
        if (GameObject* whoosh = Resources::LoadTemplate(SOUND_PATH_WHOOSH))
            sound->asWhoosh = whoosh->GetComponent<AudioSource>();
    }

    // Built switched off, so every component wakes with its scene references in place.
    GameObject* root = scene.CreateObject("PaintBoard");
    root->SetActive(false);
    auto* board = root->AddComponent<PaintBoardManager>();
    board->spriteOnTopPrefab = Resources::LoadTemplate(PREFAB_STICKER);
    EaselController* easel = BuildEasel(scene, root->transform());
    PaintLayer* layer = BuildPaintLayer(scene, easel->transform());
    BuildPaintController(scene, root->transform(), layer);
    BuildCurl(scene, root->transform());
    board->psBigPuff = BuildBigPuff(scene, root->transform());
    root->SetActive(true);
}
