/*
 * Runs the game inside a browser page: it sets up WebGL and the platform services, then lets
 * browser callbacks drive one heap-held object. Mouse, touch and key callbacks feed the shared
 * pointer input, which the frame driver works from on the next animation frame. A frame passes
 * through pacing, the pre-frame hook, a layout check and then the driver. Event positions arrive
 * in CSS pixels from the top left and become framebuffer pixels from the bottom left, using the
 * last measured layout. Hiding the page stops frames but keeps the animation loop alive, while
 * reaching the frame limit ends it.
 */
#include "platform/web/WebApp.h"

#include "platform/engine/FingerIds.h"
#include "platform/engine/FrameDriver.h"
#include "platform/engine/Haptics.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/PointerInput.h"
#include "platform/engine/Scene.h"
#include "platform/render/Gl.h"
#include "platform/render/Renderer.h"
#include "platform/web/WebAudioDevice.h"
#include "platform/web/WebDevice.h"
#include "platform/web/WebHaptics.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr const char* CANVAS = "#canvas";
constexpr float MAX_FRAME_TIME = 0.1f; // a stalled tab is not a leap in game time
// Browsers send compatibility mouse events after a touch; within this time they are the same finger.
constexpr double TOUCH_MOUSE_GUARD_MS = 800.0;
// What the browser reports as one CSS pixel is about 1/160 inch on phones (Android's baseline).
constexpr float DPI_PER_PIXEL_RATIO = 160.0f;

// clang-format off
EM_JS(void, ts_page_notify, (const char* kind, const char* text), {
    var k = UTF8ToString(kind), t = UTF8ToString(text);
    if (typeof Module.tsNotify === "function") Module.tsNotify(k, t);
});

// Canvas offset in the page and the safe-area insets in CSS pixels, as left, top, right, bottom.
EM_JS(void, ts_page_layout, (double* out), {
    var canvas = Module.canvas || document.getElementById("canvas");
    var r = canvas.getBoundingClientRect();
    var probe = Module.tsSafeProbe;
    if (!probe) {
        // Script cannot read CSS env() values directly, so a hidden, zero-sized element takes them
        // as its padding and getComputedStyle gives them back in pixels. It is made once and kept
        // on Module for later layouts.
        probe = Module.tsSafeProbe = document.createElement("div");
        probe.style.cssText = "position:fixed;left:0;top:0;width:0;height:0;visibility:hidden;pointer-events:none;" +
            "padding:env(safe-area-inset-top) env(safe-area-inset-right) env(safe-area-inset-bottom) env(safe-area-inset-left)";
        document.body.appendChild(probe);
    }
    var cs = getComputedStyle(probe);
    var v = [r.left, r.top, parseFloat(cs.paddingLeft) || 0, parseFloat(cs.paddingTop) || 0,
             parseFloat(cs.paddingRight) || 0, parseFloat(cs.paddingBottom) || 0];
    for (var i = 0; i < 6; i++) HEAPF64[(out >> 3) + i] = v[i];
});

// Copies into an array of its own, because the pixels lie in a buffer the caller frees soon after.
// With height 3, image row 0 takes GL row 2, row 1 takes row 1 and row 2 takes row 0.
EM_JS(void, ts_page_keep_capture, (const unsigned char* pixels, int width, int height), {
    // GL rows run bottom to top; images top to bottom.
    var data = new Uint8ClampedArray(width * height * 4);
    var row = width * 4;
    for (var y = 0; y < height; y++)
        data.set(HEAPU8.subarray(pixels + (height - 1 - y) * row, pixels + (height - y) * row), y * row);
    Module.tsCapture = {width: width, height: height, data: data};
});

// Counts from the start of the page's navigation, so the first-frame time taken from it includes
// loading the program.
EM_JS(double, ts_page_now, (), { return performance.now(); });

// Whether the canvas's WebGL runs on a software rasteriser. The browser names its renderer only
// through this extension (where it offers it); the canvas hands back the context it already has.
EM_JS(int, ts_page_software_webgl, (), {
    var canvas = Module.canvas || document.getElementById("canvas");
    var gl = canvas && canvas.getContext("webgl2");
    var info = gl && gl.getExtension("WEBGL_debug_renderer_info");
    var name = info ? String(gl.getParameter(info.UNMASKED_RENDERER_WEBGL) || "") : "";
    return /SwiftShader|llvmpipe|softpipe|Software/i.test(name) ? 1 : 0;
});
// clang-format on

eKey KeyOf(const char* key)
{
    struct Name {
        const char* name;
        eKey key;
    };
    // The browser names a letter key by the character typed, which is a capital with Shift or Caps
    // Lock, so each letter needs both entries. A key not listed gives None, and OnKey leaves it to
    // the browser.
    static const Name NAMES[] = {
        {"z", eKey::Z}, {"Z", eKey::Z}, {"Backspace", eKey::Backspace}, {"r", eKey::R},     {"R", eKey::R},
        {"n", eKey::N}, {"N", eKey::N}, {"Escape", eKey::Escape},       {" ", eKey::Space}, {"Enter", eKey::Enter},
    };
    for (const Name& n : NAMES)
        if (std::strcmp(n.name, key) == 0)
            return n.key;
    return eKey::None;
}

// Holds everything the running game owns. The browser callbacks are static functions that get this
// object as their self pointer, so it must stay at one address while they are registered.
class WebGame {
public:
    WebGame(WebOptions options, WebHooks hooks) : m_options(std::move(options)), m_hooks(std::move(hooks)) {}
    bool Start();

private:
    static EM_BOOL OnAnimationFrame(double time, void* self);
    static EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* self);
    static EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* self);
    static EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void* self);
    static EM_BOOL OnVisibility(int type, const EmscriptenVisibilityChangeEvent* e, void* self);
    static EM_BOOL OnFocus(int type, const EmscriptenFocusEvent* e, void* self);
    static const char* OnBeforeUnload(int type, const void* reserved, void* self);

    bool Tick(double now);
    void RunFrame(double now);
    void UpdateLayout();
    void SetPaused(bool paused);
    void Save();
    Vec2 ClientToPixels(double x, double y) const;

    WebOptions m_options;
    WebHooks m_hooks;
    Renderer m_renderer;
    WebAudioDevice m_audio;
    std::shared_ptr<WebDevice> m_device;
    PointerInput m_input;
    FingerIds m_fingers;
    Scene m_scene;
    // Built on the scene, input and renderer above, and declared after them so that it is
    // destroyed first.
    std::unique_ptr<FrameDriver> m_driver;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE m_context = 0;
    // Framebuffer size in device pixels; a zero width means no layout has been measured yet.
    int m_fbWidth = 0, m_fbHeight = 0;
    // CSS size and pixel ratio of the last layout, kept to notice a change and to scale event
    // positions.
    double m_cssWidth = 0, m_cssHeight = 0, m_ratio = 1;
    double m_canvasLeft = 0, m_canvasTop = 0;
    // Milliseconds; negative means there is no earlier frame to measure from, so the next one
    // takes the default step.
    double m_lastFrameAt = -1;
    double m_nextDueAt = 0;
    // Far in the past, so that mouse events count before any touch has happened.
    double m_lastTouchAt = -1e9;
    bool m_paused = false;
    bool m_stopped = false;
};

bool WebGame::Start()
{
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.majorVersion = 2;
    attrs.minorVersion = 0;
    attrs.alpha = EM_FALSE;
    attrs.depth = EM_TRUE;
    attrs.stencil = EM_TRUE; // sprite masks
    attrs.antialias = EM_FALSE;
    attrs.premultipliedAlpha = EM_FALSE;
    attrs.preserveDrawingBuffer = EM_FALSE;
    m_context = emscripten_webgl_create_context(CANVAS, &attrs);
    if (m_context <= 0) {
        ShowWebPageError("This game needs WebGL 2, which this browser does not offer.");
        return false;
    }
    // The software check below asks the canvas for its webgl2 context and gets this one back. Run
    // before the creation above, it would make a context with default attributes, and the ones
    // chosen here would be ignored.
    emscripten_webgl_make_context_current(m_context);
    // Multisampling costs a GPU next to nothing and a software rasteriser every sample: there the
    // renderer smooths the outlines itself, as the native build on llvmpipe does.
    if (ts_page_software_webgl())
        m_renderer.SetAntiAliasing(eAntiAliasing::Edges);
    std::string error;
    if (!m_renderer.Init(m_options.fontFile, error)) {
        Log::Error("WEB: cannot start the renderer: " + error);
        ShowWebPageError("The game cannot start its renderer: " + error);
        return false;
    }
    UpdateLayout();
    // The services are installed before buildScene runs, so that the scene can use them while it
    // is being built.
    m_device = std::make_shared<WebDevice>(m_options.offline);
    Service<IDevice>::Install(m_device);
    Service<IHaptics>::Install(std::make_shared<WebHaptics>());
    if (m_audio.Open())
        Service<IAudioDevice>::Install(Borrowed<IAudioDevice>(m_audio));
    else
        Log::Warning("AUDIO: this browser has no WebAudio; the game runs silent");
    Input::State() = InputState{};

    Scene::SetActive(&m_scene);
    m_driver = std::make_unique<FrameDriver>(m_scene, m_input, &m_renderer);
    m_driver->SetScript(std::move(m_options.script));
    // Called without a check, so this hook must be set; the other two may be empty.
    m_hooks.buildScene(m_scene);

    // Every failure return lies above this point, so a game that StartWebGame deletes has no
    // callbacks pointing at it. A press counts only on the canvas, but moves and releases are
    // heard on the whole window, so a drag that leaves the canvas can still end.
    emscripten_set_mousedown_callback(CANVAS, this, EM_FALSE, OnMouse);
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, OnMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, OnMouse);
    emscripten_set_touchstart_callback(CANVAS, this, EM_FALSE, OnTouch);
    emscripten_set_touchmove_callback(CANVAS, this, EM_FALSE, OnTouch);
    emscripten_set_touchend_callback(CANVAS, this, EM_FALSE, OnTouch);
    emscripten_set_touchcancel_callback(CANVAS, this, EM_FALSE, OnTouch);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, OnKey);
    emscripten_set_visibilitychange_callback(this, EM_FALSE, OnVisibility);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, OnFocus);
    emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, OnFocus);
    emscripten_set_beforeunload_callback(this, OnBeforeUnload);
    emscripten_request_animation_frame_loop(OnAnimationFrame, this);
    ts_page_notify("started", "");
    return true;
}

EM_BOOL WebGame::OnAnimationFrame(double time, void* self) { return static_cast<WebGame*>(self)->Tick(time); }

bool WebGame::Tick(double now)
{
    if (m_stopped)
        return EM_FALSE;
    // Returning true keeps the animation loop requested, so frames go on by themselves once the
    // page is shown again.
    if (m_paused)
        return EM_TRUE;
    // The game asks for a frame rate; a faster display skips callbacks to keep to it. Replays with
    // a fixed step take every callback.
    const int target = Service<IDevice>::Get().TargetFrameRate();
    if (m_options.fixedDeltaTime <= 0 && target > 0 && m_driver->FrameCount() > 0) {
        const double period = 1000.0 / target;
        // The 2 ms of slack absorbs jitter in the callback times. With a target of 30 and a due
        // time of 1000, a callback at 1000 runs and moves the due time to 1033.3; on a 60 Hz
        // display the one at 1016.7 is below 1031.3 and is skipped, and the one at 1033.3 runs.
        if (now < m_nextDueAt - 2.0)
            return EM_TRUE;
        // Adding whole periods keeps the average rate even when callbacks come late. The second
        // argument limits the debt after a long gap, so the game does not run a burst of frames to
        // catch up.
        m_nextDueAt = std::max(m_nextDueAt + period, now - period);
    }
    RunFrame(now);
    // The stop flag is set first so that hiding or showing the page later no longer pauses,
    // resumes or saves through SetPaused. Returning false ends the animation loop.
    if (m_options.frames > 0 && m_driver->FrameCount() >= m_options.frames) {
        m_stopped = true;
        Save();
        ts_page_notify("stopped", std::to_string(m_driver->FrameCount()).c_str());
        return EM_FALSE;
    }
    return EM_TRUE;
}

void WebGame::RunFrame(double now)
{
    const int frame = m_driver->FrameCount() + 1;
    if (m_hooks.beforeFrame)
        m_hooks.beforeFrame(m_input, frame);
    UpdateLayout();

    // The default step serves the first frame and the first one after a pause. Otherwise a gap
    // from 1000 to 1016 ms gives 0.016 s, and a gap of 3 s is cut to 0.1 s.
    float dt = 1.0f / 60.0f;
    if (m_options.fixedDeltaTime > 0)
        dt = m_options.fixedDeltaTime;
    else if (m_lastFrameAt >= 0)
        dt = std::clamp(static_cast<float>((now - m_lastFrameAt) / 1000.0), 0.0f, MAX_FRAME_TIME);
    m_lastFrameAt = now;
    m_driver->Frame(dt);

    // The pixels must be read in the same callback that drew them: the context does not preserve
    // its drawing buffer, so its contents are undefined once the browser has presented it. Frames
    // count from 1, so a captureFrame of 0 never matches.
    if (frame == m_options.captureFrame) {
        std::vector<unsigned char> pixels(static_cast<size_t>(m_fbWidth) * m_fbHeight * 4);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, m_fbWidth, m_fbHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        for (size_t i = 3; i < pixels.size(); i += 4)
            pixels[i] = 255; // opaque on the page whatever alpha the blending left
        ts_page_keep_capture(pixels.data(), m_fbWidth, m_fbHeight);
        Log::Info("WEB: captured frame " + Str(frame));
    }
    if (frame == 1) {
        glFinish(); // drawn means rasterised, not queued
        const double ms = ts_page_now();
        Log::Info("WEB: first frame drawn after " + Str(static_cast<int>(std::lround(ms))) + " ms");
        ts_page_notify("first-frame", std::to_string(ms).c_str());
    }
}

void WebGame::UpdateLayout()
{
    double cssW = 0, cssH = 0;
    emscripten_get_element_css_size(CANVAS, &cssW, &cssH);
    const double ratio = emscripten_get_device_pixel_ratio();
    // This runs before every frame, and setting a canvas's size clears it and reallocates its
    // buffer even when the size is the same. The width test lets the first call through.
    if (cssW == m_cssWidth && cssH == m_cssHeight && ratio == m_ratio && m_fbWidth > 0)
        return;
    m_cssWidth = cssW;
    m_cssHeight = cssH;
    m_ratio = ratio > 0 ? ratio : 1.0;
    // A canvas of 360 by 640 CSS pixels at ratio 2.625 gets a framebuffer of 945 by 1680 and a DPI
    // of 420. The minimum of 1 keeps the framebuffer valid while the page gives the canvas no
    // size.
    m_fbWidth = std::max(1, static_cast<int>(std::lround(cssW * m_ratio)));
    m_fbHeight = std::max(1, static_cast<int>(std::lround(cssH * m_ratio)));
    emscripten_set_canvas_element_size(CANVAS, m_fbWidth, m_fbHeight);
    Screen::Set(m_fbWidth, m_fbHeight, DPI_PER_PIXEL_RATIO * static_cast<float>(m_ratio));
    m_renderer.SetScreenSize(m_fbWidth, m_fbHeight);

    double layout[6] = {};
    ts_page_layout(layout);
    m_canvasLeft = layout[0];
    m_canvasTop = layout[1];
    const float r = static_cast<float>(m_ratio);
    // The insets come in CSS pixels and are scaled like the canvas: at ratio 2.625 a top inset of
    // 24 takes 63 pixels, which leaves a height of 1617 out of 1680 when the bottom inset is 0.
    const float left = static_cast<float>(layout[2]) * r, top = static_cast<float>(layout[3]) * r;
    const float right = static_cast<float>(layout[4]) * r, bottom = static_cast<float>(layout[5]) * r;
    SafeArea safe;
    safe.x = left;
    safe.y = bottom; // origin bottom-left
    safe.width = std::max(0.0f, static_cast<float>(m_fbWidth) - left - right);
    safe.height = std::max(0.0f, static_cast<float>(m_fbHeight) - top - bottom);
    Screen::SetSafeArea(safe);
}

// Removes the canvas offset, scales by framebuffer over CSS size and flips y. With the canvas at
// the page's corner, 400 by 800 CSS pixels and a framebuffer of 800 by 1600, the client point
// (100, 200) becomes (200, 1200).
Vec2 WebGame::ClientToPixels(double x, double y) const
{
    const double sx = m_cssWidth > 0 ? m_fbWidth / m_cssWidth : 1.0;
    const double sy = m_cssHeight > 0 ? m_fbHeight / m_cssHeight : 1.0;
    const double px = (x - m_canvasLeft) * sx;
    const double py = m_fbHeight - (y - m_canvasTop) * sy;
    return {static_cast<float>(px), static_cast<float>(py)};
}

EM_BOOL WebGame::OnMouse(int type, const EmscriptenMouseEvent* e, void* self)
{
    auto* game = static_cast<WebGame*>(self);
    // A finger on a touch screen also arrives as mouse events; it is already a touch.
    if (emscripten_get_now() - game->m_lastTouchAt < TOUCH_MOUSE_GUARD_MS)
        return EM_FALSE;
    const Vec2 p = game->ClientToPixels(e->clientX, e->clientY);
    PointerInput& input = game->m_input;
    switch (type) {
    case EMSCRIPTEN_EVENT_MOUSEDOWN:
        if (e->button != 0)
            return EM_FALSE;
        input.MouseDown(p);
        return EM_TRUE; // no text selection or drag of the canvas
    case EMSCRIPTEN_EVENT_MOUSEUP:
        // Releases are heard on the whole window, so one whose press did not begin on the canvas
        // is dropped here.
        if (e->button != 0 || !input.IsMouseHeld())
            return EM_FALSE;
        input.MouseUp(p);
        return EM_FALSE;
    case EMSCRIPTEN_EVENT_MOUSEMOVE:
        input.MouseMove(p);
        // While the button is held the mouse also acts as finger 0, so its movement has to be
        // passed on as a drag.
        if (input.IsMouseHeld())
            input.FingerMove(0, p);
        return EM_FALSE;
    default: return EM_FALSE;
    }
}

EM_BOOL WebGame::OnTouch(int type, const EmscriptenTouchEvent* e, void* self)
{
    auto* game = static_cast<WebGame*>(self);
    // Stamped for every touch event, ends included, so the guard in OnMouse runs from the last
    // sign of a finger.
    game->m_lastTouchAt = emscripten_get_now();
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        // The browser lists the fingers that are still resting too; only those that caused this
        // event are handled.
        if (!t.isChanged)
            continue;
        const Vec2 p = game->ClientToPixels(t.clientX, t.clientY);
        const int64_t id = t.identifier;
        switch (type) {
        case EMSCRIPTEN_EVENT_TOUCHSTART:
            game->m_input.FingerDown(game->m_fingers.Acquire(id, game->m_input), p);
            break;
        case EMSCRIPTEN_EVENT_TOUCHMOVE:
            // A finger forgotten by Clear, after a blur or a pause, may still be on the glass. Its
            // later events find no slot and are ignored.
            if (const int f = game->m_fingers.Find(id); f >= 0)
                game->m_input.FingerMove(f, p);
            break;
        case EMSCRIPTEN_EVENT_TOUCHEND:
        case EMSCRIPTEN_EVENT_TOUCHCANCEL:
            if (const int f = game->m_fingers.Find(id); f >= 0) {
                // A cancelled touch was taken away by the browser or the system, so it is reported
                // apart from a real lift. The slot is released only after the input has been told.
                if (type == EMSCRIPTEN_EVENT_TOUCHEND)
                    game->m_input.FingerUp(f, p);
                else
                    game->m_input.FingerCancel(f);
                game->m_fingers.Release(id);
            }
            break;
        default: break;
        }
    }
    return EM_TRUE; // no scrolling, zooming or compatibility mouse events
}

EM_BOOL WebGame::OnKey(int /*type*/, const EmscriptenKeyboardEvent* e, void* self)
{
    if (e->ctrlKey || e->metaKey || e->altKey)
        return EM_FALSE; // the browser's own shortcuts
    const eKey key = KeyOf(e->key);
    if (key == eKey::None)
        return EM_FALSE;
    static_cast<WebGame*>(self)->m_input.KeyUp(key);
    return EM_TRUE;
}

EM_BOOL WebGame::OnVisibility(int /*type*/, const EmscriptenVisibilityChangeEvent* e, void* self)
{
    static_cast<WebGame*>(self)->SetPaused(e->hidden != 0);
    return EM_FALSE;
}

EM_BOOL WebGame::OnFocus(int type, const EmscriptenFocusEvent* /*e*/, void* self)
{
    auto* game = static_cast<WebGame*>(self);
    const bool focused = type == EMSCRIPTEN_EVENT_FOCUS;
    if (!focused) {
        // The release of a held finger or button may go to another window, so whatever is down is
        // cancelled. Losing focus alone does not pause: frames go on until the page is hidden.
        game->m_input.CancelAll();
        game->m_fingers.Clear();
    }
    game->m_scene.SendApplicationFocus(focused);
    return EM_FALSE;
}

const char* WebGame::OnBeforeUnload(int /*type*/, const void* /*reserved*/, void* self)
{
    static_cast<WebGame*>(self)->Save();
    return nullptr; // no "leave this page?" question
}

void WebGame::SetPaused(bool paused)
{
    // Repeated visibility events change nothing, so the scene gets one notice for each real
    // change.
    if (paused == m_paused || m_stopped)
        return;
    m_paused = paused;
    if (paused) {
        m_input.CancelAll();
        m_fingers.Clear();
    } else {
        m_lastFrameAt = -1; // the time away is not game time
        if (m_device)
            m_device->OnPageShown();
    }
    m_audio.SetPaused(paused);
    Scene::SetActive(&m_scene);
    m_scene.SendApplicationPause(paused);
    // Saving comes last, after the scene has handled the pause, so changes made by its handlers
    // can be part of the save.
    if (paused)
        Save();
}

void WebGame::Save()
{
    if (m_hooks.save)
        m_hooks.save();
}

} // namespace

bool StartWebGame(WebOptions options, WebHooks hooks)
{
    // The page owns the game for as long as it is open; nothing outlives it to free it.
    auto* game = new WebGame(std::move(options), std::move(hooks));
    if (game->Start())
        return true;
    // Start fails only before it registers callbacks, so nothing in the browser still points at
    // the object.
    delete game;
    return false;
}

void ShowWebPageError(const std::string& message) { ts_page_notify("error", message.c_str()); }
