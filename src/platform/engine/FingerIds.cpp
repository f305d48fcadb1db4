/*
 * Gives each device finger the lowest free small number and keeps it until released.
 */
#include "platform/engine/FingerIds.h"

#include "platform/engine/PointerInput.h"

#include <algorithm>

int FingerIds::Acquire(int64_t deviceId, const PointerInput& input)
{
    if (auto it = m_ids.find(deviceId); it != m_ids.end())
        return it->second;
    int small = 0;
    // A number can be down in the input without being in m_ids, so both are asked before it is
    // handed out.
    while (InUse(small) || input.IsFingerDown(small))
        ++small;
    m_ids[deviceId] = small;
    return small;
}

int FingerIds::Find(int64_t deviceId) const
{
    auto it = m_ids.find(deviceId);
    return it == m_ids.end() ? -1 : it->second;
}

bool FingerIds::InUse(int small) const
{
    return std::any_of(m_ids.begin(), m_ids.end(), [small](const auto& p) { return p.second == small; });
}
