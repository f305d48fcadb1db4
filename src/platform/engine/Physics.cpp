/*
 * Keeps the table of layer names and answers ray queries against box colliders. Raycast gathers
 * the active scene's boxes, filters them by enabled state and layer mask, and keeps the nearest
 * hit that IntersectBox reports. Names and masks share one process-wide table, so Register must
 * run before NameToLayer or GetMask can find the game's layers.
 */
#include "platform/engine/Physics.h"

#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

namespace Layers {
namespace {
// Indexed by layer; unnamed slots stay empty.
std::array<std::string, MAX_LAYERS>& Names()
{
    static std::array<std::string, MAX_LAYERS> names{DEFAULT_NAME};
    return names;
}
} // namespace

void Register(std::initializer_list<Entry> layers)
{
    // Built aside from a fresh table, so names from an earlier call vanish and "Default" already
    // counts as taken.
    std::array<std::string, MAX_LAYERS> names{DEFAULT_NAME};
    for (const Entry& e : layers) {
        const std::string what = "layer " + Str(e.index) + " \"" + std::string(e.name) + "\"";
        if (e.index <= Default || e.index >= MAX_LAYERS)
            Log::Warning("LAYERS: skipped " + what + ": the game's layers are 1 to " + Str(MAX_LAYERS - 1));
        else if (e.name.empty())
            Log::Warning("LAYERS: skipped " + what + ": a layer needs a name");
        else if (!names[static_cast<size_t>(e.index)].empty())
            Log::Warning("LAYERS: skipped " + what + ": the index is taken");
        else if (std::find(names.begin(), names.end(), e.name) != names.end())
            Log::Warning("LAYERS: skipped " + what + ": the name is taken");
        else
            names[static_cast<size_t>(e.index)] = e.name;
    }
    Names() = std::move(names);
}

int NameToLayer(std::string_view name)
{
    if (name.empty())
        return -1;
    const auto& names = Names();
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name)
            return static_cast<int>(i);
    return -1;
}

const char* LayerToName(int layer)
{
    // The pointer leads into the shared table, so it must not be kept across a call to Register.
    return layer >= 0 && layer < MAX_LAYERS ? Names()[static_cast<size_t>(layer)].c_str() : "";
}

int GetMask(std::initializer_list<std::string_view> names)
{
    // Layers 0 and 3 give 1 | 8 = 9; with no known name the mask is 0 and matches nothing.
    int mask = 0;
    for (std::string_view n : names)
        if (int l = NameToLayer(n); l >= 0)
            mask |= 1 << l;
    return mask;
}
} // namespace Layers

namespace Physics {

// An object left on a layer that was never named (-1) is on no mask at all.
static bool OnMask(int layer, int layerMask)
{
    // The range test comes first because shifting by a negative count or by 32 is undefined.
    return layer >= 0 && layer < Layers::MAX_LAYERS && (layerMask & (1 << layer)) != 0;
}

// Slab test in the box's local space, so rotated and scaled boxes are exact.
static bool IntersectBox(const Ray& ray, const BoxCollider& box, float maxDistance, RaycastHit& out)
{
    const Transform& t = box.transform();
    const Mat4 toLocal = t.worldToLocalMatrix();
    const Vec3 o = Vec3(toLocal * Vec4(ray.origin, 1.0f));
    // With w = 0 translation is left out. The direction is not renormalised, so t means the same
    // along the local and the world ray.
    const Vec3 d = Vec3(toLocal * Vec4(ray.direction, 0.0f));
    const Vec3 half = glm::abs(box.size) * 0.5f;
    const Vec3 lo = box.center - half, hi = box.center + half;

    float tNear = -std::numeric_limits<float>::infinity();
    float tFar = std::numeric_limits<float>::infinity();
    int nearAxis = -1;
    float nearSign = 0.0f;
    for (int axis = 0; axis < 3; ++axis) {
        // A ray parallel to this slab never crosses its faces: it misses if it starts outside,
        // otherwise the axis sets no limit.
        if (std::fabs(d[axis]) < 1e-12f) {
            if (o[axis] < lo[axis] || o[axis] > hi[axis])
                return false;
            continue;
        }
        float t1 = (lo[axis] - o[axis]) / d[axis];
        float t2 = (hi[axis] - o[axis]) / d[axis];
        // The low face is entered first unless the ray runs toward negative, which swaps the two.
        // From z = -5 along +z, a unit box gives t1 = 4.5, t2 = 5.5 and a normal of -z.
        float sign = -1.0f;
        if (t1 > t2) {
            std::swap(t1, t2);
            sign = 1.0f;
        }
        if (t1 > tNear) {
            tNear = t1;
            nearAxis = axis;
            nearSign = sign;
        }
        tFar = std::min(tFar, t2);
        if (tNear > tFar)
            return false;
    }
    // The whole box lies behind the origin.
    if (tFar < 0.0f)
        return false;
    const float tLocal = tNear >= 0.0f ? tNear : 0.0f; // a ray starting inside hits at its origin
    const Vec3 worldPoint = Vec3(t.localToWorldMatrix() * Vec4(o + d * tLocal, 1.0f));
    // Measured in world space, so the box's scale does not distort the comparison with
    // maxDistance.
    const float distance = glm::length(worldPoint - ray.origin);
    if (distance > maxDistance)
        return false;
    Vec3 localNormal(0.0f);
    // A ray starting inside has crossed no face, so its normal points back along the ray.
    if (nearAxis >= 0 && tNear >= 0.0f)
        localNormal[nearAxis] = nearSign;
    else
        localNormal = -glm::normalize(d);
    out.point = worldPoint;
    out.normal = glm::normalize(t.rotation() * localNormal);
    out.distance = distance;
    out.collider = const_cast<BoxCollider*>(&box);
    return true;
}

bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask)
{
    Scene* scene = Scene::Active();
    if (!scene)
        return false;
    std::vector<BoxCollider*> boxes;
    scene->FindObjectsOfType(boxes);
    bool found = false;
    RaycastHit candidate;
    for (BoxCollider* box : boxes) {
        if (!box->enabled() || !OnMask(box->gameObject()->layer(), layerMask))
            continue;
        // The caller's hit is written only on success, and its old distance is not read before the
        // first one.
        if (IntersectBox(ray, *box, maxDistance, candidate) && (!found || candidate.distance < hit.distance)) {
            hit = candidate;
            found = true;
        }
    }
    return found;
}

} // namespace Physics
