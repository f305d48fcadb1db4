/*
 * Registers the game's sounds and creates the objects that carry its managers.
 * RegisterSoundResources has to run before BuildManagers, which looks the sound templates up by
 * path and hands their audio sources to the sound controller. The game manager gets an object of
 * its own, made by a separate call so that it can come last.
 */
#include "content/ManagersContent.h"

#include "content/Art.h"
#include "content/GameScene.h"
#include "game/DesktopKeys.h"
#include "game/GameManager.h"
#include "game/PoolManager.h"
#include "game/PrefabManager.h"
#include "game/SoundController.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Scene.h"

namespace {

constexpr const char* SOUND_PATH_CLICK = "sounds/click";
constexpr const char* SOUND_PATH_TURN = "sounds/turn_sandwich";

// With playOnAwake set, a copy made from the template sounds as soon as it comes alive, without a
// separate play call.
GameObject* MakeSoundTemplate(Scene& assets, const char* name, std::shared_ptr<const AudioClip> clip, float volume)
{
    GameObject* go = assets.CreateObject(name);
    auto* source = go->AddComponent<AudioSource>();
    source->clip = std::move(clip);
    source->volume = volume;
    source->playOnAwake = true;
    return go;
}

} // namespace

void RegisterSoundResources()
{
    // The templates live in the asset scene, apart from the scene that BuildManagers fills.
    Scene& assets = Resources::AssetScene();
    Resources::RegisterAudioClip(SOUND_PATH_CLICK, Art::ClickSound());
    Resources::RegisterAudioClip(SOUND_PATH_TURN, Art::LandingSound());
    Resources::RegisterTemplate(SOUND_PATH_CLICK, MakeSoundTemplate(assets, "click", Art::ClickSound(), 0.8f));
    Resources::RegisterTemplate(SOUND_PATH_TURN, MakeSoundTemplate(assets, "turn_sandwich", Art::LandingSound(), 0.7f));
}

GameObject* BuildManagers(Scene& scene)
{
    GameObject* managers = scene.CreateObject("Managers");
    managers->AddComponent<PrefabManager>();
    managers->AddComponent<PoolManager>();
    auto* sound = managers->AddComponent<SoundController>();
    // If the path has no template, the controller's field is left as it was. Otherwise it points
    // at the template's own source, not at a copy.
    if (GameObject* click = Resources::LoadTemplate(SOUND_PATH_CLICK))
        sound->asClickButton = click->GetComponent<AudioSource>();
    if (GameObject* turn = Resources::LoadTemplate(SOUND_PATH_TURN))
        sound->asTurnSandwich = turn->GetComponent<AudioSource>();
    return managers;
}

void BuildGameManager(Scene& scene, const GameBootOptions& options)
{
    GameObject* gameObject = scene.CreateObject("GameManager");
    gameObject->AddComponent<GameManager>();
    if (options.desktopKeys)
        gameObject->AddComponent<DesktopKeys>();
}
