#pragma once
// The SDL window with its OpenGL ES 3.0 context. The game and the frame-ratio harness open it the
// same way, so the harness measures what players get.
#include <SDL.h>

#include <string>

struct WindowConfig {
    int width = 540, height = 960;
    bool fullscreen = false;
    bool resizable = true;
    bool vsync = true;
    bool hidden = false;
    int samples = 0; // multisampling; 0 when unavailable
    const char* title = "Tumble Stack";
};

class DesktopWindow {
public:
    DesktopWindow() = default;
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;
    ~DesktopWindow();

    // Starts SDL video, opens the window and makes a GLES 3 context current. On failure, error is a
    // one-line message naming what is missing. A size larger than the context can draw is made to
    // fit (keeping its shape) and a warning says so.
    bool Open(const WindowConfig& config, std::string& error);
    // Scales width and height down together until neither passes limit; false if they already fit.
    static bool FitWithin(int& width, int& height, int limit);
    void DrawableSize(int& width, int& height) const;
    // Window size in screen points (what mouse positions are given in).
    void WindowSize(int& width, int& height) const;
    void Swap() { SDL_GL_SwapWindow(m_window); }
    void ToggleFullscreen();
    bool IsFullscreen() const;
    // Dots per inch of the display the window is on; 160 when the display reports none.
    float Dpi(bool& reported) const;

private:
    SDL_Window* m_window = nullptr;
    SDL_GLContext m_context = nullptr;
    bool m_sdlStarted = false;
};
