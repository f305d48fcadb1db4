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
    // Fullscreen on the window's display, and back to the window's earlier size and place. With a
    // window manager it asks the manager; an X server without one is asked to move and resize the
    // window itself, which it does at once.
    void SetFullscreen(bool fullscreen);
    void ToggleFullscreen() { SetFullscreen(!m_fullscreen); }
    bool IsFullscreen() const { return m_fullscreen; }
    SDL_Window* Handle() const { return m_window; }
    // Dots per inch of the display the window is on; 160 when the display reports none.
    float Dpi(bool& reported) const;

private:
    // The window and a current GLES 3 context at this size (multisampled if asked, else without).
    bool CreateWindowAndContext(const WindowConfig& config, Uint32 flags, int width, int height, std::string& error);
    // False only under an X server that no window manager runs: nobody would answer SDL's request.
    bool HasWindowManager() const;

    SDL_Window* m_window = nullptr;
    SDL_GLContext m_context = nullptr;
    bool m_sdlStarted = false;
    bool m_fullscreen = false;
    bool m_byWindowManager = false;  // how the current fullscreen was made
    SDL_Rect m_windowed{0, 0, 0, 0}; // place and size to go back to
};
