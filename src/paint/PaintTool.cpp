/*
 * Moves the spray tool between its rest point and the paint target with one blend value,
 * m_currentTime, where 0 is at rest and 1 is at the target. EnableSpray and DisableSpray choose
 * the direction and switch the effects, and Update then advances the blend and places the tool.
 * SetPosition only stores the target and returns the arrival flag that the last Update worked out.
 * Each reference is looked up at its use and skipped when it is unset.
 */
#include "paint/PaintTool.h"

#include "game/SoundController.h"
#include "platform/engine/ParticleEffect.h"
#include "platform/engine/Rendering.h"
#include "platform/engine/Tween.h"

#include <algorithm>

// Switches the renderer itself, not its game object.
void PaintTool::SetActive(const Ref<SpriteRenderer>& renderer, bool active)
{
    if (SpriteRenderer* r = renderer.Get())
        r->SetEnabled(active);
}

void PaintTool::Awake()
{
    if (ParticleEffect* smoke = psSmoke.Get()) {
        smoke->gameObject()->SetActive(false);
        smoke->Stop();
    }
    SetActive(spriteCircle, false);
    SetActive(spriteSpray, false);
    if (SpriteRenderer* bottle = spriteBottle.Get())
        bottle->gameObject()->SetActive(false);
    if (ParticleEffect* puff = psPuff.Get())
        puff->gameObject()->SetActive(false);
}

void PaintTool::SetColor(Rgba col)
{
    // The cone and the smoke keep their own alpha; the bottle part takes the colour whole.
    if (SpriteRenderer* spray = spriteSpray.Get())
        spray->color = col.WithAlpha(spray->color.a);
    if (ParticleEffect* smoke = psSmoke.Get())
        smoke->startColor = col.WithAlpha(smoke->startColor.a);
    if (SpriteRenderer* part = spriteBottleColor.Get())
        part->color = col;
}

void PaintTool::EnableTool()
{
    if (GameObject* rest = startPosition.Get())
        transform().SetPosition(rest->transform().position());
    SpriteRenderer* bottle = spriteBottle.Get();
    if (bottle)
        bottle->gameObject()->SetActive(true);
    if (ParticleEffect* puff = psPuff.Get()) {
        puff->gameObject()->SetActive(true);
        if (bottle)
            puff->transform().SetPosition(bottle->transform().position());
    }
    if (bottle) {
        Transform& t = bottle->transform();
        // Ends a punch still running, so two tweens do not pull at the same transform.
        Tweens::Kill(t);
        Tweens::PunchPosition(t, {0.0f, 0.0f, 0.1f}, 0.5f, 10, 1.0f);
    }
}

void PaintTool::DisableTool()
{
    if (SpriteRenderer* bottle = spriteBottle.Get())
        bottle->gameObject()->SetActive(false);
    if (ParticleEffect* puff = psPuff.Get())
        puff->gameObject()->SetActive(false);
}

void PaintTool::EnableSpray()
{
    m_sprayEnabled = true;
    if (ParticleEffect* smoke = psSmoke.Get())
        smoke->gameObject()->SetActive(true);
    SetActive(spriteCircle, true);
    SetActive(spriteSpray, true);
    if (SpriteRenderer* bottle = spriteBottle.Get())
        bottle->gameObject()->SetActive(true);
    m_currentTime = 0.0f;
    // With no time left on the clock, the first Update of a spray plays the sound at once.
    m_soundClock = 0.0f;
    if (ParticleEffect* smoke = psSmoke.Get())
        smoke->Play();
}

void PaintTool::DisableSpray()
{
    m_sprayEnabled = false;
    m_currentTime = 1.0f;
    if (ParticleEffect* smoke = psSmoke.Get()) {
        smoke->gameObject()->SetActive(false);
        smoke->Stop();
    }
    SetActive(spriteCircle, false);
    SetActive(spriteSpray, false);
}

bool PaintTool::SetPosition(Vec3 pos)
{
    m_paintPosition = pos;
    return m_paintInPosition;
}

void PaintTool::Update()
{
    // Three units a second: a 1/60 s frame adds 0.05, so the flight takes about a third of a
    // second.
    const float a = Time::deltaTime() * 3.0f;
    if (m_sprayEnabled) {
        m_currentTime += a;
        if (m_currentTime > 1.0f) {
            m_currentTime = 1.0f;
            m_paintInPosition = true;
        } else {
            m_paintInPosition = false;
        }
        // The can hisses in short bursts for as long as the finger holds it down.
        m_soundClock -= Time::deltaTime();
        if (m_soundClock <= 0.0f) {
            // Starting a full interval afresh gives one sound after a long frame, not one for each
            // interval missed.
            m_soundClock = SPRAY_SOUND_INTERVAL;
            if (SoundController* sound = SoundController::Instance())
                sound->PlaySpray();
        }
    } else {
        m_currentTime = std::max(m_currentTime - a, 0.0f);
    }
    const Vec3 rest = startPosition ? startPosition->transform().position() : transform().position();
    transform().SetPosition(Math::Lerp(rest, m_paintPosition, Math::Clamp01(m_currentTime)));
}
