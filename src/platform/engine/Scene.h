#pragma once
// The scene owns every object and runs the frame:
//   1. the backend has filled this frame's input   2. Start   3. Update
//   4. routines waiting for the next frame or for seconds; frame systems (tweens, clips, ...)
//   5. LateUpdate   6. each enabled camera by depth: the render backend draws it; the backend
//      draws the UI; then, camera by camera, the hooks of its object get OnPostRender
//   7. routines waiting for the end of the frame   8. deferred destruction
// An asset scene holds templates: its objects never receive lifecycle calls.
#include "platform/engine/GameObject.h"

#include <array>
#include <memory>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

// The systems the scene advances once per frame at step 4, in this order. Clicks come first, so a
// tween, clip or effect a click starts moves in that same frame; tweens (delayed calls among them)
// before clip players, and particles last.
enum class eFrameSystem { UiClicks, Tweens, Clips, Particles, Count };

// A frame system names its place: static constexpr eFrameSystem ORDER = eFrameSystem::Tweens;
class FrameSystem {
public:
    virtual ~FrameSystem() = default;
    virtual void Advance(float deltaTime) = 0;
};

class Camera;
class IRenderBackend;

class Scene {
public:
    explicit Scene(bool isAssetScene = false);
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    // The scene game code talks to through the free functions below.
    static Scene* Active();
    static void SetActive(Scene* scene);

    bool IsAssetScene() const { return m_isAssetScene; }

    GameObject* CreateObject(std::string name, Transform* parent = nullptr);
    // Deep copy of a hierarchy, with the current state of every component, into this scene.
    GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
    void Destroy(GameObject* object);
    void Destroy(Component* component);
    void DestroyImmediate(GameObject* object);

    // First active object with this name.
    GameObject* Find(std::string_view name) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const
    {
        for (const auto& [c, t] : IndexOf<T>().members)
            if ((includeInactive || c->gameObject()->activeInHierarchy()) && c->IsAlive())
                return static_cast<T*>(t);
        return nullptr;
    }
    template <class T>
    void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const
    {
        for (const auto& [c, t] : IndexOf<T>().members)
            if (includeInactive || c->gameObject()->activeInHierarchy())
                out.push_back(static_cast<T*>(t));
    }
    size_t ObjectCount() const { return m_objects.size(); }

    // One frame, steps 2 to 8 (backends run it through FrameDriver). render draws step 6; without
    // one nothing is drawn and the post-render hooks still run.
    void RunFrame(float deltaTime, IRenderBackend* render = nullptr);
    // The scene's one system of type T (constructed from the scene on first use).
    template <class T>
    T& System()
    {
        std::unique_ptr<FrameSystem>& slot = m_systems[static_cast<size_t>(T::ORDER)];
        if (!slot)
            slot = std::make_unique<T>(*this);
        return static_cast<T&>(*slot);
    }

    void SendApplicationPause(bool paused);
    void SendApplicationFocus(bool focused);

    // Routine bookkeeping, used by Component.
    void StartRoutine(Component* owner, Routine routine);
    void StopRoutines(const Component* owner);

private:
    friend class GameObject;

    struct RoutineSlot {
        Component* owner = nullptr;
        Routine routine;
        eRoutineWait wait = eRoutineWait::None;
        float resumeAt = 0.0f;
        int scheduledFrame = 0;
        bool running = false;
        bool stopped = false;
    };

    void Register(Component* component);
    void RunStarts();
    void ResumeRoutine(RoutineSlot& slot);
    void ResumeWaiting(eRoutineWait wait);
    void RenderCameras(IRenderBackend* render);
    void Unregister(Component* component);
    // The registered components that are a T, in creation order, each with its T pointer. Every
    // frame the renderer alone asks for a dozen types among thousands of components (a painted
    // canvas holds thousands of splats): casting every component each time added up to a good
    // part of the frame. A type's list is made on first asking and kept as components come and go.
    struct TypeIndex {
        void* (*cast)(Component*) = nullptr;
        std::vector<std::pair<Component*, void*>> members;
    };
    template <class T>
    const TypeIndex& IndexOf() const
    {
        auto [it, made] = m_byType.try_emplace(std::type_index(typeid(T)));
        if (made) {
            it->second.cast = [](Component* c) -> void* { return dynamic_cast<T*>(c); };
            for (Component* c : m_components)
                if (void* t = c ? it->second.cast(c) : nullptr)
                    it->second.members.emplace_back(c, t);
        }
        return it->second;
    }
    void DestroyPending();
    void DestroyNow(GameObject* object);
    void CompactComponents();
    GameObject* CloneRecursive(const GameObject& original, Transform* parent, CloneMap& map,
                               std::vector<GameObject*>& made);

    bool m_isAssetScene;
    std::vector<std::unique_ptr<GameObject>> m_objects;
    std::vector<Component*> m_components; // creation order; nulls are compacted at frame end
    std::vector<GameObject*> m_pendingDestroy;
    std::vector<Component*> m_pendingComponentDestroy;
    std::vector<std::unique_ptr<RoutineSlot>> m_routines;
    std::array<std::unique_ptr<FrameSystem>, static_cast<size_t>(eFrameSystem::Count)> m_systems;
    std::vector<Camera*> m_cameras;      // every registered camera, in creation order
    std::vector<Camera*> m_frameCameras; // this frame's step 6
    bool m_componentsDirty = false;
    mutable std::unordered_map<std::type_index, TypeIndex> m_byType;
};

// Game time. The scene writes it at the start of every frame.
class Time {
public:
    static float deltaTime() { return s_deltaTime; }
    static float time() { return s_time; }
    static int frameCount() { return s_frameCount; }

private:
    friend class Scene;
    static inline float s_deltaTime = 0.0f;
    static inline float s_time = 0.0f;
    static inline int s_frameCount = 0;
};

// Unity-style free functions on the active scene.
GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
void Destroy(GameObject* object);
void Destroy(Component* component);
GameObject* FindObject(std::string_view name);
template <class T>
T* FindObjectOfType(bool includeInactive = false)
{
    return Scene::Active() ? Scene::Active()->FindObjectOfType<T>(includeInactive) : nullptr;
}
// Copy of the hierarchy that holds component; returns the copy's matching component.
template <class T>
T* Instantiate(const T& component, Transform* parent = nullptr)
{
    const GameObject* root = component.gameObject();
    GameObject* copy = Instantiate(*root, parent);
    std::vector<T*> found;
    std::vector<const T*> originals;
    root->GetComponentsInChildren<const T>(originals, true);
    copy->GetComponentsInChildren<T>(found, true);
    for (size_t i = 0; i < originals.size() && i < found.size(); ++i)
        if (originals[i] == &component)
            return found[i];
    return nullptr;
}
