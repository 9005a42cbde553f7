// Fills the named placeholders of a table text ("Deals [#Damage] to [#Count] foes") with values
// given in order: the first placeholder takes the first value, whatever its name.
#pragma once
#include <regex>
#include <string>
#include <string_view>
#include <vector>

class DescriptionStringHelper {
public:
    // "[#", an optional run of word characters, "]".
    static const std::regex& CommonRegex();

    // The text of the id in the current language with its placeholders filled in order.
    // Placeholders beyond the given contents are left as they are.
    static std::string GetRegexStringFormat(const std::vector<std::string>& contents, int stringIndex);
    static std::string FillPlaceholders(std::string_view text, const std::vector<std::string>& contents);
};
