#pragma once
// Position, rotation and scale of a scene object relative to its parent.
#include "platform/engine/Math.h"

#include <string_view>
#include <vector>

class GameObject;

class Transform {
public:
    explicit Transform(GameObject* owner) : m_gameObject(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject* gameObject() const { return m_gameObject; }

    Vec3 localPosition() const { return m_localPosition; }
    Quat localRotation() const { return m_localRotation; }
    Vec3 localScale() const { return m_localScale; }
    Vec3 localEulerAngles() const { return Math::EulerAngles(m_localRotation); }
    void SetLocalPosition(Vec3 p) { m_localPosition = p; }
    void SetLocalRotation(Quat q) { m_localRotation = glm::normalize(q); }
    void SetLocalScale(Vec3 s) { m_localScale = s; }
    void SetLocalEulerAngles(Vec3 degrees) { m_localRotation = Math::Euler(degrees); }

    Vec3 position() const;
    Quat rotation() const;
    Vec3 eulerAngles() const { return Math::EulerAngles(rotation()); }
    // Product of the scales up the chain; exact only without rotated non-uniform parents.
    Vec3 lossyScale() const;
    void SetPosition(Vec3 world);
    void SetRotation(Quat world);
    void SetEulerAngles(Vec3 degrees) { SetRotation(Math::Euler(degrees)); }
    void SetPositionAndRotation(Vec3 world, Quat rot)
    {
        SetPosition(world);
        SetRotation(rot);
    }

    Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
    Vec3 up() const { return rotation() * Vec3(0, 1, 0); }
    Vec3 right() const { return rotation() * Vec3(1, 0, 0); }

    // Turns in place about the object's own axes.
    void Rotate(Vec3 eulerDegrees) { m_localRotation = glm::normalize(m_localRotation * Math::Euler(eulerDegrees)); }
    // Turns +z toward the point, keeping world up as the roll reference.
    void LookAt(Vec3 worldPoint, Vec3 worldUp = Vec3(0, 1, 0));

    Mat4 localToWorldMatrix() const;
    Mat4 worldToLocalMatrix() const;
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    Vec3 TransformDirection(Vec3 local) const { return rotation() * local; }

    Transform* parent() const { return m_parent; }
    // keepWorldPose leaves position, rotation and (as far as it can) scale unchanged in the world.
    void SetParent(Transform* newParent, bool keepWorldPose = true);
    Transform* root();
    int childCount() const { return static_cast<int>(m_children.size()); }
    Transform* GetChild(int index) const { return m_children[static_cast<size_t>(index)]; }
    const std::vector<Transform*>& children() const { return m_children; }
    // Direct child by name; "a/b" walks down a path.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform* ancestor) const;
    int GetSiblingIndex() const;

private:
    friend class GameObject;
    friend class Scene;
    void DetachFromParent();

    GameObject* m_gameObject;
    Transform* m_parent = nullptr;
    std::vector<Transform*> m_children;
    Vec3 m_localPosition{0.0f};
    Quat m_localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 m_localScale{1.0f};
};
