// The backend's notion of now. Tests hold a ManualClock and move it; the program uses SystemClock.
#pragma once
#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>

namespace server {

using TimePoint = std::chrono::system_clock::time_point;

class Clock {
public:
    virtual ~Clock() = default;
    virtual TimePoint Now() const = 0;
    // Whole seconds since the Unix epoch, the unit stored in the database.
    int64_t NowSeconds() const;
};

class SystemClock final : public Clock {
public:
    TimePoint Now() const override { return std::chrono::system_clock::now(); }
};

class ManualClock final : public Clock {
public:
    explicit ManualClock(int64_t unixSeconds = 1'700'000'000) : mSeconds(unixSeconds) {}
    TimePoint Now() const override;
    void Advance(std::chrono::seconds by) { mSeconds += by.count(); }
    void Set(int64_t unixSeconds) { mSeconds = unixSeconds; }

private:
    std::atomic<int64_t> mSeconds;
};

// "2024-05-01T12:00:00.000Z": the ISO 8601 form the client's JSON reader takes.
std::string FormatIsoUtc(int64_t unixSeconds);

}  // namespace server
