/*
 * Runs the game in an SDL window from start-up to exit code. RunDesktopGame makes a DesktopGame,
 * whose Run calls Start once, Tick until it returns false, and then Stop. A Tick passes the SDL
 * events to m_input, brings the screen and the renderer to the current drawable size, lets the
 * frame driver run one frame, and then captures, swaps and waits. Closing the window only sets
 * m_quit, which Tick reads right after the events. Start has to succeed before any of the others
 * run, because it creates the scene and the driver they use.
 */
#include "platform/desktop/DesktopApp.h"

#include "platform/desktop/DesktopDevice.h"
#include "platform/desktop/DesktopWindow.h"
#include "platform/desktop/FontLookup.h"
#include "platform/desktop/FrameCapture.h"
#include "platform/desktop/SdlAudioDevice.h"
#include "platform/engine/FingerIds.h"
#include "platform/engine/FrameDriver.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/PointerInput.h"
#include "platform/engine/Scene.h"
#include "platform/render/FramePacer.h"
#include "platform/render/Renderer.h"

#include "platform/render/Gl.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <future>
#include <memory>

namespace {

// Set during static initialisation, before main runs. The steady clock does not jump when the
// system time is changed.
const auto PROCESS_START = std::chrono::steady_clock::now();

constexpr float MAX_FRAME_TIME = 0.1f; // a stall (window drag, debugger) is not a leap in game time

// Both Enter keys give the same result. None stands for a key the game does not use, and
// PollEvents drops it.
eKey KeyOf(SDL_Keycode code)
{
    switch (code) {
    case SDLK_z: return eKey::Z;
    case SDLK_BACKSPACE: return eKey::Backspace;
    case SDLK_r: return eKey::R;
    case SDLK_n: return eKey::N;
    case SDLK_F11: return eKey::F11;
    case SDLK_ESCAPE: return eKey::Escape;
    case SDLK_SPACE: return eKey::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return eKey::Enter;
    default: return eKey::None;
    }
}

class DesktopGame {
public:
    explicit DesktopGame(const DesktopOptions& options) : m_options(options) {}
    // Start-up, then frames until quit, then shut-down.
    int Run(const std::function<void(Scene&)>& buildScene, const std::function<void()>& onQuit);

private:
    // Window, context, renderer, screen, device services and the scene; 0, or the exit code.
    int Start(const std::function<void(Scene&)>& buildScene);
    // One frame: events, the frame itself, captures, swap and the frame limiter. False once the
    // game should quit. A minimised window runs no frame and waits a little for the next event.
    bool Tick();
    void Stop(const std::function<void()>& onQuit);

    void PollEvents();
    void HandleWindowEvent(const SDL_WindowEvent& e);
    void SetPaused(bool paused);
    Vec2 MouseToPixels(int x, int y) const;
    Vec2 TouchToPixels(float x, float y) const;
    void CaptureFrame(int frame);
    void WaitForTargetRate();

    // A reference, so the options must outlive this object.
    const DesktopOptions& m_options;
    DesktopWindow m_window;
    Renderer m_renderer;
    SdlAudioDevice m_audio;
    PointerInput m_input;
    FingerIds m_fingers;
    std::unique_ptr<Scene> m_scene;
    std::unique_ptr<FrameDriver> m_driver;
    float m_dpi = 160.0f;
    int m_fbWidth = 0, m_fbHeight = 0;
    // All three are in performance counter units: ticks per second, the start of the last frame,
    // and the time the current frame should end.
    Uint64 m_frequency = 1, m_last = 0, m_deadline = 0;
    bool m_quit = false;
    bool m_paused = false;
    bool m_minimised = false;
    int m_captureFailures = 0;
    FramePacer m_pacer;
};

int DesktopGame::Run(const std::function<void(Scene&)>& buildScene, const std::function<void()>& onQuit)
{
    // A failed start returns without Stop, so onQuit is not called.
    if (const int code = Start(buildScene); code != 0)
        return code;
    while (Tick()) {
    }
    // A frame the game quit before (the window closed, say) was asked for and never written.
    const int last = m_driver->FrameCount();
    for (const auto& [captureFrame, path] : m_options.captures)
        if (captureFrame > last) {
            Log::Error("DESKTOP: frame " + Str(captureFrame) + " was never captured to " + path +
                       ": the game ended after frame " + Str(last));
            ++m_captureFailures;
        }
    Stop(onQuit);
    return m_captureFailures == 0 ? 0 : 1;
}

int DesktopGame::Start(const std::function<void(Scene&)>& buildScene)
{
    std::string error;
    // fontconfig reads its configuration and caches while the window and its context come up.
    std::future<std::string> fontLookup =
        std::async(std::launch::async, [] { return FindFontFile("DejaVu Sans:bold"); });
    WindowConfig config;
    config.width = m_options.width;
    config.height = m_options.height;
    config.fullscreen = m_options.fullscreen;
    // Returning from here still waits for the font search, because a future from std::async blocks
    // in its destructor.
    if (!m_window.Open(config, error)) {
        Log::Error("DESKTOP: " + error);
        return 1;
    }
    const std::string fontFile = fontLookup.get();
    if (fontFile.empty()) {
        Log::Error("DESKTOP: no font: fontconfig finds no \"DejaVu Sans:bold\"; install fonts-dejavu-core");
        return 1;
    }
    m_renderer.SetAntiAliasing(m_options.antiAliasing);
    if (!m_renderer.Init(fontFile, error)) {
        Log::Error("DESKTOP: cannot start the renderer: " + error);
        return 1;
    }
    bool dpiReported = false;
    m_dpi = m_window.Dpi(dpiReported);
    if (!dpiReported)
        Log::Info("DESKTOP: the display reports no DPI; using 160");
    // The drawable size is in pixels and can exceed the window size on a high-density display.
    m_window.DrawableSize(m_fbWidth, m_fbHeight);
    Screen::Set(m_fbWidth, m_fbHeight, m_dpi);
    // Screen, device and input are in place before buildScene, so the objects it creates can
    // already read them.
    Service<IDevice>::Install(std::make_shared<DesktopDevice>(m_options.offline));
    Input::State() = InputState{};

    m_scene = std::make_unique<Scene>();
    Scene::SetActive(m_scene.get());
    m_driver = std::make_unique<FrameDriver>(*m_scene, m_input, &m_renderer);
    m_driver->SetScript(m_options.inputScript);
    buildScene(*m_scene);

    m_frequency = SDL_GetPerformanceFrequency();
    // The clocks start after the scene is built, so loading counts neither as game time nor as a
    // late frame.
    m_last = m_deadline = SDL_GetPerformanceCounter();
    return 0;
}

bool DesktopGame::Tick()
{
    PollEvents();
    if (m_quit)
        return false;
    if (m_minimised) {
        // Nothing to show: wait for the window to come back without spinning.
        SDL_WaitEventTimeout(nullptr, 100);
        // Moving both clocks along keeps the time spent minimised out of the next frame's step and
        // out of the frame limiter.
        m_last = m_deadline = SDL_GetPerformanceCounter();
        return true;
    }
    // Frames count from 1, so this is the number of the frame about to run. The script, the
    // captures and the frame limit all use it.
    const int frame = m_driver->FrameCount() + 1;
    // A scripted F11 does what the key does; the game gets its release through the driver.
    m_driver->Script().ForFrame(frame, [this](const InputScriptEvent& e) {
        if (e.kind == InputScriptEvent::eKind::Key && e.key == eKey::F11)
            m_window.ToggleFullscreen();
    });
    // The size is read again each frame, so a resize or a fullscreen switch takes effect without
    // an event of its own.
    const int oldWidth = m_fbWidth, oldHeight = m_fbHeight;
    m_window.DrawableSize(m_fbWidth, m_fbHeight);
    if (m_fbWidth != oldWidth || m_fbHeight != oldHeight) {
        int ww = 0, wh = 0;
        m_window.WindowSize(ww, wh);
        Log::Info("DESKTOP: drawing at " + Str(m_fbWidth) + "x" + Str(m_fbHeight) + " (window " + Str(ww) + "x" +
                  Str(wh) + (m_window.IsFullscreen() ? ", fullscreen)" : ")"));
    }
    Screen::Set(m_fbWidth, m_fbHeight, m_dpi);
    m_renderer.SetScreenSize(m_fbWidth, m_fbHeight);

    const Uint64 now = SDL_GetPerformanceCounter();
    // Ticks divided by ticks per second give seconds: 20,000 ticks at 1,000,000 a second make
    // 0.02. A stall of 0.25 s is cut to 0.1, while a fixed step is used as given.
    float dt = m_options.fixedDeltaTime > 0
                   ? m_options.fixedDeltaTime
                   : std::min(MAX_FRAME_TIME, static_cast<float>(now - m_last) / static_cast<float>(m_frequency));
    // The real clock has only run since the end of Start, which says nothing about the frame rate,
    // so the first step is a nominal one.
    if (frame == 1 && m_options.fixedDeltaTime <= 0)
        dt = 1.0f / 60.0f;
    m_last = now;
    m_driver->Frame(dt);
    // Esc goes to the game first: with a dialog open it closes the dialog. One the game left alone
    // takes a fullscreen window back to its earlier size.
    if (m_window.IsFullscreen() && Input::IsKeyUpUnused(eKey::Escape))
        m_window.SetFullscreen(false);

    // The capture comes before the swap, after which the contents of the back buffer are
    // undefined.
    CaptureFrame(frame);
    m_window.Swap();
    m_pacer.FrameSent();
    if (frame == 1) {
        glFinish(); // drawn means on the screen, not queued for the rasteriser
        Log::Info("DESKTOP: first frame drawn after " + Str(static_cast<int>(std::lround(MillisecondsSinceStart()))) +
                  " ms");
        // Probing for a sound card can take a tenth of a second: the picture comes first.
        std::string error;
        if (m_audio.Open(error))
            Service<IAudioDevice>::Install(Borrowed<IAudioDevice>(m_audio));
        else
            Log::Error("AUDIO: no audio device (" + error + "); the game runs silent");
    }
    // With a limit of 1 the game ends after its first frame; 0 or less sets no limit.
    if (m_options.frames > 0 && frame >= m_options.frames)
        return false;
    WaitForTargetRate();
    return true;
}

void DesktopGame::CaptureFrame(int frame)
{
    // The list may name a frame more than once, and each entry then writes its own file. A failure
    // does not stop the game but turns the exit code into 1.
    for (const auto& [captureFrame, path] : m_options.captures)
        if (captureFrame == frame) {
            std::string error;
            if (CaptureFramebufferPng(m_fbWidth, m_fbHeight, path, error)) {
                Log::Info("DESKTOP: captured frame " + Str(frame) + " to " + path);
            } else {
                Log::Error("DESKTOP: capture of frame " + Str(frame) + " failed: " + error);
                ++m_captureFailures;
            }
        }
}

// Each deadline is the previous one plus a fixed period, not the present time plus a period. A
// frame that ends slightly late therefore shortens the next wait, and the average rate holds.
void DesktopGame::WaitForTargetRate()
{
    // Scripted runs with a fixed step go as fast as they can; play keeps the target rate.
    const int target = Service<IDevice>::Get().TargetFrameRate();
    if (m_options.fixedDeltaTime > 0 || target <= 0)
        return;
    const Uint64 period = m_frequency / static_cast<Uint64>(target);
    m_deadline += period;
    const Uint64 t = SDL_GetPerformanceCounter();
    if (m_deadline > t) {
        // Sleeping can overrun, so it stops about a millisecond early and the loop below spins for
        // the rest. With 5.4 ms left, waitMs is 5, the sleep takes 4 ms and the spin covers the
        // last 1.4.
        const Uint64 waitMs = (m_deadline - t) * 1000 / m_frequency;
        if (waitMs > 1)
            SDL_Delay(static_cast<Uint32>(waitMs - 1));
        while (SDL_GetPerformanceCounter() < m_deadline) {
        }
    } else if (t - m_deadline > period * 2) {
        // At 60 frames a second this means more than about 33 ms late. A smaller lag leaves the
        // deadline alone, and the following frames make it up.
        m_deadline = t; // far behind: do not race to catch up
    }
}

void DesktopGame::Stop(const std::function<void()>& onQuit)
{
    m_pacer.Finish();
    // onQuit runs while the scene and the driver still exist.
    if (onQuit)
        onQuit();
    // The driver was built on the scene, so it goes first.
    m_driver.reset();
    // The installed service refers to this object's own member, so it has to be withdrawn before
    // the object goes. If another device is installed by now, that one stays.
    if (Service<IAudioDevice>::IsCurrent(&m_audio))
        Service<IAudioDevice>::Install(nullptr);
    // Cleared before the scene is destroyed, so that the active scene is not a dangling pointer.
    Scene::SetActive(nullptr);
    m_scene.reset();
    Input::State() = InputState{};
}

// SDL gives window coordinates from the top left, while the game counts drawable pixels from the
// bottom left. The added half aims at the middle of a window pixel. In a 540x960 window drawn at
// 1080x1920, the corner 0, 0 becomes 1, 1919.
Vec2 DesktopGame::MouseToPixels(int x, int y) const
{
    int ww = 1, wh = 1;
    m_window.WindowSize(ww, wh);
    const float sx = static_cast<float>(m_fbWidth) / static_cast<float>(std::max(1, ww));
    const float sy = static_cast<float>(m_fbHeight) / static_cast<float>(std::max(1, wh));
    return {(static_cast<float>(x) + 0.5f) * sx, static_cast<float>(m_fbHeight) - (static_cast<float>(y) + 0.5f) * sy};
}

// SDL gives touches as fractions of the window from 0 to 1, with y running down. At a height of
// 960, a y of 0.25 becomes 720.
Vec2 DesktopGame::TouchToPixels(float x, float y) const
{
    return {x * static_cast<float>(m_fbWidth), (1.0f - y) * static_cast<float>(m_fbHeight)};
}

void DesktopGame::SetPaused(bool paused)
{
    // Hiding a window can bring more than one event; the scene and the audio hear only of real
    // changes.
    if (paused == m_paused)
        return;
    m_paused = paused;
    // The releases of fingers held down may not arrive while the game is paused, so they are
    // lifted here.
    if (paused)
        m_input.CancelAll();
    m_audio.SetPaused(paused);
    m_scene->SendApplicationPause(paused);
}

void DesktopGame::HandleWindowEvent(const SDL_WindowEvent& e)
{
    switch (e.event) {
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
        m_minimised = true;
        SetPaused(true);
        break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_MAXIMIZED:
        m_minimised = false;
        SetPaused(false);
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED: m_scene->SendApplicationFocus(true); break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        // A button let go over another window may send no release here. Losing focus does not
        // pause the game by itself.
        m_input.CancelAll();
        m_scene->SendApplicationFocus(false);
        break;
    case SDL_WINDOWEVENT_CLOSE: m_quit = true; break;
    default: break;
    }
}

// Empties the whole queue, so a frame sees everything that happened since the last one.
void DesktopGame::PollEvents()
{
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT: m_quit = true; break;
        case SDL_APP_WILLENTERBACKGROUND: SetPaused(true); break;
        case SDL_APP_DIDENTERFOREGROUND: SetPaused(false); break;
        case SDL_WINDOWEVENT: HandleWindowEvent(e.window); break;
        case SDL_KEYDOWN:
            // A held key sends repeats; without this check the window would flip for as long as
            // F11 is down.
            if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat)
                m_window.ToggleFullscreen();
            break;
        case SDL_KEYUP:
            // Game keys count when they are released, so a press alone does nothing.
            if (const eKey k = KeyOf(e.key.keysym.sym); k != eKey::None)
                m_input.KeyUp(k);
            break;
        case SDL_MOUSEMOTION:
            // SDL marks mouse events it makes from touches with this id. Skipping them keeps one
            // touch from arriving twice, as here and in the button cases below.
            if (e.motion.which != SDL_TOUCH_MOUSEID) {
                const Vec2 p = MouseToPixels(e.motion.x, e.motion.y);
                m_input.MouseMove(p);
                // Finger 0 follows the mouse only while the left button is down; otherwise only
                // the pointer position changes.
                if (e.motion.state & SDL_BUTTON_LMASK)
                    m_input.FingerMove(0, p);
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                m_input.MouseDown(MouseToPixels(e.button.x, e.button.y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                m_input.MouseUp(MouseToPixels(e.button.x, e.button.y));
            break;
        case SDL_FINGERDOWN:
            // m_fingers maps SDL's finger id to the int id that m_input takes. Moves and releases
            // of a finger it does not know are dropped.
            m_input.FingerDown(m_fingers.Acquire(e.tfinger.fingerId, m_input), TouchToPixels(e.tfinger.x, e.tfinger.y));
            break;
        case SDL_FINGERMOTION:
            if (const int id = m_fingers.Find(e.tfinger.fingerId); id >= 0)
                m_input.FingerMove(id, TouchToPixels(e.tfinger.x, e.tfinger.y));
            break;
        case SDL_FINGERUP:
            if (const int id = m_fingers.Find(e.tfinger.fingerId); id >= 0) {
                // The lift is reported before the id is released for use by another finger.
                m_input.FingerUp(id, TouchToPixels(e.tfinger.x, e.tfinger.y));
                m_fingers.Release(e.tfinger.fingerId);
            }
            break;
        default: break;
        }
    }
}

} // namespace

double MillisecondsSinceStart()
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - PROCESS_START).count();
}

int RunDesktopGame(const DesktopOptions& options, const std::function<void(Scene&)>& buildScene,
                   const std::function<void()>& onQuit)
{
    DesktopGame game(options);
    const int code = game.Run(buildScene, onQuit);
    SDL_Quit();
    return code;
}
