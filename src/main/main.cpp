// Entry point: parse the command line, pick the backend, build the game scene, run.
#include "AutoplayBot.h"
#include "MonkeySoak.h"
#include "content/GameScene.h"
#include "game/BuildVersion.h"
#include "game/GameManager.h"
#include "main/AssetLocator.h"
#include "main/DataFolderLock.h"
#include "main/Options.h"
#include "platform/engine/Device.h"
#include "platform/engine/Input.h"
#include "platform/engine/InputScript.h"
#include "platform/engine/KeyValueStore.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SafeFile.h"
#include "platform/engine/Scene.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/headless/HeadlessDevice.h"
#include "platform/sdk/SdkStandIns.h"

#if TS_HAS_DESKTOP
#include "platform/desktop/DesktopApp.h"
#endif

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <system_error>
#include <unistd.h>

// Where the install puts the data assets, seen from its bin folder.
#ifndef TS_INSTALLED_ASSETS_RELATIVE
#define TS_INSTALLED_ASSETS_RELATIVE "../share/tumblestack"
#endif

namespace fs = std::filesystem;

namespace {

// Resolves the running binary through the Linux /proc link, so the folder is right even when the
// game was started through PATH or a symlink. argv[0] is the fallback when that link cannot be
// read; it is made absolute against the working folder, so a bare "tumblestack" gives the working
// folder itself.
fs::path ExecutableDir(const char* argv0)
{
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (!ec)
        return self.parent_path();
    return fs::absolute(argv0, ec).parent_path();
}

// Gathers the candidate places and leaves the choice between them and options.assetsDir to
// AssetLocator. The source folder is a candidate only in builds that define TS_SOURCE_ASSETS_DIR.
fs::path FindAssets(const Options& options, const char* argv0)
{
    AssetLocator locator;
    locator.executableDir = ExecutableDir(argv0);
    locator.installedRelative = TS_INSTALLED_ASSETS_RELATIVE;
#ifdef TS_SOURCE_ASSETS_DIR
    locator.sourceDir = fs::path(TS_SOURCE_ASSETS_DIR);
#endif
    return locator.Find(options.assetsDir);
}

// A variable that is set but empty counts as unset. With only HOME=/home/player the result is
// /home/player/.local/share/tumblestack; with neither variable it is a hidden folder relative to
// the working folder. Nothing is created here, main does that.
fs::path DefaultDataDir()
{
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return fs::path(xdg) / "tumblestack";
    if (const char* home = std::getenv("HOME"); home && *home)
        return fs::path(home) / ".local" / "share" / "tumblestack";
    return fs::path(".tumblestack");
}

// The stderr sink goes in first, so a run without a data folder, or one whose log file cannot be
// opened, still logs somewhere. On success `file` shares the open stream with the file sink.
void InstallLog(const Options& options, const std::optional<fs::path>& dataDir, std::shared_ptr<FILE>& file)
{
    eLogLevel level = eLogLevel::Info;
    Log::TryParseLevel(options.logLevel, level);
    Log::SetMinLevel(level);
    Log::AddSink([](eLogLevel l, std::string_view line) {
        // A string_view need not end in a null, so the length is passed as the precision, which
        // printf takes as an int.
        std::fprintf(stderr, "%s: %.*s\n", Log::LevelName(l), static_cast<int>(line.size()), line.data());
    });
    if (!dataDir)
        return;
    // Never through a link planted at the name: that would truncate whatever it points at.
    std::string error;
    const int fd = SafeFile::OpenForWriting(*dataDir / "tumblestack.log", error);
    FILE* stream = fd >= 0 ? fdopen(fd, "w") : nullptr;
    // A failed fdopen leaves the descriptor with the caller, so it is closed here. After a
    // successful one the stream owns it, and fclose closes both.
    if (!stream) {
        if (fd >= 0)
            close(fd);
        std::fprintf(stderr, "WARNING: no log file: %s\n", error.c_str());
        return;
    }
    file.reset(stream, std::fclose);
    // The sink holds its own share of the stream, which therefore stays open after the caller's
    // pointer is gone. Flushing after each line keeps the last lines on disk if the process
    // crashes.
    Log::AddSink([file](eLogLevel l, std::string_view line) {
        std::fprintf(file.get(), "%s: %.*s\n", Log::LevelName(l), static_cast<int>(line.size()), line.data());
        std::fflush(file.get());
    });
}

// A seeded replay starts its clock at the same moment every run, so it logs the same times.
constexpr int64_t REPLAY_START_UTC_MS = 1704067200000; // 2024-01-01T00:00:00Z

// Plays one of three modes, the first that applies: autoplay, monkey soak, or plain stepping. The
// return value becomes the process exit code, 1 for a failed autoplay or a broken invariant. The
// device service is installed before the scene is built, so code run by the build already finds
// it.
int RunHeadless(const Options& options, InputScript script)
{
    auto device =
        options.seed ? std::make_shared<HeadlessDevice>(REPLAY_START_UTC_MS) : std::make_shared<HeadlessDevice>();
    if (options.offline)
        device->reachability = eReachability::NotReachable;
    Service<IDevice>::Install(device);
    Scene scene;
    // The active scene is a local of this function. The backend and the bots are declared after
    // it, so they are destroyed before the scene they work on.
    Scene::SetActive(&scene);
    HeadlessBackend backend(scene, options.fixedDeltaTime > 0 ? options.fixedDeltaTime : 1.0f / 60.0f);
    backend.SetScript(std::move(script));
    BuildGameScene(scene);

    int status = 0;
    if (options.autoplayLevels > 0) {
        AutoplayBot bot(backend);
        bot.skipEvery = options.autoplaySkipEvery;
        const AutoplayBot::Result result = bot.Play(options.autoplayLevels);
        if (result.ok) {
            // The last win asks for the next level too, as the level-complete button would.
            if (GameManager* gm = GameManager::Instance())
                gm->NextLevel();
            // The skip count appears only when it is above zero, as in "won 5 levels, skipped 2".
            Log::Info("AUTOPLAY: won " + std::to_string(result.levelsWon) + " levels" +
                      (result.levelsSkipped > 0 ? ", skipped " + std::to_string(result.levelsSkipped) : ""));
        } else {
            Log::Error("AUTOPLAY: " + result.error + " (after " + std::to_string(result.levelsWon) + " wins)");
            status = 1;
        }
    } else if (options.monkeyEvents > 0) {
        // Without a seed option the monkey gets 0, so its seed does not vary between unseeded
        // runs.
        MonkeySoak monkey(backend, options.seed.value_or(0));
        const MonkeySoak::Result r = monkey.Run(options.monkeyEvents);
        std::printf("MONKEY: %lld events, %lld frames, %d wins, %d boards, highest level %d, %d button presses, "
                    "%d solver moves, peak %zu objects, %lld invariant breaks\n",
                    r.events, r.frames, r.wins, r.boards, r.highestLevel, r.buttonPresses, r.solverMoves, r.peakObjects,
                    r.breaks);
        std::string pressed;
        for (const auto& [control, count] : r.pressed)
            pressed += (pressed.empty() ? "" : ", ") + control + " " + std::to_string(count);
        if (!pressed.empty())
            std::printf("MONKEY: pressed %s\n", pressed.c_str());
        for (const std::string& line : r.described)
            std::printf("MONKEY: %s\n", line.c_str());
        status = r.breaks == 0 ? 0 : 1;
    } else {
        // A negative count means none was given: 600 frames, which is ten seconds of game time at
        // the default step of 1/60 s. An explicit 0 is kept.
        const int frames = options.frames >= 0 ? options.frames : 600;
        backend.Step(frames);
    }
    // Reached from all three modes, so progress is saved after a failed run too.
    Service<IKeyValueStore>::Get().Save();
    return status;
}

} // namespace

int main(int argc, char** argv)
{
    std::string error;
    const std::optional<Options> parsed = ParseOptions(argc, argv, error);
    if (!parsed) {
        std::fprintf(stderr, "tumblestack: %s (try --help)\n", error.c_str());
        return 2;
    }
    const Options& options = *parsed;
    if (options.help) {
        std::fputs(UsageText(), stdout);
        return 0;
    }
    if (options.version) {
        RegisterBuildNumberResource();
        std::printf("%s\n", BuildVersionText().c_str());
        return 0;
    }

    // Headless runs keep their data in memory unless a folder is named.
    std::optional<fs::path> dataDir = options.dataDir;
    // From here on an empty dataDir means no lock, no log file and no file-backed store.
    if (!dataDir && !options.headless)
        dataDir = DefaultDataDir();
    // Taken before anything in the folder is touched: a second game must not even truncate the log.
    DataFolderLock lock;
    std::string lockError;
    if (dataDir) {
        std::error_code ec;
        fs::create_directories(*dataDir, ec);
        // Only a folder held by another game stops the start. Any other trouble with the lock lets
        // the game go on, and its text waits in lockError until the log has its sinks.
        if (lock.Acquire(*dataDir, lockError) == DataFolderLock::eResult::HeldElsewhere) {
            std::fprintf(stderr, "tumblestack: another Tumble Stack is running on the data folder %s; quitting\n",
                         dataDir->string().c_str());
            return 1;
        }
    }
    std::shared_ptr<FILE> logFile;
    InstallLog(options, dataDir, logFile);
    if (!lockError.empty())
        Log::Warning("DATA FOLDER: " + lockError + "; a second game on this folder would go unnoticed");

    // Read before anything starts, so a bad script stops the run with one line whichever backend plays it.
    InputScript script;
    if (!options.inputScript.empty() && !script.Load(options.inputScript, error)) {
        Log::Error("INPUT: bad input script: " + error);
        return 2;
    }

    // Seeded before the scene is built, so random draws made during the build repeat as well.
    if (options.seed)
        Random::Seed(*options.seed);
    // The asset root has to be set before the game settings are loaded a few lines below.
    Resources::SetAssetRoot(FindAssets(options, argv[0]));
    if (dataDir)
        Service<IKeyValueStore>::Install(std::make_unique<FileKeyValueStore>(*dataDir));
    SdkStandInOptions sdk;
    sdk.dataDir = dataDir;
    // The settings file is read first and the command-line ad options are applied over it.
    sdk.ads = TestAdsConfig::FromSettings(Resources::LoadText("gamesettings").value_or(""), "gamesettings.json");
    std::string adsError;
    if (!sdk.ads.Apply(options.ads, adsError)) // checked with the flags already
        Log::Error("ADS: " + adsError);
    // The run's seed also drives the test ads, unless the ad options carry a "seed=" of their own,
    // which then stays in force.
    if (options.seed && options.ads.find("seed=") == std::string::npos)
        sdk.ads.seed = *options.seed;
    InstallSdkStandIns(sdk);

    if (options.safeArea) {
        const auto& a = *options.safeArea;
        Screen::SetSafeArea({a[0], a[1], a[2], a[3]});
    }

    if (options.headless)
        return RunHeadless(options, std::move(script));

#if TS_HAS_DESKTOP
    DesktopOptions desktop;
    desktop.width = options.windowWidth;
    desktop.height = options.windowHeight;
    desktop.fullscreen = options.fullscreen;
    desktop.frames = options.frames;
    desktop.inputScript = std::move(script);
    desktop.captures = options.captures;
    desktop.fixedDeltaTime = options.fixedDeltaTime;
    desktop.offline = options.offline;
    // The backend supplies the scene and gets two callbacks: one fills the scene with the game,
    // the other writes out the key-value store.
    return RunDesktopGame(
        desktop, [](Scene& scene) { BuildGameScene(scene); }, [] { Service<IKeyValueStore>::Get().Save(); });
#else
    std::fprintf(stderr, "tumblestack: this build has no desktop backend; run with --headless\n");
    return 1;
#endif
}
