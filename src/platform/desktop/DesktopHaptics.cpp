/*
 * Answers each haptic request with a single info line in the log.
 */
#include "platform/desktop/DesktopHaptics.h"

#include "platform/engine/Log.h"

void DesktopHaptics::Success() { Log::Info("HAPTICS: success"); }
void DesktopHaptics::MediumImpact() { Log::Info("HAPTICS: medium impact"); }
void DesktopHaptics::Failure() { Log::Info("HAPTICS: failure"); }
