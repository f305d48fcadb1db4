#pragma once
// The desktop game: an SDL2 window with an OpenGL ES 3 context, the renderer, the speaker, input
// from the touch screen and the mouse (left button = finger 0), and the frame loop.
#include "platform/engine/InputScript.h"
#include "platform/render/Renderer.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

class Scene;

struct DesktopOptions {
    int width = 540, height = 960;
    bool fullscreen = false;
    int frames = -1;                                   // quit after N frames; -1 runs until the window closes
    InputScript inputScript;                           // touch script to replay
    std::vector<std::pair<int, std::string>> captures; // frame (from 1) -> PNG path
    float fixedDeltaTime = 0;                          // 0 = real clock
    bool offline = false;                              // the device reports no network
    eAntiAliasing antiAliasing = eAntiAliasing::Auto;  // how edges are smoothed
};

// Opens the window and GL context, installs the screen, input, audio device, device and haptics,
// calls buildScene(scene) once, then runs frames (the frame driver with the renderer, then swap)
// until quit. Application pause / resume and focus changes reach the scene's components. On quit
// calls onQuit(). Returns the process exit code: 0, or 1 when there is no usable window, context or
// font (one error line says what is missing) or when a frame asked for with a capture was not
// written (a write error, or the game ended before that frame).
int RunDesktopGame(const DesktopOptions& options, const std::function<void(Scene&)>& buildScene,
                   const std::function<void()>& onQuit);

// Milliseconds since the process started (well, since this library was loaded).
double MillisecondsSinceStart();
