#include "platform/engine/Input.h"

#include <algorithm>

bool Input::GetKeyUp(eKey key)
{
    const std::vector<eKey>& keys = Seen().keysUp;
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

void Input::Hold(const void* holder)
{
    if (holder && std::find(s_holders.begin(), s_holders.end(), holder) == s_holders.end())
        s_holders.push_back(holder);
}

void Input::Release(const void* holder) { std::erase(s_holders, holder); }

bool Input::IsPointerOverUI(int fingerId) { return s_overUI ? s_overUI(fingerId) : false; }
