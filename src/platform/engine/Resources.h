#pragma once
// Assets by resource path. Templates, materials, sprites and clips are registered by content
// code at start-up; text and data assets come from registered strings or from files in the
// assets folder ("gamesettings" -> <root>/gamesettings.json).
#include "platform/engine/Audio.h"
#include "platform/engine/Rendering.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class Scene;

namespace Resources {

// Templates live here; they never run.
Scene& AssetScene();

void SetAssetRoot(std::filesystem::path root);
const std::filesystem::path& AssetRoot();

void RegisterTemplate(std::string path, GameObject* object);
void RegisterMaterial(std::string path, std::shared_ptr<Material> material);
void RegisterSprite(std::string path, std::shared_ptr<Sprite> sprite);
void RegisterTexture(std::string path, std::shared_ptr<Texture> texture);
void RegisterAudioClip(std::string path, std::shared_ptr<const AudioClip> clip);
void RegisterText(std::string path, std::string text);
// Drops a registered text, so the path reads from the asset folder again.
void UnregisterText(std::string_view path);

// None when nothing is registered under the path.
GameObject* LoadTemplate(std::string_view path);
std::shared_ptr<Material> LoadMaterial(std::string_view path);
std::shared_ptr<Sprite> LoadSprite(std::string_view path);
std::shared_ptr<Texture> LoadTexture(std::string_view path);
std::shared_ptr<const AudioClip> LoadAudioClip(std::string_view path);
// Registered text first, then <root>/<path>.json, <root>/<path>.txt, <root>/<path>.
std::optional<std::string> LoadText(std::string_view path);

// Drops every registration and the asset scene (tests, restarts of the content).
void Clear();

} // namespace Resources
