#include "platform/headless/HeadlessBackend.h"

#include "platform/engine/Scene.h"

#include <algorithm>

HeadlessBackend::HeadlessBackend(Scene& scene, float fixedDeltaTime) : m_scene(scene), m_dt(fixedDeltaTime)
{
    Audio::SetDevice(&m_audio);
}

HeadlessBackend::~HeadlessBackend()
{
    if (Audio::Device() == &m_audio)
        Audio::SetDevice(nullptr);
    Input::State() = InputState{};
}

void HeadlessBackend::SetScreen(int width, int height, float dpi) { Screen::Set(width, height, dpi); }

void HeadlessBackend::TouchDown(int finger, Vec2 pixel) { m_pending.push_back({Pending::Kind::Down, finger, pixel}); }
void HeadlessBackend::TouchMove(int finger, Vec2 pixel) { m_pending.push_back({Pending::Kind::Move, finger, pixel}); }
void HeadlessBackend::TouchUp(int finger) { m_pending.push_back({Pending::Kind::Up, finger, {}}); }
void HeadlessBackend::TouchCancel(int finger) { m_pending.push_back({Pending::Kind::Cancel, finger, {}}); }

void HeadlessBackend::MouseMove(Vec2 pixel) { m_mouse = pixel; }
void HeadlessBackend::MouseDown(Vec2 pixel)
{
    m_mouse = pixel;
    m_mouseDownQueued = true;
}
void HeadlessBackend::MouseUp() { m_mouseUpQueued = true; }
void HeadlessBackend::KeyUp(eKey key) { m_keysUp.push_back(key); }

void HeadlessBackend::BuildInput()
{
    InputState& in = Input::State();
    in.touches.clear();
    // Fingers that lifted last frame are gone now.
    std::vector<int> reported;
    std::vector<Pending> later;
    for (const Pending& p : m_pending) {
        // One report per finger per frame, as a touch screen gives; later events wait a frame.
        if (std::find(reported.begin(), reported.end(), p.finger) != reported.end()) {
            later.push_back(p);
            continue;
        }
        auto it = std::find_if(m_fingers.begin(), m_fingers.end(), [&](const Finger& f) { return f.id == p.finger; });
        Touch t;
        t.fingerId = p.finger;
        switch (p.kind) {
        case Pending::Kind::Down:
            if (it != m_fingers.end())
                continue; // already down
            m_fingers.push_back({p.finger, p.position, p.position});
            t.phase = eTouchPhase::Began;
            t.position = p.position;
            break;
        case Pending::Kind::Move:
            if (it == m_fingers.end())
                continue;
            t.phase = eTouchPhase::Moved;
            t.deltaPosition = p.position - it->lastReported;
            t.position = it->position = it->lastReported = p.position;
            break;
        case Pending::Kind::Up:
        case Pending::Kind::Cancel:
            if (it == m_fingers.end())
                continue;
            t.phase = p.kind == Pending::Kind::Up ? eTouchPhase::Ended : eTouchPhase::Canceled;
            t.position = it->position;
            m_fingers.erase(it);
            break;
        }
        reported.push_back(p.finger);
        in.touches.push_back(t);
    }
    m_pending = std::move(later);
    for (const Finger& f : m_fingers)
        if (std::find(reported.begin(), reported.end(), f.id) == reported.end())
            in.touches.push_back({f.id, eTouchPhase::Stationary, f.position, {0, 0}});

    in.mousePosition = m_mouse;
    in.mouseDown = m_mouseDownQueued && !m_mouseHeld;
    if (in.mouseDown)
        m_mouseHeld = true;
    in.mouseUp = m_mouseUpQueued && m_mouseHeld;
    if (in.mouseUp)
        m_mouseHeld = false;
    in.mouseHeld = m_mouseHeld || in.mouseUp;
    m_mouseDownQueued = m_mouseUpQueued = false;
    in.keysUp = std::move(m_keysUp);
    m_keysUp.clear();
}

void HeadlessBackend::Step()
{
    BuildInput();
    Scene* previous = Scene::Active();
    Scene::SetActive(&m_scene);
    m_scene.RunFrame(m_dt);
    Scene::SetActive(previous ? previous : &m_scene);
    ++m_frames;
}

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
    return done();
}
