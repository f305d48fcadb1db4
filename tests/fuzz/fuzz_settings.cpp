// The settings asset: any bytes give settings (initial values where they cannot be read).
#include "game/GameSettings.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    GameSettings::Parse(std::string(reinterpret_cast<const char*>(data), size), "gamesettings.json");
    return 0;
}
