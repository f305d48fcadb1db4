/*
 * Runs the end of a won level as a chain in which each stage starts the next through a callback.
 * StartAnimation remembers the stack and sends the camera to it, and StartCelebration sways it.
 * StartBlackHoleAnimation grows the hole, then Launch sends the units off and Arrive handles each
 * landing. The landing of unit 0 leads to Close, which tells the game manager and clears up. The
 * stages share the target cell and the lists of spawned curves and fireworks, and they look their
 * objects up again after a delay because these may be gone by then.
 */
#include "scene/FinalAnimationController.h"

#include "board/Cell.h"
#include "game/GameManager.h"
#include "game/SoundController.h"
#include "platform/engine/ParticleEffect.h"
#include "platform/engine/Random.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Spline.h"
#include "scene/CameraController.h"

void FinalAnimationController::Awake()
{
    m_cameraController = CameraController::Instance();
    m_gm = GameManager::Instance();
    if (GameObject* hole = blackHole.Get())
        hole->SetActive(false);
    // The firework serves as a template and stays hidden; Launch activates the copies.
    if (ParticleEffect* fw = firework.Get())
        fw->gameObject()->SetActive(false);
}

GameManager* FinalAnimationController::Manager()
{
    // The game manager is made after this component; it is taken on first use.
    if (!m_gm)
        m_gm = GameManager::Instance();
    return m_gm.Get();
}

void FinalAnimationController::StartAnimation(Cell* cellTarget, Callback callback)
{
    // Must come before the new target is stored, since Clear kills the tweens of the cell that
    // m_cellTarget still names.
    Clear();
    m_cellTarget = cellTarget;
    if (!m_cameraController)
        m_cameraController = CameraController::Instance();
    if (CameraController* cam = m_cameraController.Get())
        cam->MoveToSandwich(cellTarget, std::move(callback));
    else if (callback)
        callback();
}

void FinalAnimationController::StartCelebration()
{
    Cell* cell = m_cellTarget.Get();
    if (!cell)
        return;
    Transform& t = cell->transform();
    // The sway is relative to the present heading: from 30 degrees it turns to 45 in 3 seconds and
    // back to 30 in 3 more. Each loop ends where it began, so the restart shows no jump.
    const float y = t.eulerAngles().y;
    m_seqLastWave.Kill();
    m_seqLastWave = Tweens::NewSequence(*cell->gameObject());
    m_seqLastWave
        .Append(
            Tweens::Rotate(t, Math::Euler(0.0f, y + SWAY_DEGREES, 0.0f), SWAY_HALF_PERIOD).SetEase(eEase::InOutCubic))
        .Append(Tweens::Rotate(t, Math::Euler(0.0f, y, 0.0f), SWAY_HALF_PERIOD).SetEase(eEase::InOutCubic))
        .SetLoops(-1, eLoopType::Restart);
}

void FinalAnimationController::StopCelebration() { m_seqLastWave.Kill(); }

void FinalAnimationController::StartBlackHoleAnimation()
{
    GameObject* hole = blackHole.Get();
    if (!hole)
        return;
    const Vec3 target = m_cameraController ? m_cameraController->CameraTargetPosition() : Vec3(0.0f);
    hole->transform().SetPosition(target + Vec3(0.0f, 0.0f, -3.0f));
    hole->SetActive(true);
    // Starts from nothing, so the bounce grows the hole to full size in 0.3 seconds. Launch waits
    // for that to complete, so no unit flies before the hole is open.
    hole->transform().SetLocalScale(Vec3(0.0f));
    Ref<FinalAnimationController> self(this);
    Tweens::Kill(hole->transform());
    Tweens::Scale(hole->transform(), 1.0f, 0.3f).SetEase(eEase::OutBounce).OnComplete([self] {
        if (FinalAnimationController* fa = self.Get())
            fa->StartRoutine(fa->Launch());
    });
}

// Makes a three-point curve from the unit to a random spot on the ground, and returns null without
// a prefab. The end lies within 2 units of (0, 0, -4). The middle point is the midpoint raised by
// 5, with up to 2 of jitter in x and y: from (0, 3, 0) to (0, 0, -4) it is (0, 6.5, -2) before the
// jitter.
Spline* FinalAnimationController::MakeCurve(Vec3 start)
{
    const Spline* prefab = splinePrefab.Get();
    Spline* curve = prefab ? Instantiate(*prefab) : nullptr;
    if (!curve)
        return nullptr;
    curve->gameObject()->SetActive(true);
    // Recorded so that Clear can destroy the curve; nothing removes it when its unit lands.
    m_splineList.emplace_back(curve);
    const Vec2 c = Random::InsideUnitCircle();
    const Vec3 end(c.x * 2.0f, 0.0f, c.y * 2.0f - 4.0f);
    const Vec3 s = Random::InsideUnitSphere();
    const Vec3 apex = (start + end) * 0.5f + Vec3(s.x * 2.0f, s.y * 2.0f, 0.0f) + Vec3(0.0f, 5.0f, 0.0f);
    curve->SetPoint(0, start);
    curve->SetPoint(2, end);
    curve->SetPoint(1, apex);
    return curve;
}

// Sends the units off from the last list index down to 0, one every 0.3 seconds. A flight lasts 1
// second, so up to four are in the air at once.
Routine FinalAnimationController::Launch()
{
    Cell* cell = m_cellTarget.Get();
    if (!cell)
        co_return;
    cell->DisableNumber();
    const int n = static_cast<int>(cell->UnitList().size());
    for (int i = n - 1; i >= 0; --i) {
        // Looked up again on each pass, because the cell may have gone or its list shrunk during
        // the wait.
        cell = m_cellTarget.Get();
        if (!cell || static_cast<size_t>(i) >= cell->UnitList().size())
            co_return;
        GameObject* unitObject = cell->UnitList()[static_cast<size_t>(i)]->RootObject();
        if (unitObject) {
            const Vec3 start = unitObject->transform().position();
            Spline* curve = MakeCurve(start);
            if (const ParticleEffect* fw = firework.Get()) {
                GameObject* copy = Instantiate(*fw->gameObject());
                copy->transform().SetPosition(start);
                copy->SetActive(true);
                if (auto* effect = copy->GetComponent<ParticleEffect>())
                    m_fireworks.emplace_back(effect);
            }
            if (SoundController* sound = SoundController::Instance())
                sound->PlayWhoosh();
            if (curve) {
                SplineWalker* walker = SplineWalker::Attach(*unitObject, *curve, UNIT_FLIGHT_TIME, true);
                // The delay of 0.8 and the move of 0.2 add up to UNIT_FLIGHT_TIME, so the hole
                // reaches the curve's end together with the unit. Change these together.
                if (GameObject* hole = blackHole.Get())
                    Tweens::Move(hole->transform(), curve->GetPoint(2), 0.2f).SetDelay(0.8f);
                Ref<FinalAnimationController> self(this);
                Ref<GameObject> unitRef(unitObject);
                const size_t slot = static_cast<size_t>(i);
                walker->OnComplete.Add([self, unitRef, i, slot] {
                    if (FinalAnimationController* fa = self.Get())
                        fa->Arrive(unitRef, i, slot);
                });
            } else {
                // Without a curve the unit counts as landed at once, so unit 0 still leads to
                // Close.
                Arrive(Ref<GameObject>(unitObject), i, static_cast<size_t>(i));
            }
        }
        co_await WaitSeconds(LAUNCH_INTERVAL);
    }
}

void FinalAnimationController::Arrive(Ref<GameObject> unitObject, int index, size_t unitSlot)
{
    if (GameManager* gm = Manager())
        gm->DoMediumVibrate();
    if (ParticleEffect* splash = blackHoleSplash.Get()) {
        if (GameObject* hole = blackHole.Get())
            splash->transform().SetPosition(hole->transform().position());
        splash->gameObject()->SetActive(true);
        splash->Play();
    }
    if (GameObject* unit = unitObject.Get())
        if (auto* walker = unit->GetComponent<SplineWalker>())
            Destroy(walker);
    // The unit is cleared in its slot and not erased from the list here, as the units still in
    // flight refer to theirs by index.
    if (Cell* cell = m_cellTarget.Get())
        if (unitSlot < cell->UnitList().size())
            cell->UnitList()[unitSlot]->Clear();
    if (GameObject* hole = blackHole.Get())
        Tweens::PunchScale(hole->transform(), Vec3(0.1f), 0.3f, 10, 1.0f);
    // Index 0 is launched last and the flights are equally long, so its landing ends the show.
    if (index == 0)
        Close();
}

void FinalAnimationController::Close()
{
    GameObject* hole = blackHole.Get();
    if (!hole)
        return;
    Ref<FinalAnimationController> self(this);
    Ref<GameObject> holeRef(hole);
    // Drops the bump Arrive has just started and a move still running, which would otherwise
    // compete with the closing tweens.
    Tweens::Kill(hole->transform());
    Tweens::PunchScale(hole->transform(), Vec3(0.2f), 0.3f, 10, 1.0f).OnComplete([self, holeRef] {
        GameObject* h = holeRef.Get();
        if (!h)
            return;
        Tweens::Scale(h->transform(), 0.0f, 0.5f).SetEase(eEase::InBounce).OnComplete([self] {
            FinalAnimationController* fa = self.Get();
            if (!fa)
                return;
            // The only place that reports the end of the animation. Stop kills the hole's tweens
            // that lead here, so an abandoned celebration goes unreported.
            if (GameManager* gm = fa->Manager())
                gm->OnCompleteFinalAnimation();
            fa->Clear();
        });
    });
}

// Removes the sway and the spawned objects, but leaves running routines, the hole and the target
// cell alone; Stop deals with those. Calling it again is harmless, as both lists are then empty.
void FinalAnimationController::Clear()
{
    if (Cell* cell = m_cellTarget.Get())
        Tweens::Kill(cell->transform());
    m_seqLastWave.Kill();
    for (const Ref<Spline>& curve : m_splineList)
        if (Spline* s = curve.Get())
            Destroy(s->gameObject());
    m_splineList.clear();
    for (const Ref<ParticleEffect>& fw : m_fireworks)
        if (ParticleEffect* effect = fw.Get())
            Destroy(effect->gameObject());
    m_fireworks.clear();
}

void FinalAnimationController::Stop()
{
    // The order matters: first Launch is halted so that no further unit starts, then the walkers
    // go before Clear destroys the curves they follow, and the target is reset last because Clear
    // still needs it.
    StopAllRoutines();
    if (Cell* cell = m_cellTarget.Get())
        for (const UnitPtr& unit : cell->UnitList())
            if (GameObject* root = unit->RootObject())
                if (auto* walker = root->GetComponent<SplineWalker>())
                    Destroy(walker);
    if (GameObject* hole = blackHole.Get()) {
        Tweens::Kill(hole->transform());
        hole->SetActive(false);
    }
    Clear();
    m_cellTarget.Reset();
}
