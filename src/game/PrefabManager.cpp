/*
 * Serves objects, materials and sprites from three caches keyed by path, filling each on first
 * request. A failed load is not remembered, so a later request for the same path tries again.
 */
#include "game/PrefabManager.h"

#include "game/Constants.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"

#include <cstdio>

std::string PrefabManager::MaterialPath(int number)
{
    // 3 gives "03", 12 gives "12" and 123 gives "123". Sixteen characters hold any 32-bit int with
    // its sign and terminator.
    char suffix[16];
    std::snprintf(suffix, sizeof(suffix), "%02d", number);
    return std::string(Constants::PATH_MATERIAL_NUMBER) + suffix;
}

GameObject* PrefabManager::GetGameObject(const std::string& path)
{
    if (path.empty()) {
        Log::Error("PREFAB MANAGER: path to an object is empty!");
        return nullptr;
    }
    GameObject* templ = nullptr;
    // An entry whose template has been destroyed counts as absent; it is loaded again and the
    // assignment below replaces the dead reference.
    if (auto it = m_dict.find(path); it != m_dict.end() && it->second)
        templ = it->second.Get();
    if (!templ) {
        templ = Resources::LoadTemplate(path);
        if (!templ) {
            Log::Error("PREFAB MANAGER: gameobject was'nt loaded: " + path);
            return nullptr;
        }
        m_dict[path] = Ref<GameObject>(templ);
    }
    if (!Scene::Active()) {
        Log::Error("PREFAB MANAGER: no active scene to place " + path + " in!");
        return nullptr;
    }
    return Instantiate(*templ);
}

std::shared_ptr<Material> PrefabManager::GetMaterial(int number)
{
    const std::string path = MaterialPath(number);
    // Indexing adds an empty entry when the path is new, which is why a failed load has to erase
    // it. The reference is dangling after that erase, so the failure path returns nullptr and not
    // cached.
    std::shared_ptr<Material>& cached = m_materialsDict[path];
    if (!cached)
        cached = Resources::LoadMaterial(path);
    if (!cached) {
        m_materialsDict.erase(path);
        return nullptr;
    }
    // Units recolour and retexture their material, so each one gets its own.
    return std::make_shared<Material>(*cached);
}

std::shared_ptr<Sprite> PrefabManager::GetSprite(const std::string& path)
{
    if (auto it = m_spritesDict.find(path); it != m_spritesDict.end())
        return it->second;
    std::shared_ptr<Sprite> sprite = Resources::LoadSprite(path);
    if (sprite)
        m_spritesDict.emplace(path, sprite);
    return sprite;
}
