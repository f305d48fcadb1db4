/*
 * Both queries read touches first and turn to the mouse only when there are none. The position is
 * written only when the answer is true.
 */
#include "ui/PrimaryPointer.h"

#include "platform/engine/Input.h"

bool PrimaryPointer::WentDown(Vec2& at)
{
    // Only touch 0 counts: a second finger landing while the first is held is not a press.
    if (Input::touchCount() > 0) {
        const Touch& first = Input::GetTouch(0);
        if (first.phase != eTouchPhase::Began)
            return false;
        at = first.position;
        return true;
    }
    if (!Input::GetMouseButtonDown())
        return false;
    at = Input::mousePosition();
    return true;
}

bool PrimaryPointer::WentUp(Vec2& at)
{
    if (Input::touchCount() > 0) {
        const Touch& first = Input::GetTouch(0);
        if (first.phase != eTouchPhase::Ended)
            return false;
        at = first.position;
        return true;
    }
    if (!Input::GetMouseButtonUp())
        return false;
    at = Input::mousePosition();
    return true;
}
