#include "platform/engine/Input.h"

#include <algorithm>

bool Input::GetKeyUp(eKey key)
{
    return std::find(s_state.keysUp.begin(), s_state.keysUp.end(), key) != s_state.keysUp.end();
}

bool Input::UseKeyUp(eKey key)
{
    if (!GetKeyUp(key))
        return false;
    s_state.keysUsed.push_back(key);
    return true;
}

bool Input::IsKeyUpUnused(eKey key)
{
    const auto& used = s_state.keysUsed;
    return GetKeyUp(key) && std::find(used.begin(), used.end(), key) == used.end();
}

bool Input::IsPointerOverUI(int fingerId) { return s_overUI ? s_overUI(fingerId) : false; }
