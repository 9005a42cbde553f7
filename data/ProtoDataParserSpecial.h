// The two assets that are not ordinary tables: the key/value settings and the bad words.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "data/GameSettingProto.h"
#include "data/LoadOutcome.h"

namespace ProtoDataParserSpecial {

// Reads the "Key"/"Value" lines and binds them as one line whose columns are the keys.
LoadOutcome ParseGameSettings(std::string_view text, GameSettingProto& settings);

// One entry per non-empty line, untrimmed, in file order.
std::vector<std::string> ParseBadWords(std::string_view text);
// Fails at the first line that is not valid UTF-8 text or holds a NUL character.
LoadOutcome CheckBadWords(std::string_view text);
// Both in one pass: the words of a sound text, or the failure (and no words).
LoadOutcome ReadBadWords(std::string_view text, std::vector<std::string>& words);

}  // namespace ProtoDataParserSpecial
