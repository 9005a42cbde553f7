#include "server/SerialRunner.h"

namespace server {

void SerialRunner::Run(const std::function<void()>& work) {
    Item mine;
    mine.work = &work;
    std::unique_lock lock(mMutex);
    mQueue.push_back(&mine);
    mine.wake.wait(lock, [&] { return mine.done || !mRunning; });
    if (!mine.done) {
        mRunning = true;
        int more = 0;
        while (!mQueue.empty() && (!mine.done || more++ < kMoreAfterOwn)) {
            Item* item = mQueue.front();
            mQueue.pop_front();
            lock.unlock();
            try {
                (*item->work)();
            } catch (...) {
                item->error = std::current_exception();
            }
            lock.lock();
            item->done = true;
            // Under the lock: once woken, the caller may return and take its item with it.
            if (item != &mine) item->wake.notify_one();
        }
        mRunning = false;
        if (!mQueue.empty()) mQueue.front()->wake.notify_one();   // its caller takes the turn
    }
    if (mine.error) std::rethrow_exception(mine.error);
}

}  // namespace server
