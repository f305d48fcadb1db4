/*
 * Moves a won level's bonus forward in named steps. Most steps are a target phase given to Run,
 * which lets the painter play until it gets there; the tap prompt and the next-level offer are
 * read from the game's state instead. WaitForTapPrompt takes the controls from the painter, so the
 * test calls Tap itself afterwards.
 */
#include "BonusDriver.h"

#include "game/GameManager.h"
#include "platform/engine/Input.h"
#include "platform/headless/HeadlessBackend.h"

bool BonusDriver::Run(PaintBot::ePhase phase, std::string& error)
{
    // Begins only from Idle, so a bonus already under way goes on from where it stands.
    if (m_painter.Phase() == PaintBot::ePhase::Idle)
        m_painter.Begin(false);
    if (m_painter.RunUntil(m_backend, phase))
        return true;
    // The painter's own reason comes first; without one, the bonus ended before it reached the
    // phase.
    error = m_painter.Error().empty() ? "the bonus ended before that step" : m_painter.Error();
    return false;
}

bool BonusDriver::WaitForPainting(std::string& error) { return Run(PaintBot::ePhase::Painting, error); }
bool BonusDriver::PaintUntilCovered(std::string& error) { return Run(PaintBot::ePhase::WaitForCurl, error); }
bool BonusDriver::WaitForCurl(std::string& error) { return Run(PaintBot::ePhase::Peeling, error); }

bool BonusDriver::Peel(bool selfPeel, std::string& error)
{
    m_painter.SetSelfPeel(selfPeel);
    return Run(PaintBot::ePhase::WaitForTap, error);
}

bool BonusDriver::WaitForTapPrompt(std::string& error)
{
    if (!Run(PaintBot::ePhase::WaitForTap, error))
        return false;
    // The painter would tap as soon as the game waits for it: the test taps instead.
    m_painter.Abandon();
    const bool waiting = m_backend.StepUntil(
        [] {
            const GameManager* gm = GameManager::Instance();
            return gm && gm->State == eState::WaitForTap;
        },
        300);
    if (!waiting)
        error = "the game never waited for the tap";
    return waiting;
}

void BonusDriver::Tap()
{
    const Vec2 middle(static_cast<float>(Screen::width()) * 0.5f, static_cast<float>(Screen::height()) * 0.5f);
    m_backend.TouchDown(0, middle);
    // A frame after the press and another after the release, so the game sees them as separate
    // events.
    m_backend.Step();
    m_backend.TouchUp(0);
    m_backend.Step();
}

bool BonusDriver::WaitForNextLevelOffer(std::string& error)
{
    GameManager* gm = GameManager::Instance();
    if (!gm) {
        error = "the game has no GameManager";
        return false;
    }
    // The offer may already stand, in which case no further event would announce it.
    bool offered = gm->State == eState::FinalAnimationComplete;
    // The handler latches the offer, so it counts even if the state has moved on by the time
    // StepUntil looks.
    const int token =
        gm->OnStateChangedEvent.Add([&offered](eState s) { offered |= s == eState::FinalAnimationComplete; });
    const bool ok = m_backend.StepUntil([&offered] { return offered; }, 120 * 60);
    // The handler refers to a local variable, so it has to be removed before this returns, on
    // failure too.
    gm->OnStateChangedEvent.Remove(token);
    if (!ok)
        error = "the next level was never offered";
    return ok;
}

bool BonusDriver::FinishLevel(bool selfPeel, std::string& error)
{
    m_painter.SetSelfPeel(selfPeel);
    return Run(PaintBot::ePhase::Done, error);
}
