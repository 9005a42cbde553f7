/*
 * Checks the Base64 and AES helpers against fixed texts as well as by round trip. The fixed
 * answers matter because an encoder and decoder that changed together would still agree with each
 * other. Bad input is expected to give an empty optional, not an exception.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/Aes.h"
#include "engine/Base64.h"

using namespace engine;

namespace {
// The braces pick the iterator-pair constructor, since the iterators cannot become byte values.
std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

// Text shorter than the key leaves the remaining bytes zero, and longer text is cut at the key's
// size.
AesKey KeyFromText(std::string_view text) {
    AesKey key{};
    for (std::size_t i = 0; i < text.size() && i < key.size(); ++i) key[i] = static_cast<std::uint8_t>(text[i]);
    return key;
}
}  // namespace

TEST(Base64, EncodesAndDecodesWithPadding) {
    struct Case { const char* plain; const char* text; };
    // The lengths cover each remainder by three: one byte left over takes two padding signs, two
    // take one, none takes none.
    const Case cases[] = {{"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"foobar", "Zm9vYmFy"}};
    for (const auto& c : cases) {
        EXPECT_EQ(Base64Encode(Bytes(c.plain)), c.text);
        auto back = Base64Decode(c.text);
        ASSERT_TRUE(back) << c.text;
        EXPECT_EQ(*back, Bytes(c.plain));
    }
    // Every byte value goes through once, so values above 127 are covered too.
    std::vector<std::uint8_t> all(256);
    for (int i = 0; i < 256; ++i) all[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
    EXPECT_EQ(Base64Decode(Base64Encode(all)), all);
    EXPECT_EQ(Base64Decode("Zm9v\r\nYmFy"), Bytes("foobar"));  // line breaks are skipped
}

TEST(Base64, RejectsMalformedText) {
    // Covers missing or excess padding, data after padding, a stray last character and characters
    // outside the standard alphabet, such as the '-' of the URL form.
    for (const char* text : {"Zg=", "Zg", "Z===", "Zg==Zm9v", "Zm9v!", "Zm-v", "Z=g=", "====", "Zm9vY"})
        EXPECT_FALSE(Base64Decode(text)) << text;
}

TEST(Aes, KnownAnswerAndRoundTrip) {
    AesKey key = KeyFromText("KeepFlux");
    auto cipher = AesEncrypt(key, key, Bytes("hello"));
    ASSERT_TRUE(cipher);
    EXPECT_EQ(Base64Encode(*cipher), "jvP4WOWfg3pT7c+iSCdziA==");

    auto plain = AesDecrypt(key, key, *Base64Decode("jvP4WOWfg3pT7c+iSCdziA=="));
    ASSERT_TRUE(plain);
    EXPECT_EQ(*plain, Bytes("hello"));

    // Whole blocks gain a full block of padding; empty input is one block.
    EXPECT_EQ(AesEncrypt(key, key, Bytes("0123456789abcdef"))->size(), 32u);
    EXPECT_EQ(AesEncrypt(key, key, {})->size(), 16u);
    // The result is a present but empty vector, which callers can tell from the empty optional
    // that means failure.
    EXPECT_EQ(AesDecrypt(key, key, *AesEncrypt(key, key, {})), std::vector<std::uint8_t>{});
}

TEST(Aes, WrongKeyOrDamagedDataGivesNothing) {
    AesKey key = KeyFromText("KeepFlux");
    AesKey other = KeyFromText("OtherKey");
    // 21 bytes pad to two blocks, 32 bytes, so dropping one below leaves 31.
    auto cipher = *AesEncrypt(key, key, Bytes("a secret login record"));
    EXPECT_FALSE(AesDecrypt(other, other, cipher));
    EXPECT_FALSE(AesDecrypt(key, key, std::vector<std::uint8_t>(cipher.begin(), cipher.end() - 1)));  // not whole blocks
    EXPECT_FALSE(AesDecrypt(key, key, {}));
    auto damaged = cipher;
    damaged.back() ^= 0x5A;  // the last block carries the padding
    EXPECT_FALSE(AesDecrypt(key, key, damaged));
}
