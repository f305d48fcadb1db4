#pragma once
// Everything the scene owns derives from Object; Ref<T> is the weak handle that reads as null
// once its object has been destroyed, so fields never dangle.
#include <cstddef>
#include <memory>

struct LifeToken {
    bool alive = true;
};

class Object {
public:
    Object() : m_token(std::make_shared<LifeToken>()) {}
    // A copy is a new object with a life of its own.
    Object(const Object&) : m_token(std::make_shared<LifeToken>()) {}
    // Assignment keeps this object's own life, so assigning an object to itself changes nothing either.
    Object& operator=(const Object&) { return *this; } // NOLINT(bugprone-unhandled-self-assignment)
    virtual ~Object() { m_token->alive = false; }

    const std::shared_ptr<LifeToken>& Token() const { return m_token; }
    bool IsAlive() const { return m_token->alive; }

protected:
    void MarkDestroyed() { m_token->alive = false; }

private:
    std::shared_ptr<LifeToken> m_token;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* ptr) : m_ptr(ptr), m_token(ptr ? ptr->Token() : nullptr) {}
    template <class U>
    Ref(const Ref<U>& other) : m_ptr(other.Get()), m_token(m_ptr ? m_ptr->Token() : nullptr)
    {}

    T* Get() const { return m_token && m_token->alive ? m_ptr : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    operator T*() const { return Get(); }

    void Reset() { *this = Ref(); }

private:
    T* m_ptr = nullptr;
    std::shared_ptr<LifeToken> m_token;
};

template <class T, class U>
bool operator==(const Ref<T>& a, const Ref<U>& b)
{
    return a.Get() == b.Get();
}
template <class T>
bool operator==(const Ref<T>& a, std::nullptr_t)
{
    return a.Get() == nullptr;
}
