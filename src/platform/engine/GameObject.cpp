/*
 * Owns an object's components and runs their Awake, OnEnable and OnDisable hooks as the object or
 * an ancestor is switched on or off. Attach and ApplyActivation share flags kept on each
 * component, so Awake is not repeated and OnEnable waits for an OnDisable before running again.
 * Objects in an asset scene run none of these hooks.
 */
#include "platform/engine/GameObject.h"

#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"

GameObject::GameObject(Scene* scene, std::string name) : m_scene(scene), m_name(std::move(name)), m_transform(this) {}

GameObject::~GameObject()
{
    // Components go first, newest first, while the transform still exists.
    while (!m_components.empty())
        m_components.pop_back();
}

bool GameObject::activeInHierarchy() const
{
    for (const Transform* t = &m_transform; t; t = t->parent())
        if (!t->gameObject()->m_activeSelf)
            return false;
    return true;
}

void GameObject::Attach(std::unique_ptr<Component> component)
{
    Component* raw = component.get();
    raw->m_gameObject = this;
    m_components.push_back(std::move(component));
    if (m_scene->IsAssetScene())
        return;
    m_scene->Register(raw);
    if (activeInHierarchy()) {
        raw->m_awoken = true;
        raw->Awake();
        // Awake may have disabled the component, switched off its object or already caused
        // OnEnable, so all of that is checked afresh.
        if (raw->m_enabled && raw->IsAlive() && activeInHierarchy() && !raw->m_onEnableCalled) {
            raw->m_onEnableCalled = true;
            raw->OnEnable();
        }
    }
}

void GameObject::SetActive(bool active)
{
    if (m_activeSelf == active)
        return;
    // Must be read before the flag changes. Under an inactive parent both readings are false, so
    // no hook runs.
    const bool was = activeInHierarchy();
    m_activeSelf = active;
    OnHierarchyActivityMaybeChanged(was);
}

void GameObject::OnHierarchyActivityMaybeChanged(bool wasActiveInHierarchy)
{
    const bool now = activeInHierarchy();
    if (now != wasActiveInHierarchy && !m_scene->IsAssetScene())
        ApplyActivation(now);
}

void GameObject::ApplyActivation(bool nowActive)
{
    // Hooks may add components, so walk by index.
    for (size_t i = 0; i < m_components.size(); ++i) {
        Component* c = m_components[i].get();
        if (nowActive) {
            if (!c->m_awoken) {
                c->m_awoken = true;
                c->Awake();
            }
            // An earlier hook in this walk may have switched the object off again.
            if (c->m_enabled && !c->m_onEnableCalled && activeInHierarchy()) {
                c->m_onEnableCalled = true;
                c->OnEnable();
            }
        } else {
            // A deactivated object drops its routines without running their endings.
            m_scene->StopRoutines(c);
            if (c->m_onEnableCalled) {
                c->m_onEnableCalled = false;
                c->OnDisable();
            }
        }
    }
    // Walks a copy because hooks may change the child list. The test below skips a child that has
    // moved away, and the rest once a hook has reversed the switch.
    const std::vector<Transform*> children = m_transform.children();
    for (Transform* child : children)
        // Children whose own flag is off stay inactive whatever their parent does.
        if (child->parent() == &m_transform && child->gameObject()->m_activeSelf && activeInHierarchy() == nowActive)
            child->gameObject()->ApplyActivation(nowActive);
}
