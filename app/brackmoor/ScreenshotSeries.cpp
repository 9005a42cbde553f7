/*
 * Takes pictures by a single deadline, the frame number in `due`, which an end-of-frame hook
 * compares with the current frame. A new scene, a result window opening and each picture taken
 * move that deadline. Setup must succeed before Finish has anything to do, since it creates the
 * state that the hook and the trace listener share.
 */
#include "ScreenshotSeries.h"

#include <cstdio>
#include <filesystem>

#include "engine/Engine.h"
#include "engine/Time.h"
#include "engine/Trace.h"

void ScreenshotSeries::State::Take(uint64_t frame, const std::string& sceneName) {
    char name[32];
    std::snprintf(name, sizeof name, "%06llu-", static_cast<unsigned long long>(frame));
    // A picture taken with no scene name, as while one is loading, is filed under "Start".
    std::string file = (std::filesystem::path(folder) / (name + (sceneName.empty() ? std::string("Start") : sceneName) + ".png")).string();
    if (shoot(file)) ++written;
}

bool ScreenshotSeries::Setup(const std::string& folder, engine::Engine& engine, Shoot shoot, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        error = "cannot make the screenshot folder '" + folder + "': " + ec.message();
        return false;
    }
    mState = std::make_shared<State>();
    mState->folder = folder;
    mState->shoot = std::move(shoot);
    // The callbacks may outlast this object, so they hold the state weakly and do nothing once it
    // is gone.
    std::weak_ptr<State> weak = mState;
    // A result popup is pictured once its stars have lit.
    engine::Trace::SetListener([weak](std::string_view category, std::string_view text) {
        auto state = weak.lock();
        if (state && category == "window" && text.starts_with("open ") && text.ends_with("Result"))
            state->due = engine::Time::FrameCount() + RESULT_FRAMES;
    });
    engine::Engine* e = &engine;
    engine.AddEndOfFrame([weak, e] {
        auto state = weak.lock();
        if (!state) return;
        if (e->scenes().IsLoading()) {
            state->scene.clear();  // the scene loaded next is new, even under the same name
            return;
        }
        uint64_t frame = engine::Time::FrameCount();
        const std::string& scene = e->scenes().ActiveSceneName();
        // A scene first seen at frame 100 is due at 120, then at 1320. A result window opening at
        // frame 500 replaces the deadline with 590, and the next picture follows at 1790.
        if (scene != state->scene || state->due == 0) {
            state->scene = scene;
            state->due = frame + SETTLE_FRAMES;
        } else if (frame >= state->due) {
            state->Take(frame, scene);
            state->due = frame + EVERY_FRAMES;
        }
    });
    return true;
}

void ScreenshotSeries::Finish() {
    if (mState) mState->Take(engine::Time::FrameCount(), mState->scene);
}
