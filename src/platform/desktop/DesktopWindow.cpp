#include "platform/desktop/DesktopWindow.h"

#include "platform/engine/Log.h"
#include "platform/render/Gl.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace {
constexpr const char* GLES_HINT = "install libgles-dev and libgl1-mesa-dri";
constexpr const char* NO_DISPLAY_HINT =
    "run with SDL_VIDEODRIVER=offscreen for an invisible window, or with --headless for no window at all";

bool IsSet(const char* name)
{
    const char* value = SDL_getenv(name);
    return value && *value;
}

// Drivers that open no window anyone can see. SDL falls back to them when it finds no display,
// and a game nobody can see would run until killed.
bool IsInvisibleDriver(const char* name)
{
    return name && (std::strcmp(name, "offscreen") == 0 || std::strcmp(name, "dummy") == 0);
}

void SetAttributes(int samples)
{
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
}
} // namespace

DesktopWindow::~DesktopWindow()
{
    if (m_context)
        SDL_GL_DeleteContext(m_context);
    if (m_window)
        SDL_DestroyWindow(m_window);
    if (m_sdlStarted)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

namespace {
// What every OpenGL ES 3.0 context can draw on a side (its required minimum renderbuffer size).
constexpr int MIN_GLES3_DRAWABLE = 2048;
// Past any display made (8K is 7680 wide); a software rasteriser takes minutes a frame beyond it.
constexpr int MAX_WINDOW_SIDE = 8192;
} // namespace

bool DesktopWindow::Open(const WindowConfig& config, std::string& error)
{
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");      // real touches only from the touch screen
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");      // and no mouse copies of them
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1"); // the game decides through SetKeepScreenOn
    const bool driverChosen = IsSet("SDL_VIDEODRIVER");
    if (!driverChosen && !IsSet("DISPLAY") && !IsSet("WAYLAND_DISPLAY")) {
        error = std::string("no display (neither DISPLAY nor WAYLAND_DISPLAY is set); ") + NO_DISPLAY_HINT;
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("cannot open a window (") + SDL_GetError() + "); " + NO_DISPLAY_HINT;
        return false;
    }
    m_sdlStarted = true;
    if (!driverChosen && IsInvisibleDriver(SDL_GetCurrentVideoDriver())) {
        error = std::string("no display to open a window on; ") + NO_DISPLAY_HINT;
        return false;
    }
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (config.resizable)
        flags |= SDL_WINDOW_RESIZABLE;
    flags |= config.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    // Past any display made the game draws nothing more; past what the context draws it cannot. The
    // first is known now, the second once a context exists: then the window is made again to fit.
    int width = config.width, height = config.height;
    int limit = MAX_WINDOW_SIDE;
    FitWithin(width, height, limit);
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!CreateWindowAndContext(config, flags, width, height, error))
            return false;
        GLint renderbuffer = 0, viewport[2] = {0, 0};
        glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &renderbuffer);
        glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
        limit = std::clamp(std::min({renderbuffer, viewport[0], viewport[1], limit}), MIN_GLES3_DRAWABLE, limit);
        if (!FitWithin(width, height, limit))
            break;
        SDL_GL_DeleteContext(m_context);
        SDL_DestroyWindow(m_window);
        m_context = nullptr;
        m_window = nullptr;
    }
    if (width != config.width || height != config.height)
        Log::Warning("DESKTOP: a " + std::to_string(config.width) + "x" + std::to_string(config.height) +
                     " window is larger than the game draws with this GL context (at most " + std::to_string(limit) +
                     " a side); using " + std::to_string(width) + "x" + std::to_string(height));
    SDL_GL_SetSwapInterval(config.vsync ? 1 : 0);
    // Opened as a window first, so leaving fullscreen has a size to go back to.
    if (config.fullscreen)
        SetFullscreen(true);
    return true;
}

bool DesktopWindow::CreateWindowAndContext(const WindowConfig& config, Uint32 flags, int width, int height,
                                           std::string& error)
{
    for (int samples : {config.samples, 0}) {
        SetAttributes(samples);
        m_window = SDL_CreateWindow(config.title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
        if (m_window)
            m_context = SDL_GL_CreateContext(m_window);
        if (m_context)
            break;
        if (m_window) {
            SDL_DestroyWindow(m_window);
            m_window = nullptr;
        }
        if (samples == 0)
            break;
    }
    if (!m_context) {
        error = std::string("no OpenGL ES 3.0 context (") + SDL_GetError() + "); " + GLES_HINT;
        return false;
    }
    GLint major = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (major < 3 || !version || std::strncmp(version, "OpenGL ES", 9) != 0) {
        error = std::string("no OpenGL ES 3.0 context (driver offers ") + (version ? version : "nothing") + "); " +
                GLES_HINT;
        return false;
    }
    return true;
}

bool DesktopWindow::FitWithin(int& width, int& height, int limit)
{
    const int longest = std::max(width, height);
    if (longest <= limit)
        return false;
    const double scale = static_cast<double>(limit) / static_cast<double>(longest);
    width = std::clamp(static_cast<int>(width * scale), 1, limit);
    height = std::clamp(static_cast<int>(height * scale), 1, limit);
    return true;
}

void DesktopWindow::DrawableSize(int& width, int& height) const { SDL_GL_GetDrawableSize(m_window, &width, &height); }

void DesktopWindow::WindowSize(int& width, int& height) const { SDL_GetWindowSize(m_window, &width, &height); }

bool DesktopWindow::HasWindowManager() const
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(m_window, &info) || info.subsystem != SDL_SYSWM_X11)
        return true; // Wayland always has its compositor; other drivers show nothing to manage
    // A running manager names its check window on the root, and the check window names itself.
    Display* display = info.info.x11.display;
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None)
        return false;
    auto checkWindowOf = [&](Window w) -> Window {
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        Window found = None;
        if (XGetWindowProperty(display, w, check, 0, 1, False, XA_WINDOW, &type, &format, &count, &after, &data) ==
                Success &&
            type == XA_WINDOW && format == 32 && count == 1 && data)
            found = *reinterpret_cast<Window*>(data);
        if (data)
            XFree(data);
        return found;
    };
    // A manager that died leaves its property behind; its window is gone and the error is ignored.
    int (*previous)(Display*, XErrorEvent*) = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    const Window child = checkWindowOf(DefaultRootWindow(display));
    const bool alive = child != None && checkWindowOf(child) == child;
    XSync(display, False);
    XSetErrorHandler(previous);
    return alive;
}

void DesktopWindow::SetFullscreen(bool fullscreen)
{
    if (fullscreen == m_fullscreen || !m_window)
        return;
    if (fullscreen) {
        SDL_GetWindowPosition(m_window, &m_windowed.x, &m_windowed.y);
        SDL_GetWindowSize(m_window, &m_windowed.w, &m_windowed.h);
        m_byWindowManager = HasWindowManager();
        if (m_byWindowManager) {
            SDL_SetWindowFullscreen(m_window, SDL_WINDOW_FULLSCREEN_DESKTOP);
        } else {
            // SDL would only ask for fullscreen and take the answer for granted: nobody answers, and
            // it draws a screenful into the old window. Cover the display instead.
            SDL_Rect bounds{0, 0, 0, 0};
            const int display = SDL_GetWindowDisplayIndex(m_window);
            if (display < 0 || SDL_GetDisplayBounds(display, &bounds) != 0 || bounds.w <= 0 || bounds.h <= 0)
                return;
            SDL_SetWindowBordered(m_window, SDL_FALSE);
            SDL_SetWindowPosition(m_window, bounds.x, bounds.y);
            SDL_SetWindowSize(m_window, bounds.w, bounds.h);
            SDL_RaiseWindow(m_window);
        }
        m_fullscreen = true;
        return;
    }
    if (m_byWindowManager)
        SDL_SetWindowFullscreen(m_window, 0);
    else
        SDL_SetWindowBordered(m_window, SDL_TRUE);
    // Managers usually restore the size themselves; asking again costs nothing and covers those that do not.
    SDL_SetWindowSize(m_window, m_windowed.w, m_windowed.h);
    SDL_SetWindowPosition(m_window, m_windowed.x, m_windowed.y);
    m_fullscreen = false;
}

float DesktopWindow::Dpi(bool& reported) const
{
    float ddpi = 0, hdpi = 0, vdpi = 0;
    const int display = SDL_GetWindowDisplayIndex(m_window);
    reported = display >= 0 && SDL_GetDisplayDPI(display, &ddpi, &hdpi, &vdpi) == 0 && ddpi > 1.0f;
    return reported ? ddpi : 160.0f;
}
