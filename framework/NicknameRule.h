// The rule a new nickname must pass: not a bad word, a length within the game's limits counted
// in UTF-16 code units, and only ASCII letters and digits, Hangul compatibility jamo
// (U+3131..U+318E) and Hangul syllables (U+AC00..U+D7A3).
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace ExtensionComponents {

// The whole text is on the bad-words list, letter case counting.
bool IsBadWords(std::string_view text);
bool IsBadWords(std::string_view text, const std::vector<std::string>& badWords);

// The text id of the first test the UTF-8 text fails (BAD_WORDS or NICKNAME_LENGTH_ERROR), or 0.
int NicknameRefusal(std::string_view text, const std::vector<std::string>& badWords, int minLength, int maxLength);

// The rule over the game data's list and limits. A refusal opens the notice popup with its text
// (without waiting for it) and answers false.
bool IsPossibleCreateNickName(std::string_view text);

}  // namespace ExtensionComponents
