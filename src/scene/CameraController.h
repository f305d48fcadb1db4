#pragma once
// The game camera: frames each board from a fixed high, tilted viewpoint, and after a win flies
// to the stack, above it and back out, looking at a separately moving "flying target".
//
// The framing distance is designed for a portrait 9:16 screen. Other windows get it too wherever
// the whole board fits with FRAME_MARGIN to spare; a narrower window (the taller phones) moves the
// camera back just enough that it does, and a landscape window brings it closer so the board uses
// the height as it uses the width in portrait. A camera still standing where the framing put it
// follows the window as it is resized.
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
    // Room kept between the framed board and every window edge, as a share of the shorter side.
    static constexpr float FRAME_MARGIN = 0.06f;

    // s(p) = 3p^2 - 2p^3, written as the flights evaluate it.
    static float Smooth(float p) { return p * (p * 3.0f) + p * (p * (p * -2.0f)); }

    void Awake() override;
    void LateUpdate() override;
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
    // The designed distance d fitted to the window: at least what the whole board needs.
    float WindowDistance(Vec3 target, Vec3 size, float d) const;
    // Places the camera on the line through target along its forward, at WindowDistance.
    void ApplyFraming(bool log);

    Ref<GameObject> m_target;
    Ref<Camera> m_cam;
    Vec3 m_startPosition = StartPosition();
    Quat m_startRotation = Math::Euler(StartEuler());
    Vec3 m_lookTargetOnStart{0.0f};
    Vec3 cameraTo{0.0f};

    // The last framing, kept so a resized window can be framed again.
    struct Framing {
        bool active = false;
        Vec3 target{0.0f}, size{0.0f};
        float distance = 0.0f; // the designed one, after the minimum
        int width = 0, height = 0;
        Vec3 position{0.0f}; // where it put the camera
    };
    Framing m_framing;
};
