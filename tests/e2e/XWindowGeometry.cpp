/*
 * Reads a window's rectangle from the X server through SDL's native handles, and leaves geometry
 * untouched on failure.
 */
#include "XWindowGeometry.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>

bool XWindowGeometry(SDL_Window* window, SDL_Rect& geometry)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return false;
    XWindowAttributes a;
    // Waits until the server has processed earlier requests, so a pending resize is counted.
    XSync(info.info.x11.display, False);
    if (!XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &a))
        return false;
    geometry = {a.x, a.y, a.width, a.height};
    return true;
}
