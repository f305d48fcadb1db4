// The real game saving in a loop (autoplay saves after every won level), killed with SIGKILL at
// random moments: whatever moment the kill lands on, prefs.json parses, is never empty, and the
// level in it never goes back.
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iostream>
#include <nlohmann/json.hpp>
#include <random>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace fs = std::filesystem;

namespace {

constexpr int KILLS = 300;

pid_t StartGame(const fs::path& dir)
{
    const std::string data = dir.string();
    const char* argv[] = {TS_GAME_BINARY, "--headless",  "--autoplay", "1000000", "--data-dir",
                          data.c_str(),   "--log-level", "error",      nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, TS_GAME_BINARY, &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The stored level, or -1 while there is none.
int StoredLevel(const fs::path& file)
{
    const nlohmann::json doc = nlohmann::json::parse(ReadAll(file), nullptr, false);
    return doc.is_object() && doc.contains("user_level") && doc["user_level"].is_number_integer()
               ? doc["user_level"].get<int>()
               : -1;
}

TEST(KillTest, PrefsSurviveSigkillAtAnyMoment)
{
    const fs::path dir = fs::temp_directory_path() / ("ts-kill-" + std::to_string(getpid()));
    const fs::path prefs = dir / "prefs.json";
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::mt19937 rng(20261224);
    std::uniform_int_distribution<int> delayMs(0, 25);
    int level = 0, killedAfterASave = 0;
    for (int i = 0; i < KILLS; ++i) {
        SCOPED_TRACE("kill " + std::to_string(i));
        const pid_t pid = StartGame(dir);
        ASSERT_GT(pid, 0);
        // One kill in four falls anywhere from the start; the others once this run has saved a
        // level, so they land among its saves whatever speed the build runs at.
        if (i % 4 != 0) {
            for (int waited = 0; waited < 20000 && StoredLevel(prefs) <= level; ++waited)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(rng)));
        kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_FALSE(fs::exists(dir / "prefs.json.corrupt")) << "a torn file was found and set aside";
        if (!fs::exists(prefs)) {
            ASSERT_EQ(level, 0) << "prefs.json disappeared";
            continue;
        }
        const std::string text = ReadAll(prefs);
        ASSERT_FALSE(text.empty());
        const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
        ASSERT_TRUE(doc.is_object()) << text;
        if (!doc.contains("user_level"))
            continue; // saved before the first level was stored
        ASSERT_TRUE(doc["user_level"].is_number_integer()) << text;
        const int now = doc["user_level"].get<int>();
        ASSERT_GE(now, level) << text;
        killedAfterASave += now > level ? 1 : 0;
        level = now;
        int temporaries = 0;
        for (const auto& entry : fs::directory_iterator(dir))
            temporaries += entry.path().filename().string().rfind("prefs.json.tmp.", 0) == 0 ? 1 : 0;
        ASSERT_LE(temporaries, 1) << "temporaries left by killed saves pile up";
    }
    EXPECT_GE(killedAfterASave, KILLS / 2);
    std::cout << "killed " << KILLS << " times; the level went up " << killedAfterASave << " times, to " << level
              << "\n";
    fs::remove_all(dir);
}

} // namespace
