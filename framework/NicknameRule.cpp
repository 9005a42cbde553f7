/*
 * Checks a nickname and reports the first test it fails. NicknameRefusal compares the raw text
 * with the bad-words list, then decodes the UTF-8 into code points to test length and characters.
 * IsPossibleCreateNickName feeds it the game data and turns a refusal into a popup.
 */
#include "framework/NicknameRule.h"

#include <algorithm>
#include <cstdint>

#include "data/DataManager.h"
#include "framework/GlobalPopupManager.h"
#include "framework/StringConstants.h"

namespace ExtensionComponents {
namespace {

constexpr char32_t kInvalid = 0xFFFD;

// Decodes the next code point; a malformed sequence reads as one invalid character per byte.
char32_t NextCodePoint(std::string_view text, std::size_t& i) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char lead = byte(i);
    if (lead < 0x80) {
        ++i;
        return lead;
    }
    // The lead byte's high bits give the number of following bytes: 0xED >> 4 is 0xE, so 2 follow.
    // A stray continuation byte such as 0x95 matches no pattern and gives 0.
    int extra = (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : 0;
    // The last byte needed must lie inside the text; a sequence cut off at the end is invalid.
    if (extra == 0 || i + static_cast<std::size_t>(extra) >= text.size()) {
        ++i;
        return kInvalid;
    }
    char32_t cp = lead & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        unsigned char next = byte(i + static_cast<std::size_t>(k));
        if ((next & 0xC0) != 0x80) {
            ++i;
            return kInvalid;
        }
        // Each following byte adds six bits: ED 95 9C goes from 0xD to 0x355 to 0xD55C, a Hangul
        // syllable.
        cp = (cp << 6) | (next & 0x3F);
    }
    static constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
    // Refuses values written with more bytes than they need, such as C0 80 for 0, values past the
    // Unicode range, and surrogates.
    if (cp < kSmallest[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return kInvalid;
    }
    i += static_cast<std::size_t>(extra) + 1;
    return cp;
}

std::vector<char32_t> Decode(std::string_view text) {
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < text.size();) out.push_back(NextCodePoint(text, i));
    return out;
}

bool IsNicknameCharacter(char32_t c) {
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9') ||
           (c >= 0x3131 && c <= 0x318E) || (c >= 0xAC00 && c <= 0xD7A3);
}

}  // namespace

bool IsBadWords(std::string_view text, const std::vector<std::string>& badWords) {
    return std::find(badWords.begin(), badWords.end(), text) != badWords.end();
}

bool IsBadWords(std::string_view text) { return IsBadWords(text, DataManager::BadWords()); }

int NicknameRefusal(std::string_view text, const std::vector<std::string>& badWords, int minLength, int maxLength) {
    if (IsBadWords(text, badWords)) return StringConstants::BAD_WORDS;
    auto characters = Decode(text);
    long long units = 0;
    // Code points from 0x10000 up take two UTF-16 units, so the length can exceed the number of
    // characters.
    for (char32_t c : characters) units += c >= 0x10000 ? 2 : 1;
    if (units < minLength || units > maxLength) return StringConstants::NICKNAME_LENGTH_ERROR;
    // Malformed bytes were decoded as kInvalid, which is not a nickname character, so they are
    // refused here if the length passed.
    if (!std::all_of(characters.begin(), characters.end(), IsNicknameCharacter)) return StringConstants::BAD_WORDS;
    return 0;
}

bool IsPossibleCreateNickName(std::string_view text) {
    const auto& settings = DataManager::GameSettings();
    int refusal = NicknameRefusal(text, DataManager::BadWords(), settings.NicknameMinLength, settings.NicknameMaxLength);
    if (refusal == 0) return true;
    // Without a popup manager the refusal is silent, but the answer is still false.
    if (auto* popup = GlobalPopupManager::Instance.Get())
        popup->Open(StringConstants::TITLE_NOTICE, refusal, StringConstants::CONFIRM, true, nullptr);
    return false;
}

}  // namespace ExtensionComponents
