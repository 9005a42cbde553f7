#include "framework/NicknameRule.h"

#include <gtest/gtest.h>

#include "framework/GlobalPopupManager.h"
#include "framework/StringConstants.h"
#include "GlobalMessageFixture.h"

using ExtensionComponents::NicknameRefusal;

namespace {
const std::vector<std::string> kBadWords = {"badword", "nasty"};
constexpr int kMin = 2, kMax = 8;
constexpr int kBad = StringConstants::BAD_WORDS;
constexpr int kLength = StringConstants::NICKNAME_LENGTH_ERROR;
}  // namespace

TEST(NicknameRule, AcceptedAndRefusedNames) {
    struct Case {
        const char* name;
        int refusal;
    };
    const Case cases[] = {
        {"Brack01", 0},
        {"ab", 0},                  // shortest
        {"abcdefgh", 0},            // longest
        {"\u314E\u314F", 0},        // compatibility jamo at both ends of the range: ㅎㅏ
        {"\u3131\u318E", 0},        // ㄱ and the last jamo
        {"\uAC00\uD7A3", 0},        // first and last syllable
        {"한글Name", 0},
        {"a", kLength},
        {"abcdefghi", kLength},
        {"", kLength},
        {"한글이름입니다아아", kLength},  // nine syllables: counted as characters, not bytes
        {"badword", kBad},
        {"BadWord", 0},             // the list is case-sensitive
        {"nastyone", 0},            // only the whole text counts
        {"two word", kBad},
        {"snake_case", kLength},    // too long is found before the underscore
        {"a_b", kBad},
        {"café", kBad},
        {"\u3130x", kBad},          // just below the jamo range
        {"\u318Fx", kBad},          // just above it
        {"\uABFFx", kBad},          // just below the syllables
        {"\uD7A4x", kBad},          // just above them
        {"ab\xFF", kBad},           // not UTF-8 at all
    };
    for (const auto& c : cases) EXPECT_EQ(NicknameRefusal(c.name, kBadWords, kMin, kMax), c.refusal) << c.name;
}

TEST(NicknameRule, LengthCountsUtf16Units) {
    // A character beyond the basic plane is two units (and not a nickname character).
    EXPECT_EQ(NicknameRefusal("a\U0001F600", kBadWords, kMin, 3), kBad);
    EXPECT_EQ(NicknameRefusal("ab\U0001F600", kBadWords, kMin, 3), kLength);
}

TEST(NicknameRule, ABadWordIsRefusedBeforeItsLength) {
    EXPECT_EQ(NicknameRefusal("x", {"x"}, kMin, kMax), kBad);
}

TEST_F(GlobalMessageTest, ARefusedNicknameOpensTheNoticeWithItsReason) {
    auto* popup = Spawn<GlobalPopupManager>(WindowTemplates::GLOBAL_POPUP);
    EXPECT_FALSE(ExtensionComponents::IsPossibleCreateNickName("a b"));
    EXPECT_EQ(manager->TopWindow(), popup);
    EXPECT_EQ(Control<engine::Text>(popup, "TitleText")->text, StringTable::GetString(StringConstants::TITLE_NOTICE));
    EXPECT_TRUE(Shown(popup, "Obj_Yes"));
    EXPECT_TRUE(popup->CanReceiveBackButton());
}
