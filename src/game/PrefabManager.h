#pragma once
// Loads object templates, materials and sprites by resource path once and keeps them for the
// life of the scene. Objects come back as new instances in the active scene, materials as
// copies the caller owns, sprites shared.
#include "game/Singleton.h"
#include "platform/engine/Rendering.h"

#include <map>
#include <memory>
#include <string>

class PrefabManager : public Singleton<PrefabManager> {
public:
    // New instance of the template at `path`, or null (logged) when the path is empty or unknown.
    GameObject* GetGameObject(const std::string& path);
    // New copy of "game/materials/number" + the number with at least two digits, or null.
    std::shared_ptr<Material> GetMaterial(int number);
    std::shared_ptr<Sprite> GetSprite(const std::string& path);

    static std::string MaterialPath(int number);

private:
    // Templates live in the asset scene for the whole run; Ref guards against a content reload.
    std::map<std::string, Ref<GameObject>, std::less<>> m_dict;
    std::map<std::string, std::shared_ptr<Material>, std::less<>> m_materialsDict;
    std::map<std::string, std::shared_ptr<Sprite>, std::less<>> m_spritesDict;
};
