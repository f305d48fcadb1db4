// The desktop backend passes the operating system's lifecycle on to the scene: going to the
// background and back, focus changes, and closing the window (which saves through onQuit).
#include "platform/desktop/DesktopApp.h"
#include "platform/engine/Scene.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Seen {
    std::vector<std::string> calls;
    int lastFrame = 0;
};

// Posts the events a phone or a desktop would send, one kind per frame, then closes the window.
class LifecycleProbe final : public Behaviour<LifecycleProbe> {
public:
    Seen* seen = nullptr;
    void Update() override
    {
        seen->lastFrame = ++m_frame;
        if (m_frame == 1)
            seen->calls.clear(); // whatever the window manager said while the window opened
        SDL_Event e{};
        switch (m_frame) {
        case 2: e.type = SDL_APP_WILLENTERBACKGROUND; break;
        case 3: e.type = SDL_APP_DIDENTERFOREGROUND; break;
        case 4:
            e.type = SDL_WINDOWEVENT;
            e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
            break;
        case 5:
            e.type = SDL_WINDOWEVENT;
            e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
            break;
        case 6: e.type = SDL_QUIT; break;
        default: return;
        }
        SDL_PushEvent(&e);
    }
    void OnApplicationPause(bool paused) override { seen->calls.push_back(paused ? "pause" : "resume"); }
    void OnApplicationFocus(bool focused) override { seen->calls.push_back(focused ? "focus" : "blur"); }

private:
    int m_frame = 0;
};

TEST(DesktopLifecycle, PauseResumeFocusAndCloseReachTheGame)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    Seen seen;
    bool saved = false;
    DesktopOptions options;
    options.frames = 100; // the window closes long before
    options.fixedDeltaTime = 1.0f / 60.0f;
    const int code = RunDesktopGame(
        options, [&](Scene& scene) { scene.CreateObject("probe")->AddComponent<LifecycleProbe>()->seen = &seen; },
        [&] {
            saved = true;
            seen.calls.push_back("quit");
        });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(saved);
    EXPECT_EQ(seen.calls, (std::vector<std::string>{"pause", "resume", "blur", "focus", "quit"}));
    EXPECT_EQ(seen.lastFrame, 6); // closing stops the loop at once
}

} // namespace
