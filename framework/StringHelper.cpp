/*
 * Builds display strings from plain values and keeps no state between calls.
 */
#include "framework/StringHelper.h"

#include <algorithm>
#include <cmath>

#include "engine/Format.h"

namespace {
// 0.5 gives 127.5, which lround takes to 128, written as "80". NaN is caught first because clamp
// lets it through. The result stays within 0 to 255, so both digit indexes fit kHex.
int Channel(float value) {
    if (std::isnan(value)) return 0;
    return static_cast<int>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}
}  // namespace

std::string StringHelper::ColorWithString(std::string_view text, engine::Color color) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string digits;
    for (float channel : {color.r, color.g, color.b}) {
        int value = Channel(channel);
        digits += kHex[value / 16];
        digits += kHex[value % 16];
    }
    return engine::Format("<color=#{0}>{1}</color>", {digits, std::string(text)});
}

std::string StringHelper::StringFormat(std::string_view text, std::string_view AddText) {
    return std::string(text) + std::string(AddText);
}

std::vector<std::string> StringHelper::SplitString(std::string_view text, char splitChar) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t at = text.find(splitChar); at != std::string_view::npos; at = text.find(splitChar, start)) {
        parts.emplace_back(text.substr(start, at - start));
        start = at + 1;
    }
    // The piece after the last separator is added here, so "a," gives "a" and "", and an empty
    // text gives one empty part.
    parts.emplace_back(text.substr(start));
    return parts;
}

std::string StringHelper::ChangeStringToMoney(long long amount) { return engine::Format("{0:N0}", {amount}); }
