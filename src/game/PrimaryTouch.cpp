#include "game/PrimaryTouch.h"

#include "platform/engine/Input.h"

namespace PrimaryTouch {
namespace {

// The first touch of the frame; a finger that lifts still counts in the frame it lifts.
const Touch* First() { return Input::touchCount() > 0 ? &Input::GetTouch(0) : nullptr; }

} // namespace

bool Pressed()
{
    const Touch* t = First();
    return t ? t->phase == eTouchPhase::Began : Input::GetMouseButtonDown();
}

bool Held()
{
    const Touch* t = First();
    return t ? t->phase != eTouchPhase::Canceled : Input::GetMouseButton();
}

bool Released()
{
    const Touch* t = First();
    return t ? t->phase == eTouchPhase::Ended : Input::GetMouseButtonUp();
}

Vec2 Position()
{
    const Touch* t = First();
    return t ? t->position : Input::mousePosition();
}

} // namespace PrimaryTouch
