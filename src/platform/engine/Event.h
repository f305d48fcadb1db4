#pragma once
// Multicast callback. Raising walks a snapshot: a listener removed during a raise is still
// called in that raise, one added during a raise is first called by the next one.
#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    // Returns a token for Remove(token).
    int Add(Handler handler)
    {
        auto l = std::make_shared<Listener>();
        l->token = m_nextToken++;
        l->handler = std::move(handler);
        m_listeners.push_back(std::move(l));
        return m_listeners.back()->token;
    }

    // Member-function listeners are identified by object and function, as delegates are.
    template <class C>
    void Add(C* object, void (C::*method)(Args...))
    {
        auto l = std::make_shared<Listener>();
        l->token = m_nextToken++;
        l->owner = object;
        l->method = MethodKey(method);
        l->handler = [object, method](Args... args) { (object->*method)(args...); };
        m_listeners.push_back(std::move(l));
    }

    void Remove(int token)
    {
        RemoveFirst([token](const Listener& l) { return l.token == token; });
    }

    template <class C>
    void Remove(C* object, void (C::*method)(Args...))
    {
        const auto key = MethodKey(method);
        // Like a delegate, removes the most recent matching subscription.
        auto it = std::find_if(m_listeners.rbegin(), m_listeners.rend(),
                               [&](const auto& l) { return l->owner == object && l->method == key; });
        if (it != m_listeners.rend())
            m_listeners.erase(std::next(it).base());
    }

    void Raise(Args... args) const
    {
        if (m_listeners.empty())
            return;
        const auto snapshot = m_listeners;
        for (const auto& l : snapshot)
            l->handler(args...);
    }

    void Clear() { m_listeners.clear(); }
    bool HasListeners() const { return !m_listeners.empty(); }
    size_t Count() const { return m_listeners.size(); }

private:
    using Key = std::array<unsigned char, 2 * sizeof(void*) + sizeof(void*)>;

    struct Listener {
        int token = 0;
        const void* owner = nullptr;
        Key method{};
        Handler handler;
    };

    template <class M>
    static Key MethodKey(M method)
    {
        static_assert(sizeof(M) <= sizeof(Key));
        Key key{};
        std::memcpy(key.data(), &method, sizeof(M));
        return key;
    }

    template <class Pred>
    void RemoveFirst(Pred pred)
    {
        auto it = std::find_if(m_listeners.begin(), m_listeners.end(), [&](const auto& l) { return pred(*l); });
        if (it != m_listeners.end())
            m_listeners.erase(it);
    }

    std::vector<std::shared_ptr<Listener>> m_listeners;
    int m_nextToken = 1;
};
