/*
 * Hands out scene objects by path, reusing an inactive one where it can and otherwise having
 * PrefabManager make another. An object stays in its path's list while it is in use, so Back needs
 * no path and frees it just by switching it off.
 */
#include "game/PoolManager.h"

#include "game/PrefabManager.h"
#include "platform/engine/Log.h"

#include <algorithm>

GameObject* PoolManager::Get(const std::string& path)
{
    if (path.empty()) {
        Log::Error("POOL MANAGER: path to an object is empty!");
        return nullptr;
    }

    // The list is created even if making the object then fails; the next call finds it empty and
    // tries again further down.
    auto [it, first] = m_dict.try_emplace(path);
    std::vector<Ref<GameObject>>& list = it->second;
    // The pool never destroys, but somebody else may have; forget those.
    std::erase_if(list, [](const Ref<GameObject>& ref) { return !ref; });

    // The new object is inactive, so the search below finds it and hands it out.
    if (first) {
        GameObject* made = Make(path);
        if (!made)
            return nullptr;
        list.emplace_back(made);
    }

    GameObject* taken = nullptr;
    for (const Ref<GameObject>& ref : list) {
        GameObject* obj = ref.Get();
        // An object waiting to be destroyed still has a live reference, but handing it out would
        // leave the caller with one about to vanish.
        if (!obj->activeSelf() && !obj->IsDestroyPending()) {
            taken = obj;
            break;
        }
    }
    if (!taken) {
        taken = Make(path);
        if (!taken)
            return nullptr;
        list.emplace_back(taken);
    }
    taken->SetActive(true);
    return taken;
}

GameObject* PoolManager::Make(const std::string& path)
{
    PrefabManager* prefabs = PrefabManager::Instance();
    if (!prefabs) {
        Log::Error("POOL MANAGER: no PrefabManager in the scene to make " + path + "!");
        return nullptr;
    }
    GameObject* obj = prefabs->GetGameObject(path);
    if (!obj)
        return nullptr;
    obj->SetName(path);
    obj->transform().SetParent(&transform(), true);
    obj->SetActive(false);
    return obj;
}

void PoolManager::Back(GameObject* obj)
{
    if (!obj)
        return;
    obj->transform().SetParent(&transform(), true);
    obj->SetActive(false);
}

size_t PoolManager::CountFor(const std::string& path) const
{
    auto it = m_dict.find(path);
    if (it == m_dict.end())
        return 0;
    // Dead references stay in the list until the next Get for this path, so they are skipped here
    // instead of counted by size.
    return static_cast<size_t>(
        std::count_if(it->second.begin(), it->second.end(), [](const Ref<GameObject>& ref) { return bool(ref); }));
}

size_t PoolManager::CountAll() const
{
    size_t total = 0;
    for (const auto& entry : m_dict)
        total += CountFor(entry.first);
    return total;
}
