/*
 * Fills placeholders by position in one pass from left to right. GetRegexStringFormat fetches the
 * table text, and FillPlaceholders copies the stretches between matches and swaps the matches for
 * values.
 */
#include "framework/DescriptionStringHelper.h"

#include "framework/StringTable.h"

const std::regex& DescriptionStringHelper::CommonRegex() {
    // Built once on first use and shared afterwards, since compiling a regex is costly.
    static const std::regex regex(R"(\[#(\w+)?\])");
    return regex;
}

std::string DescriptionStringHelper::GetRegexStringFormat(const std::vector<std::string>& contents, int stringIndex) {
    return FillPlaceholders(StringTable::GetString(stringIndex), contents);
}

std::string DescriptionStringHelper::FillPlaceholders(std::string_view text, const std::vector<std::string>& contents) {
    std::string out;
    std::size_t next = 0;
    auto last = text.begin();
    for (std::regex_iterator<std::string_view::const_iterator> it(text.begin(), text.end(), CommonRegex()), end;
         it != end; ++it) {
        const auto& match = *it;
        out.append(last, match[0].first);
        // With the single value "5", "[#A]-[#B]" becomes "5-[#B]". Inserted values aren't scanned
        // again, so a value that looks like a placeholder stays as it is.
        if (next < contents.size())
            out += contents[next++];
        else
            out.append(match[0].first, match[0].second);
        last = match[0].second;
    }
    // Copies the text after the last match, or all of it when nothing matched.
    out.append(last, text.end());
    return out;
}
