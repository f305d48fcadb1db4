/*
 * Owns a scene's game objects, drives their components through each frame and takes them down
 * again. RunFrame fixes the order: starts, updates, waiting routines, systems, late updates,
 * cameras, end-of-frame routines, then queued destruction. Objects are held by m_objects, while
 * m_components, the type indexes and the camera list are plain pointers that Register and
 * Unregister keep in step. Hooks may create or destroy things at nearly any point, so component
 * loops go by index and removed components leave null slots until DestroyPending compacts the
 * list.
 */
#include "platform/engine/Scene.h"

#include "platform/engine/Camera.h"
#include "platform/engine/Log.h"
#include "platform/engine/RenderBackend.h"

#include <algorithm>

namespace {
// Not owned: the destructor clears it only when it still points at the scene being destroyed.
Scene* s_active = nullptr;
}

Scene::Scene(bool isAssetScene) : m_isAssetScene(isAssetScene) {}

Scene::~Scene()
{
    // Tear down in reverse creation order; hooks that run now must not see a half scene as active.
    if (!m_isAssetScene) {
        for (auto it = m_objects.rbegin(); it != m_objects.rend(); ++it) {
            GameObject* go = it->get();
            for (auto& c : go->m_components) {
                StopRoutines(c.get());
                if (c->m_awoken)
                    c->OnDestroy();
            }
        }
    }
    // Routines, cameras and systems go before the objects, since they can hold pointers to
    // components or run code that uses them.
    m_routines.clear();
    m_cameras.clear();
    for (auto& s : m_systems)
        s.reset();
    // Child lists are emptied first, because the objects are then freed one by one and no list
    // should still name a freed child.
    for (auto& o : m_objects)
        o->m_transform.m_children.clear();
    m_objects.clear();
    if (s_active == this)
        s_active = nullptr;
}

Scene* Scene::Active() { return s_active; }
void Scene::SetActive(Scene* scene) { s_active = scene; }

GameObject* Scene::CreateObject(std::string name, Transform* parent)
{
    // Each object has its own allocation, so the returned pointer stays valid while m_objects
    // grows, until the object is destroyed.
    m_objects.push_back(std::make_unique<GameObject>(this, std::move(name)));
    GameObject* go = m_objects.back().get();
    if (parent)
        go->m_transform.SetParent(parent, false);
    return go;
}

void Scene::Register(Component* component)
{
    m_components.push_back(component);
    // Each type index already built gets the component if its cast accepts it, stored with the
    // cast pointer so lookups need not cast again.
    for (auto& [type, index] : m_byType)
        if (void* t = index.cast(component))
            index.members.emplace_back(component, t);
    // Step 6 walks the cameras every frame: they are known from the start, not searched for.
    if (auto* camera = dynamic_cast<Camera*>(component))
        m_cameras.push_back(camera);
}

void Scene::Unregister(Component* component)
{
    if (auto it = std::find(m_components.begin(), m_components.end(), component); it != m_components.end()) {
        *it = nullptr;
        // The slot was set to null, not erased: erasing would shift later components under a loop
        // that is walking the list, and one would be skipped.
        m_componentsDirty = true;
    }
    // Searches from the back, where recently added components sit. std::next(it).base() turns the
    // reverse iterator into a forward one to the same element.
    for (auto& [type, index] : m_byType)
        if (auto it = std::find_if(index.members.rbegin(), index.members.rend(),
                                   [component](const auto& m) { return m.first == component; });
            it != index.members.rend())
            index.members.erase(std::next(it).base());
    if (!m_cameras.empty())
        std::erase(m_cameras, component);
}

// Copies an object and its descendants, recording each original and its copy in map and listing
// copies in made, parents before children. Nothing is registered or activated here; Instantiate
// does that once the whole tree exists.
GameObject* Scene::CloneRecursive(const GameObject& original, Transform* parent, CloneMap& map,
                                  std::vector<GameObject*>& made)
{
    m_objects.push_back(std::make_unique<GameObject>(this, original.m_name));
    GameObject* copy = m_objects.back().get();
    copy->m_tag = original.m_tag;
    copy->m_layer = original.m_layer;
    copy->m_activeSelf = original.m_activeSelf;
    copy->m_transform.m_localPosition = original.m_transform.m_localPosition;
    copy->m_transform.m_localRotation = original.m_transform.m_localRotation;
    copy->m_transform.m_localScale = original.m_transform.m_localScale;
    if (parent) {
        copy->m_transform.m_parent = parent;
        parent->m_children.push_back(&copy->m_transform);
    }
    map.Add(&original, copy);
    for (const auto& c : original.m_components) {
        // A component whose Clone returns null is left out of the copy.
        std::unique_ptr<Component> cc = c->Clone();
        if (!cc)
            continue;
        cc->m_gameObject = copy;
        map.Add(c.get(), cc.get());
        copy->m_components.push_back(std::move(cc));
    }
    made.push_back(copy);
    for (const Transform* child : original.m_transform.m_children)
        CloneRecursive(*child->gameObject(), &copy->m_transform, map, made);
    return copy;
}

GameObject* Scene::Instantiate(const GameObject& original, Transform* parent)
{
    CloneMap map;
    std::vector<GameObject*> made;
    // Cloned without a parent first, so copying an object beneath itself does not meet the new
    // copy among the children being walked.
    GameObject* root = CloneRecursive(original, nullptr, map, made);
    // Runs only after the full tree is cloned, because a component may refer to an object or
    // component copied later than itself.
    for (GameObject* go : made)
        for (auto& c : go->m_components)
            c->RemapReferences(map);
    if (parent) {
        root->m_activeSelf = false; // attach quietly, then activate below in one pass
        root->m_transform.SetParent(parent, false);
        root->m_activeSelf = original.m_activeSelf;
    }
    // Copies in an asset scene stay unregistered and are not activated, so frame loops never reach
    // them.
    if (m_isAssetScene)
        return root;
    // The whole copy is registered before activation, so hooks triggered by it can already find
    // every component of the tree.
    for (GameObject* go : made)
        for (auto& c : go->m_components)
            Register(c.get());
    if (root->activeInHierarchy())
        root->ApplyActivation(true);
    return root;
}

void Scene::Destroy(GameObject* object)
{
    if (!object || object->m_destroyPending)
        return;
    // The flag keeps an object from being queued twice and hides it from Find. It otherwise keeps
    // running until DestroyPending.
    object->m_destroyPending = true;
    m_pendingDestroy.push_back(object);
}

void Scene::Destroy(Component* component)
{
    if (component)
        m_pendingComponentDestroy.push_back(component);
}

void Scene::DestroyImmediate(GameObject* object)
{
    if (object)
        DestroyNow(object);
}

void Scene::DestroyNow(GameObject* object)
{
    // Children first, so every OnDestroy still sees its parent.
    const std::vector<Transform*> children = object->m_transform.m_children;
    for (Transform* child : children)
        DestroyNow(child->gameObject());

    const bool wasActive = object->activeInHierarchy();
    for (auto& c : object->m_components) {
        StopRoutines(c.get());
        if (wasActive && c->m_onEnableCalled) {
            c->m_onEnableCalled = false;
            c->OnDisable();
        }
        if (c->m_awoken)
            c->OnDestroy();
    }
    // Unregistered in a second loop, so every hook above still runs with all of the object's
    // components registered.
    for (auto& c : object->m_components)
        Unregister(c.get());
    object->m_transform.DetachFromParent();
    object->MarkDestroyed();
    auto it = std::find_if(m_objects.begin(), m_objects.end(), [object](const auto& o) { return o.get() == object; });
    if (it != m_objects.end())
        m_objects.erase(it);
}

// Returns the first match in creation order; inactive objects and those queued for destruction are
// passed over.
GameObject* Scene::Find(std::string_view name) const
{
    for (const auto& o : m_objects)
        if (o->m_name == name && o->activeInHierarchy() && !o->m_destroyPending)
            return o.get();
    return nullptr;
}

// ---- routines -------------------------------------------------------------------------

void Scene::StartRoutine(Component* owner, Routine routine)
{
    if (!owner->gameObject()->activeInHierarchy()) {
        Log::Warning("Routine could not be started: object '" + owner->gameObject()->name() + "' is inactive");
        return;
    }
    auto slot = std::make_unique<RoutineSlot>();
    slot->owner = owner;
    slot->routine = std::move(routine);
    // The slot lives on the heap, so raw stays valid even if the first run starts further routines
    // and m_routines reallocates.
    RoutineSlot* raw = slot.get();
    m_routines.push_back(std::move(slot));
    ResumeRoutine(*raw);
}

void Scene::ResumeRoutine(RoutineSlot& slot)
{
    if (slot.stopped || slot.routine.Done())
        return;
    // While this is set, StopRoutines only marks the slot: destroying a coroutine's frame from
    // inside its own body would pull away the code's locals.
    slot.running = true;
    slot.routine.GetHandle().resume();
    slot.running = false;
    if (slot.stopped || slot.routine.Done()) {
        slot.stopped = true;
        return;
    }
    auto& promise = slot.routine.GetHandle().promise();
    // Copies what the awaiter left in the promise. WaitSeconds(0.5) reached at time 2.0 gives
    // resumeAt 2.5; for the other waits seconds is 0 and resumeAt goes unused.
    slot.wait = promise.wait;
    slot.scheduledFrame = Time::s_frameCount;
    slot.resumeAt = Time::s_time + promise.seconds;
}

void Scene::StopRoutines(const Component* owner)
{
    for (auto& slot : m_routines)
        if (slot->owner == owner && !slot->stopped) {
            slot->stopped = true;
            // A routine that stops itself is freed once it has suspended.
            if (!slot->running)
                slot->routine.Reset();
        }
}

void Scene::ResumeWaiting(eRoutineWait wait)
{
    // Routines started or re-armed during this pass wait for the next one.
    const size_t count = m_routines.size();
    for (size_t i = 0; i < count; ++i) {
        RoutineSlot& slot = *m_routines[i];
        if (slot.stopped || slot.wait != wait)
            continue;
        // An end-of-frame wait made during frame 10 is due at the end of frame 10. Other waits
        // need a later frame, so NextFrame from frame 10 resumes in 11, and even WaitSeconds(0)
        // skips to the next frame. This also stops a routine resumed by the NextFrame pass from
        // running again in the Seconds pass.
        if (wait == eRoutineWait::EndOfFrame) {
            if (slot.scheduledFrame > Time::s_frameCount)
                continue;
        } else if (slot.scheduledFrame >= Time::s_frameCount) {
            continue;
        }
        if (wait == eRoutineWait::Seconds && Time::s_time < slot.resumeAt)
            continue;
        // Mark the slot so a re-armed end-of-frame wait is not resumed twice in one pass.
        slot.wait = eRoutineWait::None;
        ResumeRoutine(slot);
        // Waiting again from the end of frame 10 moves the slot to frame 11.
        if (!slot.stopped && slot.wait == eRoutineWait::EndOfFrame && wait == eRoutineWait::EndOfFrame)
            slot.scheduledFrame = Time::s_frameCount + 1;
    }
    // Slots are erased only after the loop, so indexes hold during the pass. One still running is
    // kept until its code has returned.
    std::erase_if(m_routines, [](const auto& s) { return s->stopped && !s->running; });
}

// ---- frame ----------------------------------------------------------------------------

void Scene::RunStarts()
{
    // Components created by a Start are started in the same pass, after the others.
    for (size_t i = 0; i < m_components.size(); ++i) {
        Component* c = m_components[i];
        if (c && !c->m_started && c->m_onEnableCalled && c->isActiveAndEnabled()) {
            // Set before the call, so Start happens once even if it disables and re-enables the
            // component. A component not yet enabled is left for a later frame.
            c->m_started = true;
            c->Start();
        }
    }
}

void Scene::RenderCameras(IRenderBackend* render)
{
    // The cameras as the frame found them: one a hook enables or creates is drawn from the next frame.
    // In depth order, creation order among equals; a few cameras at most, so sorted as they go in.
    m_frameCameras.clear();
    for (Camera* camera : m_cameras)
        if (camera->isActiveAndEnabled())
            m_frameCameras.insert(std::upper_bound(m_frameCameras.begin(), m_frameCameras.end(), camera->depth,
                                                   [](int depth, const Camera* c) { return depth < c->depth; }),
                                  camera);
    if (render)
        render->BeginFrame(*this);
    for (Camera* camera : m_frameCameras) {
        const bool readBack = camera->m_readBackRequested;
        // Cleared before drawing, so a request made in a post-render hook counts for the next
        // frame. It is cleared even without a backend.
        camera->m_readBackRequested = false;
        if (render)
            render->DrawCamera(*camera, readBack);
    }
    // The hooks come once the frame is closed: only then are read-back pixels there.
    if (render)
        render->EndFrame(*this);
    for (Camera* camera : m_frameCameras) {
        if (!camera->IsAlive() || !camera->isActiveAndEnabled())
            continue; // turned off by an earlier camera's hook
        // Post-render hooks of the camera's object, in component order.
        GameObject* go = camera->gameObject();
        for (size_t i = 0; i < go->m_components.size(); ++i)
            if (Component* c = go->m_components[i].get(); c && c->isActiveAndEnabled())
                c->OnPostRender();
    }
}

void Scene::RunFrame(float deltaTime, IRenderBackend* render)
{
    // The clock moves first, so every hook and routine in this frame sees the same time and frame
    // number.
    Time::s_deltaTime = deltaTime;
    Time::s_time += deltaTime;
    ++Time::s_frameCount;

    RunStarts();
    // The count is fixed before the loop. A component added by an Update has not had its Start, so
    // its updates begin next frame.
    const size_t updateCount = m_components.size();
    for (size_t i = 0; i < updateCount; ++i) {
        Component* c = m_components[i];
        if (c && c->m_started && c->isActiveAndEnabled())
            c->Update();
    }
    ResumeWaiting(eRoutineWait::NextFrame);
    ResumeWaiting(eRoutineWait::Seconds);
    // A system first asked for during this pass still advances this frame when its place is later.
    for (auto& system : m_systems)
        if (system)
            system->Advance(deltaTime);
    const size_t lateCount = m_components.size();
    for (size_t i = 0; i < lateCount; ++i) {
        Component* c = m_components[i];
        if (c && c->m_started && c->isActiveAndEnabled())
            c->LateUpdate();
    }
    RenderCameras(render);
    ResumeWaiting(eRoutineWait::EndOfFrame);
    DestroyPending();
}

void Scene::DestroyPending()
{
    // Repeats because OnDisable and OnDestroy hooks may queue more. Swapping each queue into a
    // local vector lets those hooks append without disturbing the loop.
    while (!m_pendingComponentDestroy.empty() || !m_pendingDestroy.empty()) {
        std::vector<Component*> comps;
        comps.swap(m_pendingComponentDestroy);
        for (Component* c : comps) {
            GameObject* go = c->gameObject();
            auto it = std::find_if(go->m_components.begin(), go->m_components.end(),
                                   [c](const auto& p) { return p.get() == c; });
            if (it == go->m_components.end())
                continue;
            StopRoutines(c);
            if (c->m_onEnableCalled) {
                c->m_onEnableCalled = false;
                c->OnDisable();
            }
            if (c->m_awoken)
                c->OnDestroy();
            Unregister(c);
            go->m_components.erase(it);
        }
        std::vector<GameObject*> objects;
        objects.swap(m_pendingDestroy);
        for (GameObject* go : objects) {
            // Skip objects already taken down with a destroyed parent.
            const bool stillHere =
                std::any_of(m_objects.begin(), m_objects.end(), [go](const auto& o) { return o.get() == go; });
            if (stillHere)
                DestroyNow(go);
        }
    }
    CompactComponents();
}

void Scene::CompactComponents()
{
    if (!m_componentsDirty)
        return;
    // Drops the null slots and keeps the order of the rest. Positions shift, so this must not run
    // while a loop is walking m_components.
    std::erase(m_components, nullptr);
    m_componentsDirty = false;
}

void Scene::SendApplicationPause(bool paused)
{
    // Reaches awoken components even when disabled, including ones added by an earlier hook, as
    // the size is read again at each step.
    for (size_t i = 0; i < m_components.size(); ++i)
        if (Component* c = m_components[i]; c && c->m_awoken)
            c->OnApplicationPause(paused);
}

void Scene::SendApplicationFocus(bool focused)
{
    for (size_t i = 0; i < m_components.size(); ++i)
        if (Component* c = m_components[i]; c && c->m_awoken)
            c->OnApplicationFocus(focused);
}

GameObject* Instantiate(const GameObject& original, Transform* parent)
{
    // This and the two Destroy functions below require an active scene; FindObject returns null
    // when there is none.
    return Scene::Active()->Instantiate(original, parent);
}
void Destroy(GameObject* object) { Scene::Active()->Destroy(object); }
void Destroy(Component* component) { Scene::Active()->Destroy(component); }
GameObject* FindObject(std::string_view name) { return Scene::Active() ? Scene::Active()->Find(name) : nullptr; }
