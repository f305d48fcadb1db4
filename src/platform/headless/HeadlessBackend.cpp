/*
 * Collects scripted touches, mouse and key input between frames and hands it to the frame driver
 * as a single InputState when a step runs. Touches pass through Record into the touch queue, while
 * mouse buttons and keys wait in members that BuildFrame empties. The audio device is installed as
 * the current service for as long as the backend lives.
 */
#include "platform/headless/HeadlessBackend.h"

#include "platform/engine/Scene.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

HeadlessBackend::HeadlessBackend(Scene& scene, float fixedDeltaTime)
    : m_dt(fixedDeltaTime), m_driver(scene, *this, &m_software)
{
    Service<IAudioDevice>::Install(Borrowed<IAudioDevice>(m_audio));
}

HeadlessBackend::~HeadlessBackend()
{
    // Withdrawn only while it is still the current device, so one installed later by someone else
    // stays.
    if (Service<IAudioDevice>::IsCurrent(&m_audio))
        Service<IAudioDevice>::Install(nullptr);
    Input::State() = InputState{};
}

void HeadlessBackend::SetScreen(int width, int height, float dpi) { Screen::Set(width, height, dpi); }

Vec2 HeadlessBackend::Record(const char* action, int finger, const Vec2* pixel)
{
    if (!m_recording)
        return pixel ? *pixel : Vec2(0.0f);
    // FrameCount counts finished frames, so input queued now lands in the next one: before the
    // first step that is frame 1.
    std::string line = std::to_string(FrameCount() + 1) + " " + action + " " + std::to_string(finger);
    if (!pixel) {
        m_script.push_back(line);
        return Vec2(0.0f);
    }
    const float w = static_cast<float>(std::max(1, Screen::width())),
                h = static_cast<float>(std::max(1, Screen::height()));
    char fx[32], fy[32];
    std::snprintf(fx, sizeof fx, "%.6f", pixel->x / w);
    std::snprintf(fy, sizeof fy, "%.6f", pixel->y / h);
    m_script.push_back(line + " " + fx + " " + fy);
    // Reads the printed text back, so this run uses the very position a replay will: x 100 on a
    // width of 1080 is written as 0.092593 and becomes about 100.0004.
    return {std::strtof(fx, nullptr) * w, std::strtof(fy, nullptr) * h};
}

void HeadlessBackend::TouchDown(int finger, Vec2 pixel) { m_touches.Down(finger, Record("down", finger, &pixel)); }
void HeadlessBackend::TouchMove(int finger, Vec2 pixel) { m_touches.Move(finger, Record("move", finger, &pixel)); }
void HeadlessBackend::TouchUp(int finger)
{
    Record("up", finger, nullptr);
    m_touches.Up(finger);
}
void HeadlessBackend::TouchCancel(int finger)
{
    Record("cancel", finger, nullptr);
    m_touches.Cancel(finger);
}

void HeadlessBackend::MouseMove(Vec2 pixel) { m_mouse = pixel; }
void HeadlessBackend::MouseDown(Vec2 pixel)
{
    m_mouse = pixel;
    m_mouseDownQueued = true;
}
void HeadlessBackend::MouseUp() { m_mouseUpQueued = true; }
void HeadlessBackend::KeyUp(eKey key) { m_keysUp.push_back(key); }

void HeadlessBackend::BuildFrame(InputState& in)
{
    m_touches.BuildFrame(in.touches);

    in.mousePosition = m_mouse;
    // Press and release queued together both show in one frame, with mouseHeld true for it. A
    // second press while held, or a release without a press, is dropped.
    in.mouseDown = m_mouseDownQueued && !m_mouseHeld;
    if (in.mouseDown)
        m_mouseHeld = true;
    in.mouseUp = m_mouseUpQueued && m_mouseHeld;
    if (in.mouseUp)
        m_mouseHeld = false;
    in.mouseHeld = m_mouseHeld || in.mouseUp;
    m_mouseDownQueued = m_mouseUpQueued = false;
    in.keysUp = std::move(m_keysUp);
    // A moved-from vector has unspecified contents, so it is emptied explicitly.
    m_keysUp.clear();
}

void HeadlessBackend::Step() { m_driver.Frame(m_dt); }

void HeadlessBackend::Step(int frames)
{
    for (int i = 0; i < frames; ++i)
        Step();
}

bool HeadlessBackend::StepUntil(const std::function<bool()>& done, int maxFrames)
{
    for (int i = 0; i < maxFrames; ++i) {
        if (done())
            return true;
        Step();
    }
    // Looks once more, since the last step may have met the condition.
    return done();
}
