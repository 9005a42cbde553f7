// Calls writing side by side on an engine that judges their transactions itself (PostgreSQL's
// serializable ones): at most `lanes` at once, since every one beside the others raises the
// chance that two of them conflict and both run again; and a call that kept losing runs alone,
// so that this process's other calls cannot keep beating it.
//
//   WriterLanes lanes(8);
//   WriterLanes::Turn turn(lanes, /*alone=*/attempt > 3);
#pragma once
#include <condition_variable>
#include <mutex>

namespace server {

class WriterLanes {
public:
    explicit WriterLanes(int lanes) : mLanes(lanes < 1 ? 1 : lanes) {}

    // Holds a lane (or, alone, every lane) while it lives. A call waiting to run alone is let in
    // before any call that comes after it.
    class Turn {
    public:
        Turn(WriterLanes& lanes, bool alone);
        ~Turn();
        Turn(const Turn&) = delete;
        Turn& operator=(const Turn&) = delete;

    private:
        WriterLanes& mLanes;
        bool mAlone;
    };

private:
    std::mutex mMutex;
    std::condition_variable mChanged;
    const int mLanes;
    int mRunning = 0;
    int mAloneWaiting = 0;
    bool mAloneRunning = false;
};

}  // namespace server
