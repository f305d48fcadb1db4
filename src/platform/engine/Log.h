#pragma once
// One line per entry at three levels. Tests capture lines through a sink.
#include "platform/engine/Math.h"

#include <functional>
#include <string>
#include <string_view>

enum class eLogLevel { Info = 0, Warning = 1, Error = 2 };

namespace Log {

using Sink = std::function<void(eLogLevel, std::string_view)>;

void Info(std::string_view line);
void Warning(std::string_view line);
void Error(std::string_view line);
void Write(eLogLevel level, std::string_view line);

// Lines below the level are dropped before they reach any sink.
void SetMinLevel(eLogLevel level);
// Returns a token for RemoveSink. The console sink is installed by the entry point.
int AddSink(Sink sink);
void RemoveSink(int token);

const char* LevelName(eLogLevel level);
bool TryParseLevel(std::string_view text, eLogLevel& out);

} // namespace Log

// Texts as the game writes numbers and flags into its log lines.
std::string Str(bool value);  // "True" / "False"
std::string Str(int value);   // plain decimal
std::string Str(float value); // shortest form, up to 7 significant digits: 40, 40.5, 0.1
std::string Str(double value);
// "(x, y, z)" with one decimal each.
std::string Str(Vec3 value);
