/*
 * Writes one info line to the log for each haptic pattern.
 */
#include "platform/sdk/LoggingHaptics.h"

#include "platform/engine/Log.h"

void LoggingHaptics::Success() { Log::Info("HAPTICS: success"); }
void LoggingHaptics::MediumImpact() { Log::Info("HAPTICS: medium impact"); }
void LoggingHaptics::Failure() { Log::Info("HAPTICS: failure"); }
