// F11 and Esc on a real X server with no window manager (Xvfb): the window really covers the
// display in fullscreen and really comes back to its earlier size, and Esc that the game claims
// (a dialog closing) leaves the window fullscreen.
#include "XWindowGeometry.h"

#include "platform/desktop/DesktopApp.h"
#include "platform/engine/Input.h"
#include "platform/engine/Scene.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int DISPLAY_WIDTH = 1280, DISPLAY_HEIGHT = 800;
constexpr int WINDOW_WIDTH = 450, WINDOW_HEIGHT = 700;

// An X server of our own for the length of the test.
class VirtualDisplay {
public:
    bool Start()
    {
        const char* candidates[] = {"/usr/bin/Xvfb", "/usr/local/bin/Xvfb"};
        const char* binary = nullptr;
        for (const char* c : candidates)
            if (access(c, X_OK) == 0)
                binary = c;
        if (!binary)
            return false;
        // Built with snprintf: GCC 12 warns falsely about joined std::strings here.
        char socket[64] = "", lock[64] = "", display[16] = "", screen[32] = "";
        for (int n = 70 + getpid() % 50; n < 200 && m_number < 0; ++n) {
            std::snprintf(socket, sizeof socket, "/tmp/.X11-unix/X%d", n);
            std::snprintf(lock, sizeof lock, "/tmp/.X%d-lock", n);
            if (!fs::exists(socket) && !fs::exists(lock))
                m_number = n;
        }
        if (m_number < 0)
            return false;
        std::snprintf(socket, sizeof socket, "/tmp/.X11-unix/X%d", m_number);
        std::snprintf(display, sizeof display, ":%d", m_number);
        std::snprintf(screen, sizeof screen, "%dx%dx24", DISPLAY_WIDTH, DISPLAY_HEIGHT);
        m_pid = fork();
        if (m_pid == 0) {
            execl(binary, binary, display, "-screen", "0", screen, "-nolisten", "tcp", nullptr);
            _exit(127);
        }
        for (int i = 0; i < 100 && !fs::exists(socket); ++i)
            usleep(50000);
        if (!fs::exists(socket))
            return false;
        setenv("DISPLAY", display, 1);
        return true;
    }
    ~VirtualDisplay()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }

private:
    int m_number = -1;
    pid_t m_pid = -1;
};

// What the X server says about the game's window, not what SDL believes.
SDL_Rect XGeometry()
{
    SDL_Rect r{0, 0, 0, 0};
    XWindowGeometry(SDL_GL_GetCurrentWindow(), r);
    return r;
}

void PushKey(SDL_EventType type, SDL_Keycode key)
{
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    SDL_PushEvent(&e);
}

// Presses the keys of each step, then waits (a few seconds at most) for the window to settle at
// the size the step expects, and records what it saw.
class FullscreenProbe final : public Behaviour<FullscreenProbe> {
public:
    struct Step {
        const char* what;
        SDL_Keycode key;
        bool claimEscape; // the game acts on Esc this time, as an open dialog would
        int width, height;
    };
    std::vector<Step> steps;
    std::vector<std::string> failures;
    std::vector<std::string> drawn; // the screen size the game drew at when each step settled

    void Update() override
    {
        if (m_claim && Input::UseKeyUp(eKey::Escape))
            m_claimed = true;
        if (m_step >= steps.size()) {
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
            return;
        }
        const Step& s = steps[m_step];
        if (!m_pressed) {
            m_claim = s.claimEscape;
            m_claimed = false;
            PushKey(SDL_KEYDOWN, s.key);
            PushKey(SDL_KEYUP, s.key);
            m_pressed = true;
            m_since = SDL_GetTicks();
            m_steady = 0;
            return;
        }
        const SDL_Rect g = XGeometry();
        const bool there =
            g.w == s.width && g.h == s.height && Screen::width() == s.width && Screen::height() == s.height;
        // Settled: several frames in a row at the expected size, and a claimed Esc has been seen.
        m_steady = there ? m_steady + 1 : 0;
        if (m_steady >= 10 && (!s.claimEscape || m_claimed)) {
            char size[32];
            std::snprintf(size, sizeof size, "%dx%d", Screen::width(), Screen::height());
            drawn.emplace_back(size);
            Next();
        } else if (SDL_GetTicks() - m_since > 4000) {
            char line[200];
            std::snprintf(line, sizeof line, "%s: the X window is %dx%d, the game draws at %dx%d", s.what, g.w, g.h,
                          Screen::width(), Screen::height());
            failures.emplace_back(line);
            Next();
        }
    }

private:
    void Next()
    {
        ++m_step;
        m_pressed = false;
        m_claim = false;
    }
    size_t m_step = 0;
    bool m_pressed = false, m_claim = false, m_claimed = false;
    Uint32 m_since = 0;
    int m_steady = 0;
};

TEST(DesktopFullscreen, F11AndEscWithoutAWindowManager)
{
    VirtualDisplay display;
    if (!display.Start())
        GTEST_SKIP() << "no Xvfb to test with";
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("WAYLAND_DISPLAY");
    setenv("SDL_AUDIODRIVER", "dummy", 0);

    FullscreenProbe* probe = nullptr;
    DesktopOptions options;
    options.width = WINDOW_WIDTH;
    options.height = WINDOW_HEIGHT;
    options.frames = -1; // the probe quits when done; each of its steps gives up after a few seconds
    options.fixedDeltaTime = 1.0f / 60.0f;
    const int code = RunDesktopGame(
        options,
        [&](Scene& scene) {
            probe = scene.CreateObject("probe")->AddComponent<FullscreenProbe>();
            probe->steps = {
                {"F11 into fullscreen", SDLK_F11, false, DISPLAY_WIDTH, DISPLAY_HEIGHT},
                {"F11 back to the window", SDLK_F11, false, WINDOW_WIDTH, WINDOW_HEIGHT},
                {"F11 into fullscreen again", SDLK_F11, false, DISPLAY_WIDTH, DISPLAY_HEIGHT},
                {"Esc that closes a dialog", SDLK_ESCAPE, true, DISPLAY_WIDTH, DISPLAY_HEIGHT},
                {"Esc back to the window", SDLK_ESCAPE, false, WINDOW_WIDTH, WINDOW_HEIGHT},
                {"Esc in a window does nothing", SDLK_ESCAPE, false, WINDOW_WIDTH, WINDOW_HEIGHT},
            };
        },
        [&] {
            for (const std::string& f : probe->failures)
                ADD_FAILURE() << f;
            EXPECT_EQ(probe->drawn,
                      (std::vector<std::string>{"1280x800", "450x700", "1280x800", "1280x800", "450x700", "450x700"}));
        });
    EXPECT_EQ(code, 0);
}

} // namespace
