// The game's random numbers: one generator for the whole game, seeded once (tests and --seed
// fix the seed), plus the same generator as a value type for code that keeps its own stream.
// The sequence for a seed is the same on every machine and standard library: the engine is
// std::mt19937_64 and the conversion to ranges is our own.
#pragma once
#include <cstdint>
#include <random>

namespace engine {

class RandomGenerator {
public:
    explicit RandomGenerator(std::uint64_t seed = 5489u) : mEngine(seed) {}
    void Seed(std::uint64_t seed) { mEngine.seed(seed); }

    // [min, max); min when max <= min.
    int Range(int min, int max);
    // [min, max], both ends included.
    float Range(float min, float max);
    // [0, 1], both ends included.
    float Value();
    std::uint64_t Next() { return mEngine(); }

private:
    std::mt19937_64 mEngine;
};

// The shared generator. Until Seed is called it is seeded from the machine's entropy.
class Random {
public:
    static void Seed(std::uint64_t seed);
    static int Range(int min, int max);
    static float Range(float min, float max);
    static float Value();
};

}  // namespace engine
