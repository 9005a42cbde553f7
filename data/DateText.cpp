#include "data/DateText.h"

#include <charconv>

namespace DateText {
namespace {

class Reader {
public:
    explicit Reader(std::string_view text) : mText(text) {}
    bool AtEnd() const { return mPos >= mText.size(); }
    char Peek() const { return AtEnd() ? '\0' : mText[mPos]; }
    bool Take(char c) {
        if (Peek() != c) return false;
        ++mPos;
        return true;
    }
    // Reads minDigits to maxDigits decimal digits.
    bool Number(int minDigits, int maxDigits, int& value, int* digits = nullptr) {
        std::size_t start = mPos;
        while (mPos < mText.size() && mPos - start < static_cast<std::size_t>(maxDigits) && mText[mPos] >= '0' &&
               mText[mPos] <= '9')
            ++mPos;
        int count = static_cast<int>(mPos - start);
        if (count < minDigits) return false;
        std::from_chars(mText.data() + start, mText.data() + mPos, value);
        if (digits) *digits = count;
        return true;
    }

private:
    std::string_view mText;
    std::size_t mPos = 0;
};

std::string_view Trim(std::string_view t) {
    while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
    while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.remove_suffix(1);
    return t;
}

}  // namespace

std::optional<std::chrono::local_seconds> ParseLocalDateTime(std::string_view text) {
    using namespace std::chrono;
    Reader r(Trim(text));
    int a = 0, b = 0, c = 0, aDigits = 0;
    if (!r.Number(1, 4, a, &aDigits)) return std::nullopt;
    char sep = r.Peek();
    if (sep != '-' && sep != '/' && sep != '.') return std::nullopt;
    r.Take(sep);
    if (!r.Number(1, 2, b) || !r.Take(sep)) return std::nullopt;
    int cDigits = 0;
    if (!r.Number(1, 4, c, &cDigits)) return std::nullopt;
    int yearValue, monthValue, dayValue;
    if (aDigits == 4) {
        yearValue = a, monthValue = b, dayValue = c;
    } else if (sep == '/' && cDigits == 4) {
        yearValue = c, monthValue = a, dayValue = b;  // month/day/year
    } else {
        return std::nullopt;
    }
    year_month_day date{year{yearValue}, month{static_cast<unsigned>(monthValue)},
                        day{static_cast<unsigned>(dayValue)}};
    if (!date.ok()) return std::nullopt;
    int hour = 0, minute = 0, second = 0;
    if (!r.AtEnd()) {
        if (!r.Take(' ') && !r.Take('T')) return std::nullopt;
        while (r.Take(' ')) {
        }
        if (!r.Number(1, 2, hour) || !r.Take(':') || !r.Number(2, 2, minute)) return std::nullopt;
        if (r.Take(':')) {
            if (!r.Number(2, 2, second)) return std::nullopt;
            if (r.Take('.')) {
                int fraction = 0;
                if (!r.Number(1, 7, fraction)) return std::nullopt;
            }
        }
        if (!r.AtEnd() || hour > 23 || minute > 59 || second > 59) return std::nullopt;
    }
    return local_days{date} + hours{hour} + minutes{minute} + seconds{second};
}

}  // namespace DateText
