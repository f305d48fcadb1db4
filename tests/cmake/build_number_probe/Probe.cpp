// Prints the stamped build number and the version text built from it, each in brackets.
#include "BuildNumber.h"
#include "game/BuildVersion.h"

#include <cstdio>

int main()
{
    RegisterBuildNumberResource();
    std::printf("[%s]\n[%s]\n", TS_BUILD_NUMBER_TEXT, BuildVersionText().c_str());
    return 0;
}
