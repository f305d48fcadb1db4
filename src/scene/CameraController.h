#pragma once
// The game camera: frames each board from a fixed high, tilted viewpoint, and after a win flies
// to the stack, above it and back out, looking at a separately moving "flying target".
#include "game/Singleton.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Math.h"

#include <functional>

class Camera;
class Cell;

class CameraController final : public Singleton<CameraController> {
public:
    using Callback = std::function<void()>;

    void SetCameraPosition(Vec3 target, Vec3 size);
    void Clear();
    void MoveToSandwich(Cell* cellTarget, Callback callback);
    void MoveToBeginPaint(Vec3 topCake, Callback callback);
    void MoveToCelebrate(Cell* target, Callback callback);
    Vec3 CameraPosition() const;
    Vec3 CameraTargetPosition() const;
    Vec3 LookTargetOnStart() const { return m_lookTargetOnStart; }
    static Vec3 StartPosition() { return {0.0f, 15.0f, -4.0f}; }
    static Vec3 StartEuler() { return {75.0f, 0.0f, 0.0f}; }

    // s(p) = 3p^2 - 2p^3, written as the flights evaluate it.
    static float Smooth(float p) { return p * (p * 3.0f) + p * (p * (p * -2.0f)); }

    void Awake() override;
    void RemapReferences(const CloneMap& map) override
    {
        map.Remap(m_target);
        map.Remap(m_cam);
    }

private:
    Routine SandwichFlight(Vec3 targetFrom, Vec3 targetTo, Callback callback);
    Routine MoveFlight(Vec3 targetTo, Vec3 camTo, Callback callback);
    float TanHalfFov() const;
    void LookAtTarget();

    Ref<GameObject> m_target;
    Ref<Camera> m_cam;
    Vec3 m_startPosition = StartPosition();
    Quat m_startRotation = Math::Euler(StartEuler());
    Vec3 m_lookTargetOnStart{0.0f};
    Vec3 cameraTo{0.0f};
};
