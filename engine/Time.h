// Frame time: scaled and unscaled delta, the time scale and the frame counter.
// The clock is injectable: a fixed step for headless runs and tests, the real clock in the window.
// Every frame of the game is one fixed step of 1/60 s (unscaled) wherever it runs: the real clock
// only paces the window's frames (Engine::Run), so a frame in the window is exactly a headless one.
#pragma once
#include <chrono>
#include <cstdint>
#include <memory>

namespace engine {

class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since some fixed origin; read once at the start of each frame.
    virtual double Now() = 0;
    // Whether it follows the wall clock, so that a window's frames wait for it. A fixed clock
    // must be read only once a frame: each read is a step.
    virtual bool FollowsWallTime() const { return false; }
    // Waits until Now() reaches `seconds` (a wall clock sleeps; others need not wait).
    virtual void WaitUntil(double /*seconds*/) {}
};

// Advances by one fixed step each time it is read.
class FixedClock : public Clock {
public:
    explicit FixedClock(double step = 1.0 / 60.0) : mStep(step) {}
    double Now() override { return mNow += mStep; }
    // Extra time passed at the next read (a test simulating the app in the background, say).
    void Skip(double seconds) { mNow += seconds; }

private:
    double mStep;
    double mNow = 0;
};

class RealClock : public Clock {
public:
    bool FollowsWallTime() const override { return true; }
    double Now() override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    }
    void WaitUntil(double seconds) override;
};

class Time {
public:
    static float DeltaTime() { return static_cast<float>(sDelta); }
    static float UnscaledDeltaTime() { return static_cast<float>(sUnscaledDelta); }
    static float TimeScale() { return sTimeScale; }
    static void SetTimeScale(float scale) { sTimeScale = scale < 0 ? 0 : scale; }
    // Scaled seconds since start-up (stops while the time scale is 0).
    static double SinceStart() { return sTime; }
    static double UnscaledTime() { return sUnscaledTime; }
    // Clock seconds since start-up, including stalls that the frame delta leaves out.
    static double RealtimeSinceStartup() { return sRealtime; }
    static uint64_t FrameCount() { return sFrameCount; }

    // Largest frame delta taken at once, so a stall does not jump the game ahead.
    static constexpr double kMaxDelta = 1.0 / 3.0;

private:
    friend class Engine;
    static void Reset();
    static void BeginFrame(double unscaledDelta, double realtime);

    static inline double sDelta = 0, sUnscaledDelta = 0, sTime = 0, sUnscaledTime = 0, sRealtime = 0;
    static inline float sTimeScale = 1;
    static inline uint64_t sFrameCount = 0;
};

inline void Time::Reset() {
    sDelta = sUnscaledDelta = sTime = sUnscaledTime = sRealtime = 0;
    sTimeScale = 1;
    sFrameCount = 0;
}

inline void Time::BeginFrame(double unscaledDelta, double realtime) {
    if (unscaledDelta < 0) unscaledDelta = 0;
    if (unscaledDelta > kMaxDelta) unscaledDelta = kMaxDelta;
    sRealtime = realtime;
    sUnscaledDelta = unscaledDelta;
    sDelta = unscaledDelta * sTimeScale;
    sUnscaledTime += sUnscaledDelta;
    sTime += sDelta;
    ++sFrameCount;
}

}  // namespace engine
