/*
 * Accepts a price text whole or not at all, and prices card pieces by grade; both parsers compare
 * the end std::from_chars reports with the end of the text.
 */
#include "data/StorePrices.h"

#include <charconv>
#include <cmath>

std::optional<int> WholePrice(std::string_view text) {
    if (text.empty()) return std::nullopt;
    // std::from_chars would read "-5" as a number, so signs are stopped here.
    for (char c : text)
        if (c < '0' || c > '9') return std::nullopt;
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // "2147483648" passes the digit check but is out of range for int, which shows up only as an
    // error here.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<double> MoneyPrice(std::string_view text) {
    if (text.empty() || text.front() == '-' || text.front() == '+') return std::nullopt;
    double value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    // The fixed format stops "1e3" at the e, leaving text unread; isfinite turns away "inf" and
    // "nan", which from_chars reads as values.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

int CardPiecePrice(const GameSettingProto& settings, GradeType grade, int count) {
    switch (grade) {
        case GradeType::Normal: return count * settings.NormalCardPrice;
        case GradeType::Rare: return count * settings.RareCardPrice;
        case GradeType::Unique: return count * settings.UniqueCardPrice;
        case GradeType::Legend: return count * settings.LegendCardPrice;
    }
    return 0;
}
