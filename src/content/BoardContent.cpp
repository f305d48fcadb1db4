#include "content/BoardContent.h"

#include "board/AnimationEvents.h"
#include "board/Cell.h"
#include "board/LevelController.h"
#include "board/TutorialManager.h"
#include "content/Art.h"
#include "content/BoardBase.h"
#include "content/Clips.h"
#include "content/NumberLabelStyle.h"
#include "game/Constants.h"
#include "game/PrefabManager.h"
#include "platform/engine/ClipPlayer.h"
#include "platform/engine/Physics.h"
#include "platform/engine/Rendering.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Scene.h"
#include "scene/CameraController.h"

namespace {

constexpr const char* SPRITE_PATH_GLOW = "sprites/glow";
constexpr const char* SPRITE_PATH_HAND = "sprites/hand";
// Sprites lie in their local x-y plane; this lays them flat on the board, facing up.
const Vec3 FLAT_ON_BOARD(90.0f, 0.0f, 0.0f);
// The hint places the hand above the middle of a stack, 0.2 over its top. The fingertip goes to the
// stack's near edge instead, so the hand hangs below the number rather than over it.
const Vec3 FINGERTIP_FROM_HAND(0.0f, -0.17f, -0.4f);

GameObject* MakeCellTemplate(Scene& assets)
{
    GameObject* cell = assets.CreateObject("cell");
    cell->SetTag(Constants::TAG_CELL);
    cell->SetLayer(Layers::NameToLayer(Constants::LAYER_CELLS));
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

} // namespace

void RegisterBoardResources()
{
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
    Resources::RegisterSprite(SPRITE_PATH_GLOW, Art::GlowSprite());
    Resources::RegisterSprite(SPRITE_PATH_HAND, Art::HandSprite());
}

void BuildBoardContent(Scene& scene, GameObject& managers)
{
    scene.CreateObject("dummy");

    GameObject* hand = scene.CreateObject("hand");
    // Facing the camera's tilt so the hand reads upright on screen.
    hand->transform().SetEulerAngles(CameraController::StartEuler());
    GameObject* pointer = scene.CreateObject("pointer", &hand->transform());
    pointer->transform().SetLocalPosition(glm::inverse(hand->transform().rotation()) * FINGERTIP_FROM_HAND);
    auto* handSprite = pointer->AddComponent<SpriteRenderer>();
    handSprite->sprite = Art::HandSprite();
    handSprite->sortingOrder = 10;
    // Over the board whatever stands in front: it hangs toward the viewer, over the stacks there.
    handSprite->material = std::make_shared<Material>();
    handSprite->material->name = "hand";
    handSprite->material->floats[ShaderProperty::Overlay] = 1.0f;
    managers.AddComponent<TutorialManager>()->hand = hand;
    hand->SetActive(false);

    GameObject* levelObject = scene.CreateObject("LevelController");
    auto* levelController = levelObject->AddComponent<LevelController>();
    scene.CreateObject("board_base")->AddComponent<BoardBase>()->levelController = levelController;
}
