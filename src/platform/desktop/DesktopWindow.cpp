#include "platform/desktop/DesktopWindow.h"

#include "platform/engine/Log.h"
#include "platform/render/Gl.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {
constexpr const char* GLES_HINT = "install libgles-dev and libgl1-mesa-dri";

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
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("cannot open a window (") + SDL_GetError() +
                "); without a display, run with SDL_VIDEODRIVER=offscreen";
        return false;
    }
    m_sdlStarted = true;
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (config.resizable)
        flags |= SDL_WINDOW_RESIZABLE;
    if (config.fullscreen)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    flags |= config.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    // The context's limits are known only once it exists: start no larger than any GLES 3 context
    // draws (2048), then grow to the size asked for, or as near as the context allows.
    int width = config.width, height = config.height;
    int startWidth = width, startHeight = height;
    FitWithin(startWidth, startHeight, MIN_GLES3_DRAWABLE);
    for (int samples : {config.samples, 0}) {
        SetAttributes(samples);
        m_window = SDL_CreateWindow(config.title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, startWidth,
                                    startHeight, flags);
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
    GLint renderbuffer = 0, viewport[2] = {0, 0};
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &renderbuffer);
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
    const int limit =
        std::clamp(std::min({renderbuffer, viewport[0], viewport[1]}), MIN_GLES3_DRAWABLE, MAX_WINDOW_SIDE);
    if (FitWithin(width, height, limit))
        Log::Warning("DESKTOP: a " + std::to_string(config.width) + "x" + std::to_string(config.height) +
                     " window is larger than the game draws with this GL context (at most " + std::to_string(limit) +
                     " a side); using " + std::to_string(width) + "x" + std::to_string(height));
    if (width != startWidth || height != startHeight)
        SDL_SetWindowSize(m_window, width, height);
    SDL_GL_SetSwapInterval(config.vsync ? 1 : 0);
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

void DesktopWindow::ToggleFullscreen()
{
    SDL_SetWindowFullscreen(m_window, IsFullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

bool DesktopWindow::IsFullscreen() const
{
    return (SDL_GetWindowFlags(m_window) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
}

float DesktopWindow::Dpi(bool& reported) const
{
    float ddpi = 0, hdpi = 0, vdpi = 0;
    const int display = SDL_GetWindowDisplayIndex(m_window);
    reported = display >= 0 && SDL_GetDisplayDPI(display, &ddpi, &hdpi, &vdpi) == 0 && ddpi > 1.0f;
    return reported ? ddpi : 160.0f;
}
