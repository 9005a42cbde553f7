/*
 * Walks two version texts in step, one number from each per round, until a pair differs or both
 * texts are used up.
 */
#include "backend/AppVersion.h"

#include <cstdint>
#include <optional>

namespace AppVersion {
namespace {

// The next dot-separated number from `pos`; none when the text there is not a number.
std::optional<int64_t> NextPart(std::string_view text, std::size_t& pos) {
    // A text that has run out keeps yielding 0, which makes "1.2" equal to "1.2.0".
    if (pos >= text.size()) return 0;
    int64_t value = 0;
    std::size_t start = pos;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
        // Digits beyond this bound are skipped but still consumed, so the value stays below
        // 10,000,000,000 and cannot overflow.
        if (value < 1'000'000'000) value = value * 10 + (text[pos] - '0');
        ++pos;
    }
    if (pos == start) return std::nullopt;
    if (pos < text.size()) {
        if (text[pos] != '.') return std::nullopt;
        ++pos;
    }
    return value;
}

}  // namespace

int Compare(std::string_view a, std::string_view b) {
    std::size_t pa = 0, pb = 0;
    while (pa < a.size() || pb < b.size()) {
        auto x = NextPart(a, pa);
        auto y = NextPart(b, pb);
        // "1.2b" against "1.3" ends here as equal, so IsOlder answers false for it.
        if (!x || !y) return 0;
        if (*x != *y) return *x < *y ? -1 : 1;
    }
    return 0;
}

}  // namespace AppVersion
