// Small text helpers for rich-text colouring, joining, splitting and money amounts.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/Vector.h"

class StringHelper {
public:
    // "<color=#RRGGBB>text</color>" with the colour's red, green and blue as hex digits.
    static std::string ColorWithString(std::string_view text, engine::Color color);
    static std::string StringFormat(std::string_view text, std::string_view AddText);
    // The parts between occurrences of the character, empty parts included.
    static std::vector<std::string> SplitString(std::string_view text, char splitChar);
    // Thousands separated by commas: 1234567 -> "1,234,567".
    static std::string ChangeStringToMoney(long long amount);
};
