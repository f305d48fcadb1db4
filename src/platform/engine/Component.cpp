/*
 * Switches a component on and off, pairing OnEnable with OnDisable through m_onEnableCalled, and
 * hands its routines to the scene.
 */
#include "platform/engine/Component.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"

bool Component::isActiveAndEnabled() const { return m_enabled && m_gameObject->activeInHierarchy(); }

void Component::SetEnabled(bool enabled)
{
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    if (m_gameObject->scene().IsAssetScene() || !m_gameObject->activeInHierarchy())
        return;
    if (enabled && !m_onEnableCalled) {
        // The flag changes before the hook runs, so a SetEnabled(false) made inside OnEnable still
        // gets its OnDisable.
        m_onEnableCalled = true;
        OnEnable();
    } else if (!enabled && m_onEnableCalled) {
        m_onEnableCalled = false;
        OnDisable();
    }
}

void Component::StartRoutine(Routine routine) { m_gameObject->scene().StartRoutine(this, std::move(routine)); }

void Component::StopAllRoutines() { m_gameObject->scene().StopRoutines(this); }
