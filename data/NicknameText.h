// The rule a new nickname must pass, shared by the game and the backend: not a bad word, a
// length within the game settings' limits counted in UTF-16 code units, and only ASCII letters
// and digits, Hangul compatibility jamo (U+3131..U+318E) and Hangul syllables (U+AC00..U+D7A3).
#pragma once
#include <string>
#include <string_view>
#include <vector>

enum class NicknameFault { None, BadWord, Length };

namespace NicknameText {

// The whole text is on the list, letter case counting.
bool IsBadWord(std::string_view text, const std::vector<std::string>& badWords);
// The first test the UTF-8 text fails: the word list, the length, then the characters (which
// count as a bad word).
NicknameFault Check(std::string_view text, const std::vector<std::string>& badWords, int minLength, int maxLength);

}  // namespace NicknameText
