#pragma once
// An SDK key as the stand-ins write it in the log and their files: a key is a secret, so only its
// first characters and its length, enough to tell two keys apart.
#include <algorithm>
#include <string>

inline std::string MaskedKey(const std::string& key)
{
    if (key.empty())
        return "(empty)";
    return key.substr(0, std::min<size_t>(4, key.size() / 3)) + "... (" + std::to_string(key.size()) + " characters)";
}
