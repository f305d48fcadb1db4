#pragma once
// The desktop finds the renderer's font through fontconfig; other backends bring their own file.
#include <string>

// The file of the font matching the fontconfig pattern, or empty when its family is not installed.
std::string FindFontFile(const char* pattern = "DejaVu Sans:bold");
