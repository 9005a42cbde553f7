// The two rounding rules the game's numbers use.
#pragma once
#include <cmath>

namespace engine {

// 2.5 -> 3, -2.5 -> -3.
inline double RoundAwayFromZero(double value) { return std::round(value); }

// Banker's rounding: 2.5 -> 2, 3.5 -> 4, -2.5 -> -2.
inline double RoundToEven(double value) {
    double floor = std::floor(value);
    double diff = value - floor;
    if (diff < 0.5) return floor;
    if (diff > 0.5) return floor + 1.0;
    return std::fmod(floor, 2.0) == 0.0 ? floor : floor + 1.0;
}

// Round to a number of decimal digits with either rule.
inline double RoundAwayFromZero(double value, int digits) {
    double scale = std::pow(10.0, digits);
    return std::round(value * scale) / scale;
}
inline double RoundToEven(double value, int digits) {
    double scale = std::pow(10.0, digits);
    return RoundToEven(value * scale) / scale;
}

}  // namespace engine
