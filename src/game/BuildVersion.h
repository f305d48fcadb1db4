#pragma once
// The version text of the options panel: "ver." + application version + "." + build number,
// with a trailing "d" in debug builds (application 1.4, build 57: "ver.1.4.57", "ver.1.4.57d").
#include <string>

std::string BuildVersionText();

// Makes the build number stamped at configure time available as the "teamcitybuildnumber" text
// resource. Content code calls it once at boot.
void RegisterBuildNumberResource();
