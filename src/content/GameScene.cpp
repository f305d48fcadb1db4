#include "content/GameScene.h"

#include "board/AnimationEvents.h"
#include "board/Cell.h"
#include "board/LevelController.h"
#include "board/TutorialManager.h"
#include "content/Art.h"
#include "content/BoardBase.h"
#include "content/Clips.h"
#include "content/NumberLabelStyle.h"
#include "game/BuildVersion.h"
#include "game/Constants.h"
#include "game/DesktopKeys.h"
#include "game/GameManager.h"
#include "game/PoolManager.h"
#include "game/PrefabManager.h"
#include "game/SoundController.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Backdrop.h"
#include "platform/engine/Camera.h"
#include "platform/engine/ClipPlayer.h"
#include "platform/engine/Physics.h"
#include "platform/engine/Rendering.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Scene.h"
#include "platform/engine/UiWidgets.h"
#include "scene/CameraController.h"
#include "ui/ContinuePrompt.h"

namespace {

constexpr const char* SPRITE_PATH_GLOW = "sprites/glow";
constexpr const char* SPRITE_PATH_HAND = "sprites/hand";
constexpr const char* SOUND_PATH_CLICK = "sounds/click";
constexpr const char* SOUND_PATH_TURN = "sounds/turn_sandwich";
// Sprites lie in their local x-y plane; this lays them flat on the board, facing up.
const Vec3 FLAT_ON_BOARD(90.0f, 0.0f, 0.0f);

GameObject* MakeCellTemplate(Scene& assets)
{
    GameObject* cell = assets.CreateObject("cell");
    cell->SetTag(Constants::TAG_CELL);
    cell->SetLayer(Layers::NameToLayer(Cell::LAYER_NAME));
    cell->AddComponent<BoxCollider>();

    GameObject* label = assets.CreateObject("number", &cell->transform());
    label->transform().SetLocalPosition({0.0f, 0.21f, 0.0f});
    label->transform().SetLocalEulerAngles(FLAT_ON_BOARD);
    auto* text = label->AddComponent<TextLabel>();
    text->fontSize = 0.3f;
    text->color = Rgba(1.0f, 1.0f, 1.0f, 1.0f);
    text->enableAutoSizing = true;
    text->fontSizeMin = 0.12f;
    text->fontSizeMax = 0.3f;
    text->rectSize = {0.8f, 0.5f};
    label->AddComponent<NumberLabelStyle>();

    GameObject* glowObject = assets.CreateObject("glow", &cell->transform());
    // Just above the board base, under the bottom piece.
    glowObject->transform().SetLocalPosition({0.0f, -0.095f, 0.0f});
    glowObject->transform().SetLocalEulerAngles(FLAT_ON_BOARD);
    auto* glow = glowObject->AddComponent<SpriteRenderer>();
    glow->sprite = Art::GlowSprite();
    glow->sortingOrder = 1;
    glow->SetEnabled(false);

    cell->AddComponent<Cell>()->spriteGlow = glow;
    return cell;
}

GameObject* MakeDiceTemplate(Scene& assets)
{
    GameObject* dice = assets.CreateObject("dice");
    auto* mesh = dice->AddComponent<MeshRenderer>();
    mesh->mesh = Art::PieceMesh();
    mesh->material = Art::NumberMaterial(1);
    return dice;
}

GameObject* MakeRigTemplate(Scene& assets, const char* name, std::shared_ptr<const Clip> clip, Vec3 animatableOffset)
{
    GameObject* rig = assets.CreateObject(name);
    GameObject* animatable = assets.CreateObject(Constants::NAME_ANIMATABLE, &rig->transform());
    animatable->transform().SetLocalPosition(animatableOffset);
    auto* player = rig->AddComponent<ClipPlayer>();
    player->states[AnimationEvents::STATE_START] = std::move(clip);
    rig->AddComponent<AnimationEvents>();
    return rig;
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

void BuildContinuePrompt(Scene& scene)
{
    GameObject* canvasObject = scene.CreateObject("Canvas");
    canvasObject->AddComponent<Canvas>()->sortingOrder = 10;
    canvasObject->AddComponent<RectTransform>()->Stretch();

    GameObject* panel = scene.CreateObject("continue_prompt", &canvasObject->transform());
    panel->AddComponent<RectTransform>()->Stretch();
    auto* group = panel->AddComponent<CanvasGroup>();
    // A clear full-screen catcher: a tap anywhere continues.
    auto* catcher = panel->AddComponent<UIImage>();
    catcher->color = Rgba(1.0f, 1.0f, 1.0f, 0.0f);
    panel->AddComponent<UIPointerClick>();

    GameObject* banner = scene.CreateObject("banner", &panel->transform());
    auto* bannerRect = banner->AddComponent<RectTransform>();
    bannerRect->anchorMin = bannerRect->anchorMax = {0.5f, 0.78f};
    bannerRect->sizeDelta = {880.0f, 260.0f};
    auto* bannerImage = banner->AddComponent<UIImage>();
    bannerImage->color = Rgba(0.16f, 0.18f, 0.28f, 0.82f);
    bannerImage->raycastTarget = false;

    GameObject* title = scene.CreateObject("title", &banner->transform());
    auto* titleRect = title->AddComponent<RectTransform>();
    titleRect->anchorMin = titleRect->anchorMax = {0.5f, 0.66f};
    titleRect->sizeDelta = {820.0f, 110.0f};
    auto* titleText = title->AddComponent<UIText>();
    titleText->text = "Level complete!";
    titleText->fontSize = 64.0f;

    GameObject* hint = scene.CreateObject("hint", &banner->transform());
    auto* hintRect = hint->AddComponent<RectTransform>();
    hintRect->anchorMin = hintRect->anchorMax = {0.5f, 0.28f};
    hintRect->sizeDelta = {820.0f, 80.0f};
    auto* hintText = hint->AddComponent<UIText>();
    hintText->text = "Tap to continue";
    hintText->fontSize = 40.0f;
    hintText->color = Rgba(1.0f, 1.0f, 1.0f, 0.8f);
    hintText->bold = false;

    auto* prompt = canvasObject->AddComponent<ContinuePrompt>();
    prompt->panel = panel;
    prompt->group = group;
}

} // namespace

void RegisterGameResources()
{
    if (Resources::LoadTemplate(Constants::PREFAB_CELL))
        return;
    RegisterBuildNumberResource();
    Scene& assets = Resources::AssetScene();
    Resources::RegisterTemplate(Constants::PREFAB_CELL, MakeCellTemplate(assets));
    Resources::RegisterTemplate(Constants::PREFAB_NUMBER, MakeDiceTemplate(assets));
    Resources::RegisterTemplate(Constants::PREFAB_SOMERSET_ROTATE,
                                MakeRigTemplate(assets, "somerset_rotate", Clips::Somersault(), Vec3(0.0f)));
    // The bend leans over the edge on the swipe side (the rig's local -x).
    Resources::RegisterTemplate(Constants::PREFAB_SOMERSET_BEND,
                                MakeRigTemplate(assets, "somerset_bend", Clips::Bend(), Vec3(-0.5f, 0.0f, 0.0f)));
    for (int number = 1; number <= 8192; number *= 2)
        Resources::RegisterMaterial(PrefabManager::MaterialPath(number), Art::NumberMaterial(number));
    Resources::RegisterSprite(Constants::SPRITE_PATH_CANVAS, Art::CanvasSprite());
    Resources::RegisterSprite(SPRITE_PATH_GLOW, Art::GlowSprite());
    Resources::RegisterSprite(SPRITE_PATH_HAND, Art::HandSprite());
    Resources::RegisterAudioClip(SOUND_PATH_CLICK, Art::ClickSound());
    Resources::RegisterAudioClip(SOUND_PATH_TURN, Art::LandingSound());
    Resources::RegisterTemplate(SOUND_PATH_CLICK, MakeSoundTemplate(assets, "click", Art::ClickSound(), 0.8f));
    Resources::RegisterTemplate(SOUND_PATH_TURN, MakeSoundTemplate(assets, "turn_sandwich", Art::LandingSound(), 0.7f));
}

void BuildGameScene(Scene& scene, const GameBootOptions& options)
{
    RegisterGameResources();
    Scene* previous = Scene::Active();
    Scene::SetActive(&scene);

    GameObject* backdrop = scene.CreateObject("backdrop");
    auto* plain = backdrop->AddComponent<Backdrop>();
    plain->material = Art::BackdropMaterial();
    // The brand gradient waits unseen under the plain backdrop until a won level fades it in.
    auto* gradient = backdrop->AddComponent<Backdrop>();
    gradient->material = Art::BackdropGradientMaterial();
    gradient->opacity = 0.0f;

    GameObject* cameraObject = scene.CreateObject("Main Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->transform().SetPosition(CameraController::StartPosition());
    cameraObject->transform().SetEulerAngles(CameraController::StartEuler());
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->fieldOfView = 60.0f;
    camera->backgroundColor = Art::BackdropColor();
    cameraObject->AddComponent<CameraController>();

    GameObject* light = scene.CreateObject("Directional Light");
    light->transform().SetEulerAngles({55.0f, 25.0f, 0.0f});
    light->AddComponent<Light>();

    scene.CreateObject("dummy");

    GameObject* hand = scene.CreateObject("hand");
    // Facing the camera's tilt so the hand reads upright on screen.
    hand->transform().SetEulerAngles(CameraController::StartEuler());
    auto* handSprite = hand->AddComponent<SpriteRenderer>();
    handSprite->sprite = Art::HandSprite();
    handSprite->sortingOrder = 10;

    GameObject* managers = scene.CreateObject("Managers");
    managers->AddComponent<PrefabManager>();
    managers->AddComponent<PoolManager>();
    auto* sound = managers->AddComponent<SoundController>();
    if (GameObject* click = Resources::LoadTemplate(SOUND_PATH_CLICK))
        sound->asClickButton = click->GetComponent<AudioSource>();
    if (GameObject* turn = Resources::LoadTemplate(SOUND_PATH_TURN))
        sound->asTurnSandwich = turn->GetComponent<AudioSource>();
    managers->AddComponent<TutorialManager>()->hand = hand;
    hand->SetActive(false);

    GameObject* levelObject = scene.CreateObject("LevelController");
    auto* levelController = levelObject->AddComponent<LevelController>();
    scene.CreateObject("board_base")->AddComponent<BoardBase>()->levelController = levelController;

    BuildContinuePrompt(scene);

    // Created last: its Start begins the saved level once everything else is in place.
    GameObject* gameObject = scene.CreateObject("GameManager");
    gameObject->AddComponent<GameManager>();
    if (options.desktopKeys)
        gameObject->AddComponent<DesktopKeys>();
    BuildServices(scene);

    Scene::SetActive(previous ? previous : &scene);
}
