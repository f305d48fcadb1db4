/*
 * Holds its components in one owning list and its Transform by value, and finds a component by
 * trying dynamic_cast down that list. Searches of the subtree recurse through the Transform's
 * children, while the search towards the root follows parent(). A new component is handed to
 * Attach, and Component's own lookups at the end forward to the object it belongs to.
 */
#pragma once
// A node of the scene: name, tag, layer, activation, a transform and components.
#include "platform/engine/Component.h"
#include "platform/engine/Transform.h"

#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

class GameObject final : public Object {
public:
    GameObject(Scene* scene, std::string name);
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject() override;

    const std::string& name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    const std::string& tag() const { return m_tag; }
    void SetTag(std::string tag) { m_tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return m_tag == tag; }
    int layer() const { return m_layer; }
    void SetLayer(int layer) { m_layer = layer; }

    bool activeSelf() const { return m_activeSelf; }
    bool activeInHierarchy() const;
    void SetActive(bool active);

    Transform& transform() { return m_transform; }
    const Transform& transform() const { return m_transform; }
    Scene& scene() const { return *m_scene; }
    // Destroy has been asked for; the object goes at the end of the frame.
    bool IsDestroyPending() const { return m_destroyPending; }

    // T's constructor runs before Attach and gets nothing but the caller's arguments. The object
    // owns the component, so the returned pointer must not be deleted.
    template <class T, class... A>
    T* AddComponent(A&&... args)
    {
        static_assert(std::is_base_of_v<Component, T>);
        auto owned = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = owned.get();
        Attach(std::move(owned));
        return raw;
    }

    template <class T>
    T* GetComponent() const
    {
        // With several matches the earliest in the list wins. A base class as T also matches
        // components derived from it.
        for (const auto& c : m_components)
            if (auto* t = dynamic_cast<T*>(c.get()))
                return t;
        return nullptr;
    }

    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const
    {
        // Unless includeInactive is set, each level of the recursion tests this again, so an
        // inactive child is skipped with everything below it.
        if (!includeInactive && !activeInHierarchy())
            return nullptr;
        if (T* t = GetComponent<T>())
            return t;
        for (Transform* child : m_transform.children())
            if (T* t = child->gameObject()->GetComponentInChildren<T>(includeInactive))
                return t;
        return nullptr;
    }

    // Appends parents before their children and does not clear out, so a reused vector keeps its
    // earlier entries.
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const
    {
        if (!includeInactive && !activeInHierarchy())
            return;
        for (const auto& c : m_components)
            if (auto* t = dynamic_cast<T*>(c.get()))
                out.push_back(t);
        for (Transform* child : m_transform.children())
            child->gameObject()->GetComponentsInChildren<T>(out, includeInactive);
    }

    // Starts with this object itself and ignores activation.
    template <class T>
    T* GetComponentInParent() const
    {
        for (const Transform* t = &m_transform; t; t = t->parent())
            if (T* c = t->gameObject()->GetComponent<T>())
                return c;
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return m_components; }

private:
    friend class Scene;
    friend class Transform;

    void Attach(std::unique_ptr<Component> component);
    // Runs activation hooks for the subtree after a change that may have flipped it.
    void OnHierarchyActivityMaybeChanged(bool wasActiveInHierarchy);
    void ApplyActivation(bool nowActive);

    // Not owned. scene() returns a reference through it, so it must not be null there.
    Scene* m_scene;
    std::string m_name;
    std::string m_tag = "Untagged";
    int m_layer = 0;
    bool m_activeSelf = true;
    bool m_destroyPending = false;
    Transform m_transform;
    // Declared after m_transform, so components still in the list at destruction go while the
    // transform exists.
    std::vector<std::unique_ptr<Component>> m_components;
};

// These definitions need GameObject complete, and a component already tied to its object.
inline Transform& Component::transform() const { return m_gameObject->transform(); }

template <class T>
T* Component::GetComponent() const
{
    return m_gameObject->GetComponent<T>();
}

template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const
{
    return m_gameObject->GetComponentInChildren<T>(includeInactive);
}
