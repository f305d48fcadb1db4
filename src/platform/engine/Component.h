#pragma once
// Base of every scene component. The scene calls the hooks in creation order; see Scene.h
// for the frame order.
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

#include <memory>
#include <unordered_map>

class GameObject;
class Transform;
class Scene;

// Maps originals to their copies while a hierarchy is instantiated, so references that point
// inside the copied hierarchy can be moved onto the copies.
class CloneMap {
public:
    void Add(const Object* original, Object* copy) { m_map[original] = copy; }
    Object* Find(const Object* original) const
    {
        auto it = m_map.find(original);
        return it == m_map.end() ? nullptr : it->second;
    }
    template <class T>
    void Remap(Ref<T>& ref) const
    {
        if (Object* copy = Find(ref.Get()))
            ref = Ref<T>(static_cast<T*>(copy));
    }
    template <class T>
    void Remap(T*& ptr) const
    {
        if (Object* copy = Find(ptr))
            ptr = static_cast<T*>(copy);
    }

private:
    std::unordered_map<const Object*, Object*> m_map;
};

class Component : public Object {
public:
    Component() = default;
    // Copies keep the configuration, not the life: hooks run again for the copy.
    Component(const Component& other) : Object(other), m_enabled(other.m_enabled) {}
    Component& operator=(const Component&) = delete;
    ~Component() override = default;

    GameObject* gameObject() const { return m_gameObject; }
    Transform& transform() const;

    bool enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;

    // Runs the routine at once up to its first wait.
    void StartRoutine(Routine routine);
    void StopAllRoutines();

    virtual std::unique_ptr<Component> Clone() const = 0;
    virtual void RemapReferences(const CloneMap&) {}

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnPostRender() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}

private:
    friend class GameObject;
    friend class Scene;

    GameObject* m_gameObject = nullptr;
    bool m_enabled = true;
    bool m_awoken = false;
    bool m_started = false;
    bool m_onEnableCalled = false; // whether OnEnable ran without a matching OnDisable
};

// Gives a component its copy operation: class Cell : public Behaviour<Cell> { ... }.
template <class T, class Base = Component>
class Behaviour : public Base {
public:
    std::unique_ptr<Component> Clone() const override { return std::make_unique<T>(static_cast<const T&>(*this)); }
};

// For components that own what cannot be shared (a board, a history) and only ever live in the
// scene that built them; copying their object leaves them out.
template <class T, class Base = Component>
class UniqueBehaviour : public Base {
public:
    std::unique_ptr<Component> Clone() const override { return nullptr; }
};
