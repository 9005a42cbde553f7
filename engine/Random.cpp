#include "engine/Random.h"

#include <algorithm>
#include <limits>
#include <mutex>

namespace engine {

int RandomGenerator::Range(int min, int max) {
    if (max <= min) return min;
    std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    // Reject the top sliver of outputs that would make some results more likely than others.
    std::uint64_t limit = std::numeric_limits<std::uint64_t>::max() - std::numeric_limits<std::uint64_t>::max() % span;
    std::uint64_t draw;
    do {
        draw = mEngine();
    } while (draw >= limit);
    return static_cast<int>(min + static_cast<std::int64_t>(draw % span));
}

float RandomGenerator::Value() {
    // 24 bits, the precision of a float, spread over [0, 1] with both ends reachable.
    constexpr std::uint64_t top = (1u << 24) - 1;
    return static_cast<float>(static_cast<double>(mEngine() >> 40) / static_cast<double>(top));
}

float RandomGenerator::Range(float min, float max) {
    double t = Value();
    float value = static_cast<float>(min + (static_cast<double>(max) - min) * t);
    // Keep rounding from stepping outside the ends (min may be above max; the result still lies between).
    return std::clamp(value, std::min(min, max), std::max(min, max));
}

namespace {
std::mutex& SharedMutex() {
    static std::mutex m;
    return m;
}
RandomGenerator& Shared() {
    static RandomGenerator generator(std::random_device{}());
    return generator;
}
}  // namespace

void Random::Seed(std::uint64_t seed) {
    std::lock_guard lock(SharedMutex());
    Shared().Seed(seed);
}

int Random::Range(int min, int max) {
    std::lock_guard lock(SharedMutex());
    return Shared().Range(min, max);
}

float Random::Range(float min, float max) {
    std::lock_guard lock(SharedMutex());
    return Shared().Range(min, max);
}

float Random::Value() {
    std::lock_guard lock(SharedMutex());
    return Shared().Value();
}

}  // namespace engine
