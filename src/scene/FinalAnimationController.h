#pragma once
// The end of a won level around the finished stack: the camera's flight to it, the gentle sway
// while the painting ends, and after the tap the black hole that swallows the units one by one
// from the top, each launch marked by a firework and each arrival by a splash and a bump.
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Tween.h"

#include <functional>
#include <vector>

class CameraController;
class Cell;
class GameManager;
class ParticleEffect;
class Spline;

class FinalAnimationController final : public UniqueBehaviour<FinalAnimationController> {
public:
    using Callback = std::function<void()>;

    static constexpr float SWAY_DEGREES = 15.0f;
    static constexpr float SWAY_HALF_PERIOD = 3.0f;
    static constexpr float UNIT_FLIGHT_TIME = 1.0f;
    static constexpr float LAUNCH_INTERVAL = 0.3f;

    Ref<GameObject> blackHole;
    Ref<ParticleEffect> blackHoleSplash;
    Ref<ParticleEffect> firework;
    Ref<Spline> splinePrefab;

    void StartAnimation(Cell* cellTarget, Callback callback);
    void StartCelebration();
    void StopCelebration();
    void StartBlackHoleAnimation();
    void Clear();
    // Drops a celebration under way without reporting it: a new level is starting.
    void Stop();

    const Sequence& SwayHandle() const { return m_seqLastWave; }
    Sequence& SwayHandle() { return m_seqLastWave; }
    size_t CurveCount() const { return m_splineList.size(); }
    size_t FireworkCount() const { return m_fireworks.size(); }
    const std::vector<Ref<Spline>>& Curves() const { return m_splineList; }

    void Awake() override;

private:
    Routine Launch();
    Spline* MakeCurve(Vec3 start);
    void Arrive(Ref<GameObject> unitObject, int index, size_t unitSlot);
    void Close();
    GameManager* Manager();

    Ref<CameraController> m_cameraController;
    Ref<Cell> m_cellTarget;
    std::vector<Ref<Spline>> m_splineList;
    Ref<GameManager> m_gm;
    std::vector<Ref<ParticleEffect>> m_fireworks;
    Sequence m_seqLastWave;
};
