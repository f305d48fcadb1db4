#pragma once
// Recycles scene objects by resource path so boards, units and flip rigs are not created and
// destroyed per move. An object is free exactly when its own active flag is off; the pool never
// destroys anything, so the count per path settles at the most ever in use at once.
#include "game/Singleton.h"

#include <map>
#include <string>
#include <vector>

class PoolManager : public Singleton<PoolManager> {
public:
    // An active object for `path`: the first free one in the order they were made, or a new one.
    // Null (logged) for an empty path or when no object can be made.
    GameObject* Get(const std::string& path);
    // Parks the object under the pool and deactivates it; its pose is left as it is.
    void Back(GameObject* obj);

    // Objects made so far for `path` that are still alive.
    size_t CountFor(const std::string& path) const;
    // The same over every path.
    size_t CountAll() const;

private:
    GameObject* Make(const std::string& path);

    std::map<std::string, std::vector<Ref<GameObject>>, std::less<>> m_dict;
};
