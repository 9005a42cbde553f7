// What shows the game and feeds it input: headless for tests and tools, a window for players.
#pragma once

namespace engine {

class Engine;

class Presenter {
public:
    virtual ~Presenter() = default;
    // Before the frame: turn the platform's events into Input events.
    virtual void PollInput(Engine&) {}
    // After the frame: draw.
    virtual void Present(Engine&) {}
    // Whether the frame loop should wait for the real clock (a window) or run flat out (headless).
    virtual bool RealTime() const { return false; }
};

class HeadlessPresenter : public Presenter {};

}  // namespace engine
