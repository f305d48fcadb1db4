#pragma once
// The renderer's frame-time harness: the game's frame rate against a bare clear-and-swap loop in the
// same run. It needs a real window, so it exists only in desktop builds.
#if TS_HAS_DESKTOP
int RunFrameRatio(int argc, char** argv);
#endif
