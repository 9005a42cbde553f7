/*
 * Turn's constructor blocks on a shared mutex and condition variable until its lane is free, and
 * its destructor gives the lane back and wakes the waiters.
 */
#include "server/WriterLanes.h"

namespace server {

WriterLanes::Turn::Turn(WriterLanes& lanes, bool alone) : mLanes(lanes), mAlone(alone) {
    std::unique_lock lock(mLanes.mMutex);
    if (mAlone) {
        ++mLanes.mAloneWaiting;
        mLanes.mChanged.wait(lock, [&] { return !mLanes.mAloneRunning && mLanes.mRunning == 0; });
        --mLanes.mAloneWaiting;
        mLanes.mAloneRunning = true;
    } else {
        mLanes.mChanged.wait(lock, [&] {
            return !mLanes.mAloneRunning && mLanes.mAloneWaiting == 0 && mLanes.mRunning < mLanes.mLanes;
        });
        ++mLanes.mRunning;
    }
}

WriterLanes::Turn::~Turn() {
    {
        std::lock_guard lock(mLanes.mMutex);
        if (mAlone) mLanes.mAloneRunning = false;
        else --mLanes.mRunning;
    }
    // The waiters test different conditions, so waking just one could pick a caller that still
    // cannot run.
    mLanes.mChanged.notify_all();
}

}  // namespace server
