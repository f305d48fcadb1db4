/*
 * Answers key queries from this frame's shared state and keeps the list of holders that blanks
 * them out.
 */
#include "platform/engine/Input.h"

#include <algorithm>

bool Input::GetKeyUp(eKey key)
{
    const std::vector<eKey>& keys = Seen().keysUp;
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

// Claiming leaves the key in keysUp, so a second caller in the same frame also gets true.
bool Input::UseKeyUp(eKey key)
{
    if (!GetKeyUp(key))
        return false;
    s_state.keysUsed.push_back(key);
    return true;
}

bool Input::IsKeyUpUnused(eKey key)
{
    // Asked by backends, past any hold: a key the holder acted on is claimed too.
    const auto& up = s_state.keysUp;
    const auto& used = s_state.keysUsed;
    return std::find(up.begin(), up.end(), key) != up.end() && std::find(used.begin(), used.end(), key) == used.end();
}

// Null and repeats are ignored, so one Release undoes any number of Holds by the same holder.
void Input::Hold(const void* holder)
{
    if (holder && std::find(s_holders.begin(), s_holders.end(), holder) == s_holders.end())
        s_holders.push_back(holder);
}

void Input::Release(const void* holder) { std::erase(s_holders, holder); }

// False until a query is set.
bool Input::IsPointerOverUI(int fingerId) { return s_overUI ? s_overUI(fingerId) : false; }
