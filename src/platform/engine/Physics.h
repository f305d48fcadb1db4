#pragma once
// Box colliders on layers and the queries the game asks of them.
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"

#include <initializer_list>
#include <string_view>

// The project's physics layers. The engine only knows "Default" (layer 0); the game names its own
// layers once at start, on fixed indices so that masks built from them stay the same.
namespace Layers {
inline constexpr int Default = 0;
inline constexpr const char* DEFAULT_NAME = "Default";
// One bit per layer in an int mask.
inline constexpr int MAX_LAYERS = 32;
struct Entry {
    int index;
    std::string_view name;
};
// Replaces the game's layers. An entry on index 0 or outside 1..31, an empty name, or an index or a
// name already given is skipped with a warning.
void Register(std::initializer_list<Entry> layers);
// Index of a named layer, or -1 when no such layer exists.
int NameToLayer(std::string_view name);
// Name of a layer; empty for an unnamed or out-of-range index.
const char* LayerToName(int layer);
// Bit mask of the named layers; unknown names add nothing.
int GetMask(std::initializer_list<std::string_view> names);
inline constexpr int AllLayers = ~0;
} // namespace Layers

class BoxCollider final : public Behaviour<BoxCollider> {
public:
    Vec3 center{0.0f};
    Vec3 size{1.0f};
};

struct RaycastHit {
    Vec3 point{0.0f};
    Vec3 normal{0.0f};
    float distance = 0.0f;
    BoxCollider* collider = nullptr;
    GameObject* gameObject() const { return collider ? collider->gameObject() : nullptr; }
    Transform* transform() const { return collider ? &collider->transform() : nullptr; }
};

namespace Physics {
// Nearest enabled, active box on the mask within maxDistance.
bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask = Layers::AllLayers);
} // namespace Physics
