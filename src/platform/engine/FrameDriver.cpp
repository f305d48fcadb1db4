#include "platform/engine/FrameDriver.h"

#include "platform/engine/FrameInput.h"
#include "platform/engine/Scene.h"

FrameDriver::FrameDriver(Scene& scene, IFrameInput& input, IRenderBackend* render)
    : m_scene(scene), m_input(input), m_render(render)
{}

void FrameDriver::PlayScript(int frame)
{
    const Vec2 screen(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    m_script.ForFrame(frame, [&](const InputScriptEvent& e) {
        switch (e.kind) {
        case InputScriptEvent::eKind::Down: m_input.FingerDown(e.finger, e.position * screen); break;
        case InputScriptEvent::eKind::Move: m_input.FingerMove(e.finger, e.position * screen); break;
        case InputScriptEvent::eKind::Up: m_input.FingerUp(e.finger); break;
        case InputScriptEvent::eKind::Cancel: m_input.FingerCancel(e.finger); break;
        case InputScriptEvent::eKind::Key: m_input.KeyUp(e.key); break;
        }
    });
}

void FrameDriver::Frame(float deltaTime)
{
    PlayScript(m_frames + 1);
    m_input.BuildFrame(Input::State());
    Input::State().keysUsed.clear();
    // Tests may keep another scene active between frames; a backend's own scene stays active.
    Scene* previous = Scene::Active();
    Scene::SetActive(&m_scene);
    m_scene.RunFrame(deltaTime, m_render);
    Scene::SetActive(previous ? previous : &m_scene);
    ++m_frames; // counted once it has run: code inside the frame sees the frames before it
}
