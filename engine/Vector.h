// Small value types shared by the whole game: vectors, integer cells, colours, rectangles.
#pragma once
#include <cmath>
#include <cstdint>
#include <functional>

namespace engine {

struct Vector2 {
    float x = 0, y = 0;
    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    // Compares floats exactly, with no tolerance, so values computed by different routes may
    // differ in the last bits.
    constexpr bool operator==(const Vector2&) const = default;
    float Magnitude() const { return std::sqrt(x * x + y * y); }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).Magnitude(); }
};

struct Vector3 {
    float x = 0, y = 0, z = 0;
    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(Vector3 o) { return *this = *this + o; }
    Vector3& operator-=(Vector3 o) { return *this = *this - o; }
    constexpr bool operator==(const Vector3&) const = default;
    constexpr Vector3 Scaled(Vector3 s) const { return {x * s.x, y * s.y, z * s.z}; }
    float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    Vector3 Normalized() const {
        float m = Magnitude();
        // A vector of length 1e-6 or less has no usable direction and gives zero instead of a
        // division by almost nothing, so the result isn't bound to have length 1.
        return m > 1e-6f ? *this / m : Vector3{};
    }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).Magnitude(); }
    // t isn't clamped: from 2 to 6, 0.25 gives 3 and 1.5 gives 8, past the end.
    static Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
    static Vector3 MoveTowards(Vector3 from, Vector3 to, float maxStep) {
        Vector3 d = to - from;
        float m = d.Magnitude();
        // Within one step the target itself is returned, so a mover lands on it exactly: with
        // maxStep 3, x goes from 0 to 3 on the way to 10, but from 8 straight to 10. The second
        // test keeps d / m from dividing by zero when maxStep is negative and the points coincide.
        if (m <= maxStep || m < 1e-6f) return to;
        return from + d / m * maxStep;
    }
    static constexpr Vector3 One() { return {1, 1, 1}; }
};

struct Vector3Int {
    int x = 0, y = 0, z = 0;
    constexpr bool operator==(const Vector3Int&) const = default;
    // Orders by x, then y, then z: (1, 9, 9) comes before (2, 0, 0).
    constexpr auto operator<=>(const Vector3Int&) const = default;
    constexpr Vector3Int operator+(Vector3Int o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3Int operator-(Vector3Int o) const { return {x - o.x, y - o.y, z - o.z}; }
};

struct Color {
    float r = 0, g = 0, b = 0, a = 0;
    constexpr bool operator==(const Color&) const = default;
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    // "#RRGGBB" or "#RRGGBBAA" (the leading '#' optional); false on malformed text.
    static bool TryParseHtml(const char* text, Color& out);
};

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr bool operator==(const Rect&) const = default;
    // The low edges are inside and the high ones outside, so a point on an edge shared by two
    // neighbours belongs to one of them, and an empty rectangle contains nothing.
    constexpr bool Contains(Vector2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    constexpr Vector2 Center() const { return {x + width / 2, y + height / 2}; }
    // The part two rectangles share (empty, with no width or height, when they meet nowhere).
    static constexpr Rect Intersect(Rect a, Rect b) {
        float x0 = a.x > b.x ? a.x : b.x, y0 = a.y > b.y ? a.y : b.y;
        float x1 = a.x + a.width < b.x + b.width ? a.x + a.width : b.x + b.width;
        float y1 = a.y + a.height < b.y + b.height ? a.y + a.height : b.y + b.height;
        // {0, 0, 10, 10} and {6, 4, 10, 10} share {6, 4, 4, 6}. For rectangles that lie apart, x1
        // or y1 falls before x0 or y0, and the size is held at 0 instead of going negative.
        return {x0, y0, x1 > x0 ? x1 - x0 : 0, y1 > y0 ? y1 - y0 : 0};
    }
};

}  // namespace engine

template <>
struct std::hash<engine::Vector3Int> {
    std::size_t operator()(const engine::Vector3Int& v) const noexcept {
        // Going through uint32_t turns -1 into 4294967295 with no sign extension when widened.
        // Each axis has its own factor, so (1, 2, 0) and (2, 1, 0) hash differently.
        return (static_cast<std::size_t>(static_cast<uint32_t>(v.x)) * 73856093u) ^
               (static_cast<std::size_t>(static_cast<uint32_t>(v.y)) * 19349663u) ^
               (static_cast<std::size_t>(static_cast<uint32_t>(v.z)) * 83492791u);
    }
};
