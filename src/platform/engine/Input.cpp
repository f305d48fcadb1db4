#include "platform/engine/Input.h"

#include <algorithm>

bool Input::GetKeyUp(eKey key)
{
    return std::find(s_state.keysUp.begin(), s_state.keysUp.end(), key) != s_state.keysUp.end();
}

bool Input::IsPointerOverUI(int fingerId) { return s_overUI ? s_overUI(fingerId) : false; }
