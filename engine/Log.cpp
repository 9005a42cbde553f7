/*
 * Sends a log line first to stderr, if its level reaches the echo level, and then to the
 * subscribers in ascending id order. One lock guards the subscriber table, the id counter and the
 * echo level, and it stays held while subscribers run. A capture is itself a subscriber that
 * appends to its own list.
 */
#include "engine/Log.h"

#include <cstdio>
#include <map>
#include <mutex>

namespace engine {
namespace {
// Recursive because subscribers run under the lock: one that calls back into the log on the same
// thread would deadlock on a plain mutex.
std::recursive_mutex& Mutex() {
    static std::recursive_mutex m;
    return m;
}
std::map<int, Log::Subscriber>& Subscribers() {
    static std::map<int, Log::Subscriber> s;
    return s;
}
int gNextId = 1;
int gEchoLevel = static_cast<int>(LogLevel::Warning);
const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Message: return "";
        case LogLevel::Warning: return "warning: ";
        case LogLevel::Error: return "error: ";
    }
    return "";
}
}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
    std::lock_guard lock(Mutex());
    std::string line(text);
    if (static_cast<int>(level) >= gEchoLevel) std::fprintf(stderr, "%s%s\n", Prefix(level), line.c_str());
    if (Subscribers().empty()) return;
    // Copy so a subscriber may unsubscribe itself while being called.
    auto subscribers = Subscribers();
    // A subscriber removed by an earlier one during this loop still gets this line from the copy;
    // one added meanwhile starts with the next line.
    for (auto& [id, s] : subscribers) s(level, line);
}

int Log::Subscribe(Subscriber subscriber) {
    std::lock_guard lock(Mutex());
    int id = gNextId++;
    Subscribers().emplace(id, std::move(subscriber));
    return id;
}

void Log::Unsubscribe(int id) {
    std::lock_guard lock(Mutex());
    Subscribers().erase(id);
}

void Log::SetEchoLevel(int level) {
    std::lock_guard lock(Mutex());
    gEchoLevel = level;
}

LogCapture::LogCapture() {
    // The callback keeps `this`, so the destructor has to unsubscribe before the object goes.
    mId = Log::Subscribe([this](LogLevel level, const std::string& text) { mLines.push_back({level, text}); });
}

LogCapture::~LogCapture() { Log::Unsubscribe(mId); }

bool LogCapture::Contains(LogLevel level, std::string_view part) const {
    for (auto& l : mLines)
        if (l.level == level && l.text.find(part) != std::string::npos) return true;
    return false;
}

int LogCapture::Count(LogLevel level) const {
    int n = 0;
    for (auto& l : mLines) n += l.level == level;
    return n;
}

}  // namespace engine
