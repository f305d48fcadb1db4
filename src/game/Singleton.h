#pragma once
// One live instance per scene, found on first access and found again after it is destroyed.
// There is deliberately no guard against a second instance.
#include "platform/engine/Scene.h"

template <class T>
class Singleton : public Behaviour<T> {
public:
    static T* Instance()
    {
        if (!m_instance)
            m_instance = FindObjectOfType<T>(true);
        return m_instance.Get();
    }

protected:
    void OnDestroy() override
    {
        if (m_instance.Get() == static_cast<T*>(this))
            m_instance.Reset();
    }

private:
    static inline Ref<T> m_instance;
};
