// Pictures of a run at its moments (--screenshots DIR): each scene once it has settled (a third of
// a second of frames after it loaded; a scene loaded again counts anew), then every twenty seconds
// of frames it lasts, a result popup a second and a half after it opened, and the last frame when
// the run ends; each named after its frame and scene, "003120-BattleScene.png".
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace engine {
class Engine;
}

class ScreenshotSeries {
public:
    // Writes the frame drawn last to the file; false when it could not.
    using Shoot = std::function<bool(const std::string& file)>;

    static constexpr uint64_t SETTLE_FRAMES = 20;
    static constexpr uint64_t EVERY_FRAMES = 1200;
    static constexpr uint64_t RESULT_FRAMES = 90;

    // False, with `error` filled, when the folder cannot be made.
    bool Setup(const std::string& folder, engine::Engine& engine, Shoot shoot, std::string& error);
    // The last frame's picture.
    void Finish();
    int Written() const { return mState ? mState->written : 0; }

private:
    struct State {
        std::string folder;
        Shoot shoot;
        std::string scene;
        uint64_t due = 0;
        int written = 0;
        void Take(uint64_t frame, const std::string& scene);
    };
    std::shared_ptr<State> mState;
};
