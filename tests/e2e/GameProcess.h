#pragma once
// Runs the real game binary (TS_GAME_BINARY, set by the test target) and keeps what it logged.
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

struct GameRun {
    int exitCode = -1;
    std::string log;
};

// Runs the game in an off-screen window, or with display false where no display is to be found.
// env: extra "NAME=value" words for the game's environment.
inline GameRun RunGame(const std::filesystem::path& dir, const std::vector<std::string>& args,
                       const std::string& env = "", bool display = true)
{
    std::ostringstream cmd;
    cmd << (display ? "env SDL_VIDEODRIVER=offscreen" : "env -u SDL_VIDEODRIVER -u DISPLAY -u WAYLAND_DISPLAY")
        << " SDL_AUDIODRIVER=dummy " << env << " '" << TS_GAME_BINARY << "'";
    for (const std::string& a : args)
        cmd << " '" << a << "'";
    cmd << " 2>'" << (dir / "stderr.txt").string() << "'";
    GameRun run;
    const int status = std::system(cmd.str().c_str());
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(dir / "stderr.txt");
    std::stringstream ss;
    ss << in.rdbuf();
    run.log = ss.str();
    return run;
}
