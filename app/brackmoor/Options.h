// The game's command line.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "battle/DeveloperBattleStart.h"

struct Options {
    bool help = false;
    bool headless = false;
    bool fixedStep = false;  // --fixed-step: the window too runs on the fixed 1/60 s clock
    uint64_t frames = 0;  // 0: run until quit
    std::optional<uint64_t> seed;
    std::string dataDir;  // default: $XDG_DATA_HOME/brackmoor
    std::string assetsDir = "assets";
    std::string checkData;  // --check-data DIR
    std::string checkAssets;  // --check-assets DIR
    std::string screenshot;  // --screenshot FILE: the window's last frame, as PNG
    std::string screenshots;  // --screenshots DIR: pictures of the window at the run's moments
    bool debugLabels = false;  // --debug-labels: figures' names and animations written in the window
    bool trace = false;      // one line per scene change, window, request and battle step
    std::string until;       // --until SCENE: exit 0 once it has loaded, 1 if not within --frames
    std::string input;       // --input FILE: scripted input
    bool exitAfterInput = false;  // --exit-after-input: exit 0 once that script has run to its end
    std::string backend;    // --backend http://127.0.0.1:PORT; empty: the backend in-process
    std::optional<DeveloperBattle> startBattle;  // --start-battle MODE[:ID]
};

// Parses argv; on a malformed command line returns nullopt and fills `error`.
std::optional<Options> ParseOptions(int argc, char** argv, std::string& error);
const char* UsageText();
// Whether to open a window: not with --headless, and only where there is a display to open it on
// (DISPLAY or WAYLAND_DISPLAY, or a video driver named in SDL_VIDEODRIVER).
bool WantsWindow(const Options& options);
// The data folder: the flag, else $XDG_DATA_HOME/brackmoor, else ~/.local/share/brackmoor.
std::string ResolveDataDir(const Options& options);
