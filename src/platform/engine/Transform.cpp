/*
 * Computes world poses on demand by walking up the parent chain; only local values are stored, so
 * nothing has to be refreshed when an ancestor moves. World setters convert into the parent's
 * space and write the local fields. SetParent keeps m_parent and the parent's m_children in step,
 * and the tree free of cycles, which the recursive getters and root need in order to end.
 */
#include "platform/engine/Transform.h"

#include "platform/engine/GameObject.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

Vec3 Transform::position() const { return m_parent ? m_parent->TransformPoint(m_localPosition) : m_localPosition; }

Quat Transform::rotation() const
{
    return m_parent ? glm::normalize(m_parent->rotation() * m_localRotation) : m_localRotation;
}

Vec3 Transform::lossyScale() const { return m_parent ? m_parent->lossyScale() * m_localScale : m_localScale; }

void Transform::SetPosition(Vec3 world) { m_localPosition = m_parent ? m_parent->InverseTransformPoint(world) : world; }

void Transform::SetRotation(Quat world)
{
    // Since world = parent * local, the local part is inverse(parent) * world; the order matters
    // because quaternion products do not commute.
    m_localRotation = m_parent ? glm::normalize(glm::inverse(m_parent->rotation()) * world) : glm::normalize(world);
}

void Transform::LookAt(Vec3 worldPoint, Vec3 worldUp)
{
    const Vec3 dir = worldPoint - position();
    // A point at the object's own position gives no direction to face, so the rotation stays as it
    // is.
    if (glm::length(dir) < 1e-6f)
        return;
    SetRotation(Math::LookRotation(dir, worldUp));
}

Mat4 Transform::localToWorldMatrix() const
{
    Mat4 local = glm::translate(Mat4(1.0f), m_localPosition) * glm::mat4_cast(m_localRotation) *
                 glm::scale(Mat4(1.0f), m_localScale);
    return m_parent ? m_parent->localToWorldMatrix() * local : local;
}

Mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

Vec3 Transform::TransformPoint(Vec3 local) const
{
    const Vec3 inParent = m_localPosition + m_localRotation * (m_localScale * local);
    return m_parent ? m_parent->TransformPoint(inParent) : inParent;
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const
{
    // Undoes TransformPoint from the outside in: parent first, then translation, rotation and
    // scale. An axis with zero scale has lost its coordinate and yields 0.
    const Vec3 inParent = m_parent ? m_parent->InverseTransformPoint(world) : world;
    const Vec3 unrotated = glm::inverse(m_localRotation) * (inParent - m_localPosition);
    auto safeDiv = [](float v, float s) { return s != 0.0f ? v / s : 0.0f; };
    return {safeDiv(unrotated.x, m_localScale.x), safeDiv(unrotated.y, m_localScale.y),
            safeDiv(unrotated.z, m_localScale.z)};
}

void Transform::DetachFromParent()
{
    if (!m_parent)
        return;
    auto& siblings = m_parent->m_children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    m_parent = nullptr;
}

void Transform::SetParent(Transform* newParent, bool keepWorldPose)
{
    if (newParent == m_parent || newParent == this || (newParent && newParent->IsChildOf(this)))
        return;
    // Activity and world pose are read before the links change, since they depend on the old
    // parent.
    const bool wasActive = m_gameObject->activeInHierarchy();
    const Vec3 worldPos = position();
    const Quat worldRot = rotation();
    const Vec3 worldScale = lossyScale();

    DetachFromParent();
    m_parent = newParent;
    if (newParent)
        newParent->m_children.push_back(this);

    if (keepWorldPose) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        const Vec3 parentScale = newParent ? newParent->lossyScale() : Vec3(1.0f);
        // Unlike the division in InverseTransformPoint, a zero parent scale keeps the world value
        // as the local one. World scale 6 under a parent of 2 becomes local 3.
        auto safeDiv = [](float v, float s) { return s != 0.0f ? v / s : v; };
        m_localScale = {safeDiv(worldScale.x, parentScale.x), safeDiv(worldScale.y, parentScale.y),
                        safeDiv(worldScale.z, parentScale.z)};
    }
    m_gameObject->OnHierarchyActivityMaybeChanged(wasActive);
}

Transform* Transform::root()
{
    Transform* t = this;
    while (t->m_parent)
        t = t->m_parent;
    return t;
}

Transform* Transform::Find(std::string_view path) const
{
    const size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (Transform* child : m_children) {
        if (child->m_gameObject->name() == head) {
            if (slash == std::string_view::npos)
                return child;
            // A failed descent does not end the search: a later sibling of the same name may hold
            // the rest of the path.
            if (Transform* deeper = child->Find(path.substr(slash + 1)))
                return deeper;
        }
    }
    return nullptr;
}

bool Transform::IsChildOf(const Transform* ancestor) const
{
    for (const Transform* t = this; t; t = t->m_parent)
        if (t == ancestor)
            return true;
    return false;
}

int Transform::GetSiblingIndex() const
{
    if (!m_parent)
        return 0;
    const auto& s = m_parent->m_children;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}
