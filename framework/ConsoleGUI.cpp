/*
 * Collects engine log lines into a bounded list and works out the rows, counts and labels a
 * console display needs. OnEnable subscribes a callback that hands each line to CaptureLog, which
 * filters it, evicts old entries, appends the new one and keeps the group counts in step with the
 * list. The reading methods take the same mutex as CaptureLog and return copies, so a caller can
 * walk a result while other threads go on logging.
 */
#include "framework/ConsoleGUI.h"

#include <algorithm>
#include <limits>
#include <set>

namespace {
// The fill follows each line feed, so the caller must put the first line's fill in front itself:
// "a\nb" with a space becomes "a\n b".
std::string InsertAfterLineFeeds(std::string_view text, char fill) {
    std::string out;
    for (char c : text) {
        out.push_back(c);
        if (c == '\n') out.push_back(fill);
    }
    return out;
}

// Returns a reference so that one group-to-field mapping serves both the increment on append and
// the decrement on eviction.
int& CountOf(ConsoleGUI::Counts& counts, ConsoleGUI::LogGroup group) {
    switch (group) {
        case ConsoleGUI::LogGroup::Message: return counts.messageCount;
        case ConsoleGUI::LogGroup::Warning: return counts.warningCount;
        case ConsoleGUI::LogGroup::Error: break;
    }
    return counts.errorCount;
}
}  // namespace

// Assert and Exception fall through to Error, as would a number outside the enumeration.
ConsoleGUI::LogGroup ConsoleGUI::GroupOf(LogKind kind) {
    if (kind == LogKind::Warning) return LogGroup::Warning;
    if (kind == LogKind::Message) return LogGroup::Message;
    return LogGroup::Error;
}

ConsoleGUI::LogKind ConsoleGUI::KindOf(engine::LogLevel level) {
    switch (level) {
        case engine::LogLevel::Message: return LogKind::Message;
        case engine::LogLevel::Warning: return LogKind::Warning;
        case engine::LogLevel::Error: break;
    }
    return LogKind::Error;
}

bool ConsoleGUI::LogMask::Filter(LogKind kind) const {
    switch (GroupOf(kind)) {
        case LogGroup::Message: return message;
        case LogGroup::Warning: return warning;
        case LogGroup::Error: break;
    }
    return error;
}

ConsoleGUI::Entry ConsoleGUI::Entry::Make(std::string_view log, std::string_view stacktrace, LogKind type) {
    Entry e;
    // The kind number leads the key, so the same text logged as a warning ("2:low\n") and as a
    // message ("3:low\n") stays two rows when collapsed.
    e.key = std::to_string(static_cast<int>(type)) + ":" + std::string(log) + "\n" + std::string(stacktrace);
    e.log = std::string(log);
    e.logSpaced = " " + InsertAfterLineFeeds(log, ' ');
    // Only the outer line feeds are trimmed: "\na\nb\n" gives first 1, last 3 and keeps "a\nb". An
    // empty trace, or one of line feeds alone, gives npos and becomes empty.
    auto first = stacktrace.find_first_not_of('\n');
    auto last = stacktrace.find_last_not_of('\n');
    e.stacktrace = first == std::string_view::npos ? std::string() : std::string(stacktrace.substr(first, last - first + 1));
    e.stacktraceTabed = "\t" + InsertAfterLineFeeds(e.stacktrace, '\t');
    e.type = type;
    return e;
}

void ConsoleGUI::OnEnable() {
    // A second enable keeps the running subscription; subscribing again would capture each line
    // twice and lose the first id.
    if (mSubscription) return;
    // The callback holds a bare this, so the subscription must end before the object does; the
    // destructor sees to that through OnDisable.
    mSubscription = engine::Log::Subscribe(
        [this](engine::LogLevel level, const std::string& text) { CaptureLog(text, {}, KindOf(level)); });
}

void ConsoleGUI::OnDisable() {
    if (!mSubscription) return;
    engine::Log::Unsubscribe(mSubscription);
    // Zero stands for "not subscribed", which makes a repeated OnDisable, such as the
    // destructor's, do nothing.
    mSubscription = 0;
}

ConsoleGUI::~ConsoleGUI() { OnDisable(); }

bool ConsoleGUI::isVisible() const {
    std::lock_guard lock(mMutex);
    return mVisible;
}

void ConsoleGUI::SetVisible(bool visibility) {
    std::lock_guard lock(mMutex);
    mVisible = visibility;
}

void ConsoleGUI::Clear() {
    std::lock_guard lock(mMutex);
    // Entries and counts are reset under one lock, since the counts must match the list.
    mEntries.clear();
    mCounts = {};
}

void ConsoleGUI::CaptureLog(std::string_view log, std::string_view stacktrace, LogKind type) {
    std::lock_guard lock(mMutex);
    // The order matters: a kind the capture mask rejects can't open the console, while a limit of
    // zero or less still lets it open but stores nothing.
    if (!captureLogMask.Filter(type)) return;
    if (autoShowOnLogMask.Filter(type)) mVisible = true;
    if (maxEntries <= 0) return;
    // A loop, because maxEntries may have been lowered since the last line: 1000 entries under a
    // new limit of 500 lose 501 here, leaving room for the new one.
    while (mEntries.size() >= static_cast<std::size_t>(maxEntries)) {
        --CountOf(mCounts, GroupOf(mEntries.front().type));
        mEntries.erase(mEntries.begin());
    }
    mEntries.push_back(Entry::Make(log, stacktrace, type));
    ++CountOf(mCounts, GroupOf(type));
    if (autoScroll) scrollPosition = std::numeric_limits<float>::max();
}

std::vector<ConsoleGUI::Entry> ConsoleGUI::Entries() const {
    std::lock_guard lock(mMutex);
    return mEntries;
}

ConsoleGUI::Counts ConsoleGUI::TotalCounts() const {
    std::lock_guard lock(mMutex);
    return mCounts;
}

// The caller must already hold mMutex; std::mutex is not recursive, so locking here again would be
// an error. The first entry of each key stays, in the original order.
std::vector<ConsoleGUI::Entry> ConsoleGUI::CollapsedLocked() const {
    if (!collapse) return mEntries;
    std::vector<Entry> out;
    std::set<std::string> seen;
    for (auto& e : mEntries)
        if (seen.insert(e.key).second) out.push_back(e);
    return out;
}

ConsoleGUI::Counts ConsoleGUI::ShownCounts() const {
    std::lock_guard lock(mMutex);
    if (!collapse) return mCounts;
    Counts counts;
    // The filter mask plays no part here, so a group that is switched off still shows its count.
    for (auto& e : CollapsedLocked()) ++CountOf(counts, GroupOf(e.type));
    return counts;
}

std::vector<ConsoleGUI::Entry> ConsoleGUI::ShownEntries() const {
    std::lock_guard lock(mMutex);
    std::vector<Entry> out;
    for (auto& e : CollapsedLocked())
        if (filterLogMask.Filter(e.type)) out.push_back(e);
    return out;
}

std::string ConsoleGUI::FilterLabel(LogGroup group, int count) {
    const char* word = group == LogGroup::Message ? " Message(s)" : group == LogGroup::Warning ? " Warning(s)" : " Error(s)";
    return " " + std::to_string(count) + word;
}
