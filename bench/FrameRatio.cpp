// The renderer's frame-time harness. In one run, under SDL's offscreen video driver at 1080 x 1920,
// in alternating rounds:
//   baseline: clear, one full-screen quad, swap
//   game:     the real game scene on a 22-cell board (level 41), drawn by the renderer, swap
// each loop paced as the game paces its own (one frame may be drawing while the next is worked
// out); for the board, once more with every frame finished before the next is begun. Also, by
// starting the game binary itself, the time from its start to its first drawn frame and its
// peak resident memory over a run, set beside the peak of this program drawing nothing but the
// baseline quad in the game's window (what the driver costs before the game holds a byte). Then
// the ratio of the two frame rates in the median round: for the board, and for a won level's
// painting bonus, with the canvas held still, under a spraying finger, and with the screen camera
// drawing nothing but its backdrop (the floor under any painting frame on this machine).
#include "FrameRatio.h"

#include "Solver.h"

#if TS_HAS_DESKTOP

#include "AdOverlayDriver.h"
#include "board/Cell.h"
#include "board/LevelController.h"
#include "content/GameScene.h"
#include "game/GameManager.h"
#include "paint/PaintBoardManager.h"
#include "paint/PaintCamera.h"
#include "paint/PaintController.h"
#include "platform/desktop/DesktopWindow.h"
#include "platform/desktop/FontLookup.h"
#include "platform/engine/Backdrop.h"
#include "platform/engine/Camera.h"
#include "platform/engine/FrameDriver.h"
#include "platform/engine/Input.h"
#include "platform/engine/KeyValueStore.h"
#include "platform/engine/Log.h"
#include "platform/engine/Physics.h"
#include "platform/engine/PointerInput.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Scene.h"
#include "platform/render/FramePacer.h"
#include "platform/render/Gl.h"
#include "platform/render/Renderer.h"
#include "platform/render/ShaderProgram.h"

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace {

constexpr int WIDTH = 1080, HEIGHT = 1920;
constexpr int BOARD_LEVEL = 41; // the first level with 22 cells

using Clock = std::chrono::steady_clock;

struct Settings {
    int frames = 600; // game frames in all, spread over the rounds
    int rounds = 5;
    int warmupFrames = 150;   // the level's falling intro is over by then
    int runSeconds = 60;      // length of the memory run of the game binary; 0 skips it
    bool driverFloor = false; // this process is the bare program whose memory is the floor
    bool adOverlay = false;   // a test advertisement stays over the game through the timed frames
    eAntiAliasing antiAliasing = eAntiAliasing::Auto; // what the game would pick, unless named
};

bool ParseSettings(int argc, char** argv, Settings& s)
{
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto number = [&](int& out) {
            if (i + 1 >= argc)
                return false;
            char* end = nullptr;
            const long v = std::strtol(argv[++i], &end, 10);
            if (*end || v < 0 || v > 100000)
                return false;
            out = static_cast<int>(v);
            return true;
        };
        if (a == "--frame-ratio")
            continue;
        if (a == "--driver-floor") {
            s.driverFloor = true;
            continue;
        }
        if (a == "--ad-overlay") {
            s.adOverlay = true;
            continue;
        }
        if (a == "--frames") {
            if (!number(s.frames) || s.frames == 0)
                return false;
        } else if (a == "--rounds") {
            if (!number(s.rounds) || s.rounds == 0)
                return false;
        } else if (a == "--warmup") {
            if (!number(s.warmupFrames))
                return false;
        } else if (a == "--run-seconds") {
            if (!number(s.runSeconds))
                return false;
        } else if (a == "--aa") {
            const std::string mode = i + 1 < argc ? argv[++i] : "";
            if (mode == "auto")
                s.antiAliasing = eAntiAliasing::Auto;
            else if (mode == "none")
                s.antiAliasing = eAntiAliasing::None;
            else if (mode == "edges")
                s.antiAliasing = eAntiAliasing::Edges;
            else if (mode == "msaa")
                s.antiAliasing = eAntiAliasing::Multisample;
            else
                return false;
        } else {
            return false;
        }
    }
    return true;
}

fs::path ExecutableDir()
{
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::current_path() : self.parent_path();
}

double CpuMs(clockid_t clock)
{
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}
double ThreadCpuMs() { return CpuMs(CLOCK_THREAD_CPUTIME_ID); }
// Every thread of the process: the rasteriser's workers do most of a frame's work. Less swayed by
// what else the machine runs than wall time, so it tells small changes apart where fps cannot.
double ProcessCpuMs() { return CpuMs(CLOCK_PROCESS_CPUTIME_ID); }

// Frame rate is what the game's own loop delivers, so the timed loops pace their frames as it does.
// Finishing each frame before the next is begun leaves the rasteriser idle while the game thread
// works out a frame: that is each frame's full cost, not the rate.
enum class ePacing { LikeTheGame, OneAtATime };

class Pacing {
public:
    explicit Pacing(ePacing pacing) : m_pacing(pacing) {}
    void FrameSent()
    {
        if (m_pacing == ePacing::LikeTheGame)
            m_pacer.FrameSent();
        else
            glFinish();
    }
    // Before the clock is read: the last frames' drawing belongs to the time. The last frame's
    // fence stands for every frame before it; one at a time, each frame was finished already.
    void Finish() { m_pacer.Finish(); }

private:
    ePacing m_pacing;
    FramePacer m_pacer;
};

// The bare loop every renderer is compared with.
class BaselineLoop {
public:
    bool Init(std::string& error)
    {
        static const char* VS =
            "#version 300 es\nlayout(location=0) in vec2 p;\nvoid main(){gl_Position=vec4(p,0.0,1.0);}\n";
        static const char* FS =
            "#version 300 es\nprecision mediump float;\nout vec4 c;\nvoid main(){c=vec4(0.93,0.94,0.97,1.0);}\n";
        if (!m_program.Build("baseline", VS, FS, error))
            return false;
        glGenVertexArrays(1, &m_vao);
        glGenBuffers(1, &m_vbo);
        glBindVertexArray(m_vao);
        glBindBuffer(GL_ARRAY_BUFFER, m_vbo);
        const float strip[] = {-1, -1, 1, -1, -1, 1, 1, 1};
        glBufferData(GL_ARRAY_BUFFER, sizeof(strip), strip, GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 8, nullptr);
        glBindVertexArray(0);
        return true;
    }
    ~BaselineLoop()
    {
        glDeleteBuffers(1, &m_vbo);
        glDeleteVertexArrays(1, &m_vao);
    }

    // splitFrame hands the clear to the rasteriser on its own before the quad, as a camera drawing
    // into a texture ahead of the screen does: what that costs is the driver's price of one more pass.
    double Fps(DesktopWindow& window, int frames, ePacing pacing = ePacing::LikeTheGame, bool splitFrame = false)
    {
        int width = 0, height = 0;
        window.DrawableSize(width, height);
        glViewport(0, 0, width, height);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glFinish();
        const auto start = Clock::now();
        const double processStart = ProcessCpuMs();
        Pacing paced(pacing);
        for (int i = 0; i < frames; ++i) {
            glClearColor(1, 1, 1, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            if (splitFrame)
                glFlush();
            m_program.Use();
            glBindVertexArray(m_vao);
            glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
            window.Swap();
            paced.FrameSent();
        }
        paced.Finish();
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        if (!splitFrame && pacing == ePacing::LikeTheGame) {
            m_processCpuMs += ProcessCpuMs() - processStart;
            m_frames += frames;
        }
        return frames / seconds;
    }

    double ProcessCpuMsPerFrame() const { return m_frames ? m_processCpuMs / m_frames : 0.0; }

private:
    double m_processCpuMs = 0;
    int m_frames = 0;
    ShaderProgram m_program;
    GLuint m_vao = 0, m_vbo = 0;
};

// Every cell object carries one Cell; pooled cells waiting for reuse are inactive and not found.
int CountActiveCells(Scene& scene)
{
    std::vector<Cell*> cells;
    scene.FindObjectsOfType(cells);
    return static_cast<int>(cells.size());
}

// The real game scene on the benchmark board, kept alive across rounds.
class GameLoop {
public:
    bool adOverlay = false;

    ~GameLoop()
    {
        if (m_scene)
            Scene::SetActive(nullptr);
    }

    bool Init(int warmupFrames, eAntiAliasing antiAliasing, DesktopWindow& window, std::string& error)
    {
        m_renderer.SetAntiAliasing(antiAliasing);
        if (!m_renderer.Init(FindFontFile(), error))
            return false;
        // A player on level 41 who has answered the consent dialog.
        auto store = std::make_unique<MemoryKeyValueStore>();
        store->SetInt("user_gdpr_accepted", 1);
        store->SetInt("user_level", BOARD_LEVEL);
        Service<IKeyValueStore>::Install(std::move(store));
        fs::path assets = ExecutableDir() / "assets";
        if (!fs::is_directory(assets))
            assets = TS_SOURCE_ASSETS_DIR;
        Resources::SetAssetRoot(assets);
        Screen::Set(WIDTH, HEIGHT, 160.0f);
        m_scene = std::make_unique<Scene>();
        Scene::SetActive(m_scene.get());
        m_renderer.SetScreenSize(WIDTH, HEIGHT);
        m_driver = std::make_unique<FrameDriver>(*m_scene, m_input, &m_renderer);
        BuildGameScene(*m_scene);
        if (adOverlay)
            KeepAdvertisementOnScreen(*m_scene);
        for (int i = 0; i < warmupFrames; ++i) {
            m_driver->Frame(1.0f / 60.0f);
            window.Swap();
        }
        glFinish();
        return true;
    }

    // beforeFrame runs ahead of each frame, as a finger's move would.
    double Fps(DesktopWindow& window, int frames, ePacing pacing = ePacing::LikeTheGame,
               const std::function<void()>& beforeFrame = {})
    {
        const auto start = Clock::now();
        const double cpuStart = ThreadCpuMs();
        const double processStart = ProcessCpuMs();
        Pacing paced(pacing);
        for (int i = 0; i < frames; ++i) {
            if (beforeFrame)
                beforeFrame();
            m_driver->Frame(1.0f / 60.0f);
            window.Swap();
            paced.FrameSent();
        }
        paced.Finish();
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        if (pacing == ePacing::LikeTheGame) {
            m_cpuMs += ThreadCpuMs() - cpuStart;
            m_processCpuMs += ProcessCpuMs() - processStart;
            m_frames += frames;
        }
        return frames / seconds;
    }

    // The painting bonus as a player meets it: the board played to the win by its solution (the
    // moves made as swipes would make them), the post-level sequence then flies the camera to the
    // stack and slides the easel in; then `splats` splats land on the canvas. The coverage never
    // counts as reached, so the painting, and the coverage camera's read-back every frame, go on.
    bool StartPainting(int splats, DesktopWindow& window, std::string& error)
    {
        GameManager* gm = GameManager::Instance();
        LevelController* lc = gm ? gm->GetLevelController() : nullptr;
        PaintBoardManager* board = PaintBoardManager::Instance();
        if (!lc || !lc->Board() || !board || !board->Painter() || !board->Coverage()) {
            error = "the game has no board to paint on";
            return false;
        }
        for (int guard = 0; lc->State != eLevelState::LevelComplete && guard < 20000; ++guard) {
            if (lc->State == eLevelState::WaitingForUser) {
                const auto plan = Solve(SnapshotBoard(*lc->Board()));
                if (!plan || plan->empty()) {
                    error = "the bench board cannot be won";
                    return false;
                }
                lc->OnSwipeComplete(lc->Board()->Cells()[static_cast<size_t>(plan->front().from)].Get(),
                                    plan->front().dir);
            }
            Run(window, 1, [] { return false; });
        }
        PaintController* painter = board->Painter();
        Run(window, 600, [painter] { return painter->IsPainting(); });
        if (!painter->IsPainting()) {
            error = "the won board's painting never started";
            return false;
        }
        board->Coverage()->REMAIN_PIXELS_THRESHOLD = -1;
        const Transform& t = board->transform();
        uint32_t seed = 2024;
        auto next = [&seed] {
            seed = seed * 1664525u + 1013904223u;
            return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24) * 0.84f - 0.42f;
        };
        for (int tries = 0; static_cast<int>(painter->Splats().size()) < splats && tries < splats * 10; ++tries)
            painter->Paint(t.position() + t.right() * next() + t.forward() * next() + Vec3(0.0f, 0.02f, 0.0f));
        if (static_cast<int>(painter->Splats().size()) < splats) {
            error = "the canvas took only " + std::to_string(painter->Splats().size()) + " splats";
            return false;
        }
        Run(window, 90, [] { return false; }); // every splat grown to its size
        return true;
    }
    // One frame's spray: the can moves on along a zig-zag over the canvas and paints where it is,
    // so splats grow and are laid into the paint layer every frame, as under a busy finger.
    void Spray()
    {
        PaintBoardManager* board = PaintBoardManager::Instance();
        const Transform& t = board->transform();
        const float phase = static_cast<float>(m_sprayed++) * 0.05f;
        const float across = std::sin(phase) * 0.4f, down = std::fmod(phase * 0.02f, 0.8f) - 0.4f;
        board->Painter()->Paint(t.position() + t.right() * across + t.forward() * down + Vec3(0.0f, 0.02f, 0.0f));
    }
    // The same frames with the screen camera drawing its backdrop alone: what a painting frame costs
    // before a single pixel of the world or the easel is drawn (the coverage camera, the game's own
    // work and the interface all stay). The backdrop shares its layer with the world, so for these
    // frames it moves to one that no object of the game uses.
    double BackdropOnlyFps(DesktopWindow& window, int frames)
    {
        constexpr int SPARE_LAYER = Layers::MAX_LAYERS - 1;
        Camera* screen = Camera::Main();
        if (!screen)
            return 0.0;
        std::vector<Backdrop*> backdrops;
        m_scene->FindObjectsOfType(backdrops);
        std::vector<std::pair<GameObject*, int>> moved;
        for (Backdrop* b : backdrops) {
            moved.emplace_back(b->gameObject(), b->gameObject()->layer());
            b->gameObject()->SetLayer(SPARE_LAYER);
        }
        const int seen = screen->cullingMask;
        screen->cullingMask = 1 << SPARE_LAYER;
        const double fps = Fps(window, frames);
        screen->cullingMask = seen;
        for (const auto& [object, layer] : moved)
            object->SetLayer(layer);
        return fps;
    }
    void Settle(DesktopWindow& window)
    {
        Run(window, 90, [] { return false; });
    }
    // What the coverage camera adds to a frame, its drawing and read-back: frames with it and
    // without it take turns, each timed to its end, so a machine's drift weighs on both alike.
    // Leaves it measuring.
    double CoverageMs(DesktopWindow& window, int frames)
    {
        PaintCamera* coverage = PaintBoardManager::Instance()->Coverage();
        double ms[2] = {0, 0};
        int count[2] = {0, 0};
        for (int i = 0; i < frames; ++i) {
            const int on = i % 2;
            on ? coverage->StartPaint() : coverage->StopPaint();
            const auto start = Clock::now();
            m_driver->Frame(1.0f / 60.0f);
            window.Swap();
            glFinish();
            ms[on] += std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            ++count[on];
        }
        coverage->StartPaint();
        return count[0] && count[1] ? ms[1] / count[1] - ms[0] / count[0] : 0.0;
    }
    size_t Splats() const { return PaintBoardManager::Instance()->Painter()->Splats().size(); }

    int Cells() { return CountActiveCells(*m_scene); }
    int DrawCalls() const { return m_renderer.DrawCalls(); }
    eAntiAliasing AntiAliasing() const { return m_renderer.AntiAliasing(); }
    double CpuMsPerFrame() const { return m_frames ? m_cpuMs / m_frames : 0.0; }
    double ProcessCpuMsPerFrame() const { return m_frames ? m_processCpuMs / m_frames : 0.0; }

private:
    void Run(DesktopWindow& window, int maxFrames, const std::function<bool()>& done)
    {
        for (int i = 0; i < maxFrames && !done(); ++i) {
            m_driver->Frame(1.0f / 60.0f);
            window.Swap();
        }
        glFinish();
    }

    Renderer m_renderer;
    PointerInput m_input; // nobody touches the benchmark
    std::unique_ptr<Scene> m_scene;
    std::unique_ptr<FrameDriver> m_driver;
    double m_cpuMs = 0;
    double m_processCpuMs = 0;
    int m_frames = 0;
    int m_sprayed = 0;
};

struct RunResult {
    bool ok = false;
    double firstFrameMs = -1;
    double peakMb = 0;
    std::string error;
};

struct ChildResult {
    bool exitedOk = false;
    int exitCode = -1;
    double peakMb = 0;
};

// Runs a program to its end, handing each chunk of its standard error to onOutput.
ChildResult RunChild(const fs::path& binary, const std::vector<std::string>& arguments,
                     const std::function<void(std::string_view)>& onOutput, std::string& error)
{
    ChildResult result;
    std::vector<char*> args = {const_cast<char*>(binary.c_str())};
    for (const std::string& a : arguments)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
        error = "pipe failed";
        return result;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, binary.c_str(), &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    if (spawned != 0) {
        close(pipeFds[0]);
        error = "cannot start " + binary.string();
        return result;
    }
    char buffer[4096];
    ssize_t n;
    while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0)
        onOutput(std::string_view(buffer, static_cast<size_t>(n)));
    close(pipeFds[0]);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    result.peakMb = static_cast<double>(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
    result.exitedOk = WIFEXITED(status);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// Starts the real game for a timed run and watches its log for the first drawn frame.
RunResult MeasureGameRun(int seconds)
{
    RunResult r;
    const fs::path binary = ExecutableDir() / "tumblestack";
    if (!fs::exists(binary)) {
        r.error = "no game binary at " + binary.string();
        return r;
    }
    const fs::path data = fs::temp_directory_path() / ("ts_bench_" + std::to_string(getpid()));
    fs::create_directories(data);
    std::ofstream(data / "prefs.json") << "{\"user_gdpr_accepted\":1,\"user_level\":" << BOARD_LEVEL << "}\n";
    const auto start = Clock::now();
    std::string pending;
    const ChildResult child = RunChild(
        binary, {"--frames", std::to_string(seconds * 60), "--data-dir", data.string()},
        [&](std::string_view chunk) {
            pending.append(chunk);
            if (r.firstFrameMs < 0 && pending.find("first frame drawn") != std::string::npos)
                r.firstFrameMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            if (const size_t cut = pending.rfind('\n'); cut != std::string::npos && r.firstFrameMs >= 0)
                pending.erase(0, cut + 1);
        },
        r.error);
    std::error_code ec;
    fs::remove_all(data, ec);
    if (!r.error.empty())
        return r;
    r.peakMb = child.peakMb;
    r.ok = child.exitedOk && child.exitCode == 0 && r.firstFrameMs >= 0;
    if (!r.ok)
        r.error = "the game run failed (exit status " + std::to_string(child.exitCode) + ")" +
                  (pending.empty() ? "" : ": " + pending.substr(0, 300));
    return r;
}

// What the driver alone costs: this program opening the game's window and drawing the baseline
// quad, with none of the game. Peak megabytes, or a negative value when the run failed.
double MeasureDriverFloor()
{
    std::string error;
    const ChildResult child = RunChild(
        fs::read_symlink("/proc/self/exe"), {"--frame-ratio", "--driver-floor"}, [](std::string_view) {}, error);
    return error.empty() && child.exitedOk && child.exitCode == 0 ? child.peakMb : -1.0;
}

// The body of the floor run: the game's window size and a few hundred baseline frames.
int RunDriverFloor()
{
    WindowConfig config; // the game's own defaults
    config.hidden = true;
    DesktopWindow window;
    std::string error;
    if (!window.Open(config, error))
        return 1;
    BaselineLoop baseline;
    return baseline.Init(error) && baseline.Fps(window, 300) > 0 ? 0 : 1;
}

} // namespace

int RunFrameRatio(int argc, char** argv)
{
    Settings settings;
    if (!ParseSettings(argc, argv, settings)) {
        std::fprintf(stderr,
                     "usage: tumblestack-bench --frame-ratio [--frames N] [--rounds N] [--warmup N] [--run-seconds S]\n"
                     "                         [--ad-overlay] [--aa auto|none|edges|msaa]\n");
        return 2;
    }
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (settings.driverFloor)
        return RunDriverFloor();
    Log::SetMinLevel(eLogLevel::Warning);
    const int sink = Log::AddSink([](eLogLevel level, std::string_view line) {
        std::fprintf(stderr, "%s: %.*s\n", Log::LevelName(level), static_cast<int>(line.size()), line.data());
    });

    if (settings.runSeconds > 0) {
        const RunResult run = MeasureGameRun(settings.runSeconds);
        if (!run.ok) {
            std::fprintf(stderr, "game run: %s\n", run.error.c_str());
        } else {
            std::printf("start to first frame: %.0f ms (budget 150 ms)\n", run.firstFrameMs);
            std::printf("peak resident memory: %.1f MB over a %d-second run (budget 80 MB)\n", run.peakMb,
                        settings.runSeconds);
            if (const double floorMb = MeasureDriverFloor(); floorMb > 0)
                std::printf("  of which the driver's floor: %.1f MB for a bare window drawing one quad\n", floorMb);
        }
        std::fflush(stdout);
    }

    WindowConfig config;
    config.width = WIDTH;
    config.height = HEIGHT;
    config.resizable = false;
    config.vsync = false;
    config.hidden = true;
    DesktopWindow window;
    std::string error;
    if (!window.Open(config, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    int w = 0, h = 0;
    window.DrawableSize(w, h);
    if (w != WIDTH || h != HEIGHT) {
        std::fprintf(stderr, "the window is %dx%d, not %dx%d\n", w, h, WIDTH, HEIGHT);
        return 1;
    }
    BaselineLoop baseline;
    GameLoop game;
    game.adOverlay = settings.adOverlay;
    if (!baseline.Init(error) || !game.Init(settings.warmupFrames, settings.antiAliasing, window, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    // Rounds of baseline, game, baseline: each game run is set against the baselines on either side
    // of it, so a machine that speeds up or slows down is not credited to either loop, and the
    // median round stands for the run, so one disturbed round does not decide it.
    struct Round {
        double ratio, gameFps, baselineFps;
    };
    auto medianRound = [](std::vector<Round>& all) -> const Round& {
        std::sort(all.begin(), all.end(), [](const Round& a, const Round& b) { return a.ratio < b.ratio; });
        return all[all.size() / 2];
    };
    const int perRound = std::max(1, settings.frames / settings.rounds);
    auto boardRounds = [&](ePacing pacing) {
        std::vector<Round> rounds;
        double before = baseline.Fps(window, perRound, pacing);
        for (int r = 0; r < settings.rounds; ++r) {
            const double gameFps = game.Fps(window, perRound, pacing);
            const double after = baseline.Fps(window, perRound, pacing);
            const double baselineFps = (before + after) * 0.5;
            if (gameFps <= 0 || baselineFps <= 0)
                return std::vector<Round>{};
            rounds.push_back({gameFps / baselineFps, gameFps, baselineFps});
            before = after;
        }
        return rounds;
    };
    std::vector<Round> rounds = boardRounds(ePacing::LikeTheGame);
    std::vector<Round> oneAtATime = boardRounds(ePacing::OneAtATime);
    if (rounds.empty() || oneAtATime.empty())
        return 1;
    Log::RemoveSink(sink);
    const int cells = game.Cells();
    const char* aa = game.AntiAliasing() == eAntiAliasing::Multisample ? "4x multisampling"
                     : game.AntiAliasing() == eAntiAliasing::Edges     ? "smoothed outlines"
                                                                       : "none";
    std::printf("board: %d cells, %d draw calls per frame, %.2f ms of game-thread CPU per frame, edges: %s\n", cells,
                game.DrawCalls(), game.CpuMsPerFrame(), aa);
    std::printf("CPU over all threads per frame: game %.2f ms, baseline %.2f ms\n", game.ProcessCpuMsPerFrame(),
                baseline.ProcessCpuMsPerFrame());
    if (cells != 22)
        std::printf("warning: expected a 22-cell board\n");
    std::printf("rounds of %d frames:", perRound);
    for (const Round& r : rounds)
        std::printf(" %.2f", r.ratio);
    std::printf("\n");
    const Round& median = medianRound(rounds);
    std::printf("frame ratio: %.2f (game %.1f fps, baseline %.1f fps, %dx%d)\n", median.ratio, median.gameFps,
                median.baselineFps, WIDTH, HEIGHT);
    const Round& oneAtATimeMedian = medianRound(oneAtATime);
    std::printf("frame ratio with each frame finished before the next is begun: %.2f (game %.1f fps, baseline %.1f "
                "fps)\n",
                oneAtATimeMedian.ratio, oneAtATimeMedian.gameFps, oneAtATimeMedian.baselineFps);
    // A floor under every extra camera, whatever it draws: frames of the bare loop with and without
    // one more pass, taking turns.
    std::vector<double> passMs;
    for (int r = 0; r < settings.rounds; ++r) {
        const double whole = baseline.Fps(window, perRound, ePacing::OneAtATime);
        const double split = baseline.Fps(window, perRound, ePacing::OneAtATime, true);
        passMs.push_back((1.0 / split - 1.0 / whole) * 1000.0);
    }
    std::sort(passMs.begin(), passMs.end());
    std::printf("one more pass of the bare loop: %.3f ms a frame\n", passMs[passMs.size() / 2]);
    std::fflush(stdout);

    // The painting bonus at its heaviest: 2,000 splats on the canvas, the coverage camera drawing
    // and read back every frame. Then the same without the coverage camera, for what it costs,
    // and the same again under a spraying finger: new splats every frame, growing and then laid
    // into the paint layer.
    constexpr int SPLATS = 2000;
    if (!game.StartPainting(SPLATS, window, error)) {
        std::fprintf(stderr, "painting round: %s\n", error.c_str());
        return 1;
    }
    const size_t splatsOnCanvas = game.Splats();
    const int paintingDrawCalls = game.DrawCalls();
    std::vector<Round> painting, spraying, backdropOnly;
    std::vector<double> coverageMs;
    double before = baseline.Fps(window, perRound);
    for (int r = 0; r < settings.rounds; ++r) {
        const double gameFps = game.Fps(window, perRound);
        coverageMs.push_back(game.CoverageMs(window, perRound));
        const double backdropOnlyFps = game.BackdropOnlyFps(window, perRound);
        const double sprayFps = game.Fps(window, perRound, ePacing::LikeTheGame, [&game] { game.Spray(); });
        game.Settle(window); // the last splats grow to their size before the next timed frames
        const double after = baseline.Fps(window, perRound);
        const double baselineFps = (before + after) * 0.5;
        painting.push_back({gameFps / baselineFps, gameFps, baselineFps});
        spraying.push_back({sprayFps / baselineFps, sprayFps, baselineFps});
        backdropOnly.push_back({backdropOnlyFps / baselineFps, backdropOnlyFps, baselineFps});
        before = after;
    }
    std::sort(coverageMs.begin(), coverageMs.end());
    const Round& paintMedian = medianRound(painting);
    std::printf("painting: %zu splats, %d draw calls per frame\n", splatsOnCanvas, paintingDrawCalls);
    std::printf("coverage camera, drawn and read back: %.3f ms of the frame (budget 0.3 ms)\n",
                coverageMs[coverageMs.size() / 2]);
    std::printf("painting frame ratio: %.2f (game %.1f fps, baseline %.1f fps, %dx%d)\n", paintMedian.ratio,
                paintMedian.gameFps, paintMedian.baselineFps, WIDTH, HEIGHT);
    const Round& sprayMedian = medianRound(spraying);
    std::printf("painting frame ratio while spraying: %.2f (game %.1f fps; %zu splats by the end)\n", sprayMedian.ratio,
                sprayMedian.gameFps, game.Splats());
    const Round& backdropMedian = medianRound(backdropOnly);
    std::printf("painting frame ratio with the screen showing its backdrop alone: %.2f (game %.1f fps)\n",
                backdropMedian.ratio, backdropMedian.gameFps);
    return 0;
}

#endif
