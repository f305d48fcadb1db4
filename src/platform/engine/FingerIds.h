#pragma once
// Touch screens and browsers number their fingers with large ids; the game expects small ones, as a
// phone gives: the lowest number not held by another finger.
#include <cstdint>
#include <map>

class PointerInput;

class FingerIds {
public:
    int Acquire(int64_t deviceId, const PointerInput& input);
    // -1 for a finger that never went down here.
    int Find(int64_t deviceId) const;
    void Release(int64_t deviceId) { m_ids.erase(deviceId); }
    void Clear() { m_ids.clear(); }

private:
    bool InUse(int small) const;
    std::map<int64_t, int> m_ids;
};
