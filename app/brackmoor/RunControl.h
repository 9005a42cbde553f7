// What a command-line run watches besides the game: tracing, scripted input (and, with
// --exit-after-input, its end) and the "--until SCENE" goal, with the report of a run that missed
// either.
#pragma once
#include <memory>
#include <string>

#include "Options.h"
#include "engine/InputScript.h"

namespace engine {
class Engine;
}

class RunControl {
public:
    // False, with `error` filled, when the input script cannot be read or parsed.
    bool Setup(const Options& options, engine::Engine& engine, std::string& error);
    // The exit code once the frame loop has ended.
    int Finish(int exitCode) const;
    // Frames to run: --frames, or a bound when only --until was given.
    static uint64_t FrameLimit(const Options& options);

private:
    std::string mUntil;
    std::shared_ptr<bool> mReached = std::make_shared<bool>(false);
    std::unique_ptr<engine::InputScript> mScript;
    uint64_t mFrames = 0;
    bool mExitAfterInput = false;
};
