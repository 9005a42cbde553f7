// The backend's seeded generator, drawn from by calls that run side by side. Each draw takes its
// turn, so calls made one after another draw exactly what one plain engine would give them: a
// seeded server rolls what it always has.
#pragma once
#include <cstdint>
#include <mutex>
#include <random>

namespace server {

class SharedRandom {
public:
    using Engine = std::mt19937_64;
    using result_type = Engine::result_type;

    explicit SharedRandom(uint64_t seed = Engine::default_seed) : mEngine(seed) {}
    SharedRandom(const SharedRandom&) = delete;
    SharedRandom& operator=(const SharedRandom&) = delete;

    static constexpr result_type min() { return Engine::min(); }
    static constexpr result_type max() { return Engine::max(); }
    result_type operator()() {
        std::lock_guard lock(mMutex);
        return mEngine();
    }
    void seed(uint64_t value) {
        std::lock_guard lock(mMutex);
        mEngine.seed(value);
    }

private:
    std::mutex mMutex;
    Engine mEngine;
};

}  // namespace server
