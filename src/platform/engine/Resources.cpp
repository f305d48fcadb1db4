/*
 * Keeps the content registered under resource paths in one process-wide registry and answers
 * lookups from it. Objects, materials, sprites, textures and clips come from their maps alone,
 * while LoadText falls back to files under the asset root. Registering a path again replaces its
 * entry. The registry takes no lock, so loading and registering must not overlap across threads.
 */
#include "platform/engine/Resources.h"

#include "platform/engine/Log.h"
#include "platform/engine/SafeFile.h"
#include "platform/engine/Scene.h"

#include <map>

namespace Resources {
namespace {

struct Registry {
    std::unique_ptr<Scene> assetScene = std::make_unique<Scene>(true);
    std::filesystem::path root = "assets";
    // Plain pointers: the map does not keep a template alive, so its object must outlast the
    // entry.
    std::map<std::string, GameObject*, std::less<>> templates;
    std::map<std::string, std::shared_ptr<Material>, std::less<>> materials;
    std::map<std::string, std::shared_ptr<Sprite>, std::less<>> sprites;
    std::map<std::string, std::shared_ptr<Texture>, std::less<>> textures;
    std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> clips;
    std::map<std::string, std::string, std::less<>> texts;
};

Registry& Get()
{
    static Registry registry;
    return registry;
}

// A missing path yields a value-initialised result, which is a null pointer for the maps searched
// this way. The lookup takes a string_view without building a string, thanks to the maps'
// std::less<>.
template <class Map>
auto Lookup(const Map& map, std::string_view path) -> typename Map::mapped_type
{
    auto it = map.find(path);
    return it == map.end() ? typename Map::mapped_type{} : it->second;
}

// Resource paths are names inside the assets folder, never a way out of it.
bool IsSafeRelative(std::string_view path)
{
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos)
        return false;
    const std::filesystem::path p{std::string(path)};
    // Compares whole path components, so "a/../b" is refused while "a..b" passes.
    for (const auto& part : p)
        if (part == "..")
            return false;
    return true;
}

} // namespace

Scene& AssetScene() { return *Get().assetScene; }
void SetAssetRoot(std::filesystem::path root) { Get().root = std::move(root); }
const std::filesystem::path& AssetRoot() { return Get().root; }

void RegisterTemplate(std::string path, GameObject* object) { Get().templates[std::move(path)] = object; }
void RegisterMaterial(std::string path, std::shared_ptr<Material> m)
{
    Get().materials[std::move(path)] = std::move(m);
}
void RegisterSprite(std::string path, std::shared_ptr<Sprite> s) { Get().sprites[std::move(path)] = std::move(s); }
void RegisterTexture(std::string path, std::shared_ptr<Texture> t) { Get().textures[std::move(path)] = std::move(t); }
void RegisterAudioClip(std::string path, std::shared_ptr<const AudioClip> c)
{
    Get().clips[std::move(path)] = std::move(c);
}
void RegisterText(std::string path, std::string text) { Get().texts[std::move(path)] = std::move(text); }
void UnregisterText(std::string_view path)
{
    Registry& r = Get();
    if (auto it = r.texts.find(path); it != r.texts.end())
        r.texts.erase(it);
}

GameObject* LoadTemplate(std::string_view path) { return Lookup(Get().templates, path); }
std::shared_ptr<Material> LoadMaterial(std::string_view path) { return Lookup(Get().materials, path); }
std::shared_ptr<Sprite> LoadSprite(std::string_view path) { return Lookup(Get().sprites, path); }
std::shared_ptr<Texture> LoadTexture(std::string_view path) { return Lookup(Get().textures, path); }
std::shared_ptr<const AudioClip> LoadAudioClip(std::string_view path) { return Lookup(Get().clips, path); }

std::optional<std::string> LoadText(std::string_view path)
{
    Registry& r = Get();
    // Registered text is checked before the path rules, so it may sit under a name that no file
    // could be loaded by.
    if (auto it = r.texts.find(path); it != r.texts.end())
        return it->second;
    if (!IsSafeRelative(path))
        return std::nullopt;
    // The extension is appended, not substituted: "level.1" is tried as level.1.json, level.1.txt,
    // then level.1. Missing moves on to the next name, but Refused ends the search, so an
    // unreadable .json is never masked by a .txt beside it.
    for (const char* ext : {".json", ".txt", ""}) {
        const std::filesystem::path file = r.root / (std::string(path) + ext);
        std::string text, error;
        switch (SafeFile::Read(file, SafeFile::ASSET_LIMIT, text, error)) {
        case SafeFile::eReadResult::Ok: return text;
        case SafeFile::eReadResult::Missing: continue;
        case SafeFile::eReadResult::Refused: Log::Error("RESOURCES: " + error); return std::nullopt;
        }
    }
    return std::nullopt;
}

void Clear()
{
    Registry& r = Get();
    r.templates.clear();
    r.materials.clear();
    r.sprites.clear();
    r.textures.clear();
    r.clips.clear();
    r.texts.clear();
    // Replacing the scene frees the old one, so references from AssetScene() and template pointers
    // taken earlier become invalid. The asset root is kept.
    r.assetScene = std::make_unique<Scene>(true);
}

} // namespace Resources
