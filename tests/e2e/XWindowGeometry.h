#pragma once
// What the X server says about a window, kept apart: X's headers clash with the engine's names.
#include <SDL.h>

// The window's size and place as the X server has it; false when the window is not on X.
bool XWindowGeometry(SDL_Window* window, SDL_Rect& geometry);
