#pragma once
// Opens web links from the interface. Only http and https addresses reach the device; anything
// else (an empty setting, a file path, another scheme) is refused with one warning.
#include <string>

class ExternalLink {
public:
    // `who` names the caller in the warning. Returns whether the device was asked to open it.
    static bool Open(const std::string& url, const char* who);
};
