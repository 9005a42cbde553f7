/*
 * Steers a run from the command line and judges its result. Setup comes first: it loads the input
 * script and adds end-of-frame hooks that ask the application to quit when the script is done or
 * the wanted scene is active. The frame loop then runs for at most FrameLimit frames, and Finish
 * turns what was or was not reached into the process exit code. The hook for the wanted scene and
 * Finish share one flag, which tells a goal met from a run that merely ran out of frames.
 */
#include "RunControl.h"

#include <cstdio>

#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/Trace.h"

// An explicit frame count wins. With 0 frames and a goal to wait for, the bound is 60 * 60 * 10 =
// 36000 frames, so a goal that never comes still ends the run; with no goal the 0 is passed on.
uint64_t RunControl::FrameLimit(const Options& options) {
    if (options.frames == 0 && (!options.until.empty() || options.exitAfterInput))
        return 60ull * 60 * 10;  // ten minutes of game time
    return options.frames;
}

bool RunControl::Setup(const Options& options, engine::Engine& engine, std::string& error) {
    engine::Trace::SetEnabled(options.trace);
    mFrames = FrameLimit(options);
    if (!options.input.empty()) {
        auto text = engine::ReadFile(options.input);
        if (!text) {
            error = "cannot read the input script '" + options.input + "'";
            return false;
        }
        auto script = engine::InputScript::Parse(*text, error);
        if (!script) {
            error = options.input + ": " + error;
            return false;
        }
        mScript = std::make_unique<engine::InputScript>(std::move(*script));
        mScript->Attach(engine);
        mExitAfterInput = options.exitAfterInput;
        if (mExitAfterInput) {
            // The script lives as long as this object, which outlives the frame loop.
            const engine::InputScript* played = mScript.get();
            engine.AddEndOfFrame([played] {
                if (played->Done() && !engine::Application::QuitRequested()) engine::Application::Quit(0);
            });
        }
    }
    mUntil = options.until;
    if (!mUntil.empty()) {
        // The hook takes its own copies and a share of the flag, so it does not depend on this
        // object.
        auto reached = mReached;
        std::string until = mUntil;
        engine::Engine* e = &engine;
        engine.AddEndOfFrame([reached, until, e] {
            // A scene still loading does not count, and the flag makes the hook ask to quit once
            // only.
            if (*reached || e->scenes().IsLoading() || e->scenes().ActiveSceneName() != until) return;
            *reached = true;
            engine::Application::Quit(0);
        });
    }
    return true;
}

// The checks run from the most to the least specific failure, and the first that applies decides
// the code. The exit code passed in is returned only when no goal was set or the goal was reached.
int RunControl::Finish(int exitCode) const {
    // A touch that missed its control fails the run, whatever it had reached by then.
    if (mScript && !mScript->Failure().empty()) {
        std::fprintf(stderr, "%s\n", mScript->Failure().c_str());
        return engine::InputScript::kFailedExitCode;
    }
    // The recent trace lines go out with the message to show what the run was doing when its
    // frames ran out.
    if (mExitAfterInput && mScript && !mScript->Done()) {
        std::fprintf(stderr, "brackmoor: the input script did not end within %llu frames; waiting at %s\n",
                     static_cast<unsigned long long>(mFrames), mScript->Pending().c_str());
        for (const auto& line : engine::Trace::Recent()) std::fprintf(stderr, "  %s\n", line.c_str());
        return 1;
    }
    // A script cut short by the frame limit says where it was, for the test that finds its trace short.
    if (mScript && !mScript->Done() && mUntil.empty())
        std::fprintf(stderr, "brackmoor: input script waiting at %s\n", mScript->Pending().c_str());
    if (mUntil.empty() || *mReached) return exitCode;
    std::fprintf(stderr, "brackmoor: %s was not reached within %llu frames\n", mUntil.c_str(),
                 static_cast<unsigned long long>(mFrames));
    if (mScript && !mScript->Done()) std::fprintf(stderr, "brackmoor: input script waiting at %s\n", mScript->Pending().c_str());
    for (const auto& line : engine::Trace::Recent()) std::fprintf(stderr, "  %s\n", line.c_str());
    return 1;
}
