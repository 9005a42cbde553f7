/*
 * Checks how the last login is encrypted into the save data and read back. Saving turns the login
 * into JSON, encrypts it under a fresh IV, and stores IV and cipher text as Base64 inside a JSON
 * string. Loading also accepts the older form without an IV, and a record that can't be read is
 * dropped while the other saved values survive. The key text is shared by the whole process, so a
 * test that changes it must set it back.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/Aes.h"
#include "engine/Base64.h"
#include "engine/Json.h"
#include "framework/GameSaveData.h"
#include "SaveFixture.h"

namespace {
const LoginInfo kLogin{LoginPlatformType::Google, "KR", "user-7", "token-very-secret"};

class LoginRecordTest : public SaveTest {
public:
    std::string StoredCipherText() {
        std::string text;
        // The stored value is a JSON string, quotes included, so it is parsed to get at the bare
        // Base64.
        EXPECT_TRUE(engine::JsonTryParse(store.GetString("GameSaveData_mEncryptedLoginDataJson"), text));
        return text;
    }
    void StoreCipherText(const std::string& base64) {
        store.SetString("GameSaveData_mEncryptedLoginDataJson", engine::JsonToText(base64));
    }
    // Saves a good record through the normal path and returns its raw bytes for damaging. The
    // sample login is 78 bytes of JSON, padded to 80, so with the 16-byte IV in front the result
    // is 96 bytes.
    std::vector<std::uint8_t> SavedBytes() {
        GameSaveData game;
        game.LastLoginData = kLogin;
        game.Save(store);
        return *engine::Base64Decode(StoredCipherText());
    }
    bool TokenAppearsAnywhere() {
        for (const auto& line : log.Lines())
            if (line.text.find(kLogin.AccessToken) != std::string::npos) return true;
        return store.GetString("GameSaveData_mEncryptedLoginDataJson").find(kLogin.AccessToken) != std::string::npos;
    }
};

// The form written before the IV was stored: key bytes as key and IV, no IV in the record.
std::string OldFormRecord(const LoginInfo& info, const std::string& keyText) {
    engine::AesKey key{};
    // The key starts zeroed and the text is copied to its front: "KeepFlux" fills eight bytes and
    // the rest stay zero. The text must not be longer than the key.
    std::copy(keyText.begin(), keyText.end(), key.begin());
    std::string json = info.ToJsonText();
    auto sealed = engine::AesEncrypt(key, key, std::span(reinterpret_cast<const std::uint8_t*>(json.data()), json.size()));
    return engine::Base64Encode(*sealed);
}
}  // namespace

TEST_F(LoginRecordTest, SavedLoginReadsBackEqualWithAFreshIvEachWrite) {
    GameSaveData game;
    game.LastLoginData = kLogin;
    game.Save(store);
    std::string first = StoredCipherText();
    auto bytes = engine::Base64Decode(first);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(bytes->size() % 16, 0u);
    EXPECT_GE(bytes->size(), 32u);  // IV and at least one block

    GameSaveData loaded = GameSaveData::Load(Reopen());
    EXPECT_EQ(loaded.LastLoginData, kLogin);

    game.Save(store);
    // The login and the key are the same as before, so the text can differ only through the new
    // IV.
    EXPECT_NE(StoredCipherText(), first);
    EXPECT_EQ(GameSaveData::Load(store).LastLoginData, kLogin);
    EXPECT_FALSE(TokenAppearsAnywhere());
}

TEST_F(LoginRecordTest, WithoutALoginThePreviousRecordStays) {
    GameSaveData game;
    game.LastLoginData = kLogin;
    game.Save(store);
    std::string sealed = StoredCipherText();
    GameSaveData later = GameSaveData::Load(store);
    // Only the readable login is removed. The encrypted text that was loaded with it stays in the
    // object, and Save writes it back unchanged.
    later.LastLoginData.reset();
    later.Save(store);
    EXPECT_EQ(StoredCipherText(), sealed);
}

TEST_F(LoginRecordTest, RecordOfTheOldFormIsStillReadAndRewrittenInTheNewForm) {
    std::string old = OldFormRecord(kLogin, "KeepFlux");
    StoreCipherText(old);
    GameSaveData loaded = GameSaveData::Load(store);
    EXPECT_EQ(loaded.LastLoginData, kLogin);

    // Reading accepts the old form but leaves the store alone; it is this save that replaces the
    // record.
    loaded.Save(store);
    EXPECT_NE(StoredCipherText(), old);
    EXPECT_EQ(AESEncryption::Decrypt(StoredCipherText(), "KeepFlux"), kLogin.ToJsonText());
    EXPECT_EQ(GameSaveData::Load(store).LastLoginData, kLogin);
}

// No saved login then: the record is dropped, quietly apart from a warning, and the rest loads.
TEST_F(LoginRecordTest, UndecipherableRecordIsCleared) {
    struct Case {
        const char* name;
        std::function<std::string(LoginRecordTest&)> record;
    };
    const Case cases[] = {
        {"another key text",
         [](LoginRecordTest& t) {
             // The key is changed only while the record is made. It has to be back at the default
             // before the load, or the record would be readable after all.
             AESEncryption::SetKeyText("OtherKey");
             auto bytes = t.SavedBytes();
             AESEncryption::SetKeyText(AESEncryption::DEFAULT_KEY_TEXT);
             return engine::Base64Encode(bytes);
         }},
        {"old form under another key", [](LoginRecordTest&) { return OldFormRecord(kLogin, "OtherKey"); }},
        {"not Base64", [](LoginRecordTest&) { return std::string("%%not base64%%"); }},
        {"not whole blocks",
         [](LoginRecordTest& t) {
             auto bytes = t.SavedBytes();
             // 96 - 5 leaves 91 bytes, which is not a multiple of 16.
             bytes.resize(bytes.size() - 5);
             return engine::Base64Encode(bytes);
         }},
        {"IV alone",
         [](LoginRecordTest& t) {
             auto bytes = t.SavedBytes();
             bytes.resize(16);
             return engine::Base64Encode(bytes);
         }},
        {"padding damaged",
         [](LoginRecordTest& t) {
             auto bytes = t.SavedBytes();
             // In a 96-byte record this is byte 79, the end of the block before the last. Chaining
             // carries the flipped bit into the last byte of the following block, turning the
             // padding count 2 into 130, more than a block can hold.
             bytes[bytes.size() - 17] ^= 0x80;  // flips the last plain byte, the padding count
             return engine::Base64Encode(bytes);
         }},
        {"IV damaged",
         [](LoginRecordTest& t) {
             auto bytes = t.SavedBytes();
             // The IV is combined with the first plain block, so 0x7B, the brace, becomes 0x7A, a
             // "z". Decryption and padding still succeed, and only the JSON parsing fails.
             bytes[0] ^= 0x01;  // the opening brace becomes a letter
             return engine::Base64Encode(bytes);
         }},
        {"plain text that is not a record",
         [](LoginRecordTest&) {
             // This record decrypts without trouble under the current key, so the failure has to
             // be noticed when the text is read as a login.
             engine::AesKey key{};
             std::string keyText = "KeepFlux", plain = "hello there";
             std::copy(keyText.begin(), keyText.end(), key.begin());
             auto sealed = engine::AesEncrypt(key, key, std::span(reinterpret_cast<const std::uint8_t*>(plain.data()), plain.size()));
             return engine::Base64Encode(*sealed);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store.DeleteAll();
        std::string record = c.record(*this);
        // Making a record may itself save game data, so the store is emptied again and the log
        // cleared before the damaged record goes in.
        store.DeleteAll();
        log.Clear();
        StoreCipherText(record);
        // A value outside the login record, stored as JSON text with its quotes, shows that the
        // rest of the load still works.
        store.SetString("GameSaveData_UserID", "\"still-here\"");

        GameSaveData loaded = GameSaveData::Load(store);
        EXPECT_FALSE(loaded.LastLoginData);
        EXPECT_TRUE(loaded.EncryptedLoginDataJson().empty());
        EXPECT_EQ(loaded.UserID, "still-here");
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
        EXPECT_FALSE(TokenAppearsAnywhere());

        loaded.Save(store);
        // With the login and its encrypted text both gone, saving writes an empty JSON string over
        // the bad record, so the next load doesn't meet it again.
        EXPECT_EQ(store.GetString("GameSaveData_mEncryptedLoginDataJson"), "\"\"");
    }
}

TEST_F(LoginRecordTest, KeyTextComesFromTheEnvironmentWhenGiven) {
    ::setenv(AESEncryption::KEY_ENVIRONMENT_VARIABLE, "NewFlux1", 1);
    AESEncryption::ApplyKeyFromEnvironment();
    EXPECT_EQ(AESEncryption::KeyText(), "NewFlux1");
    GameSaveData game;
    game.LastLoginData = kLogin;
    game.Save(store);
    auto right = AESEncryption::Decrypt(StoredCipherText(), "NewFlux1");
    ASSERT_TRUE(right);
    // A wrong key passes the padding check now and then (the IV is random), but never reads back
    // the record.
    EXPECT_NE(AESEncryption::Decrypt(StoredCipherText(), "KeepFlux"), right);

    ::setenv(AESEncryption::KEY_ENVIRONMENT_VARIABLE, "", 1);
    // An empty variable counts the same as one that isn't set: both bring back the default key
    // text, which also leaves the default in place for later tests.
    AESEncryption::ApplyKeyFromEnvironment();
    EXPECT_EQ(AESEncryption::KeyText(), "KeepFlux");
    ::unsetenv(AESEncryption::KEY_ENVIRONMENT_VARIABLE);
    AESEncryption::ApplyKeyFromEnvironment();
    EXPECT_EQ(AESEncryption::KeyText(), "KeepFlux");
}

TEST(LoginInfoTest, DamagedMembersAreSkippedAndTheOthersRead) {
    // Type is text where a number belongs and NationID is a number where text belongs, so both
    // keep their defaults and the other two are read.
    auto info = LoginInfo::FromJsonText(R"({"Type":"Apple","NationID":7,"UserID":"u-1","AccessToken":"t-1"})");
    ASSERT_TRUE(info);
    EXPECT_EQ(info->Type, LoginPlatformType::Guest);
    EXPECT_EQ(info->NationID, "");
    EXPECT_EQ(info->UserID, "u-1");
    EXPECT_EQ(info->AccessToken, "t-1");
    EXPECT_EQ(LoginInfo::FromJsonText(R"({"Type":4})")->Type, LoginPlatformType::GameCenter);
    // A type no int can hold is a damaged member too, not a wrapped or undefined number.
    for (const char* type : {"1e104", "4294967297", "-1e30"}) {
        // 4294967297 is 2^32 + 1 and would become 1, the number for Google, if it were cut to 32
        // bits. Guest shows that it was rejected before any conversion.
        auto odd = LoginInfo::FromJsonText(std::string(R"({"Type":)") + type + R"(,"UserID":"u-2"})");
        ASSERT_TRUE(odd) << type;
        EXPECT_EQ(odd->Type, LoginPlatformType::Guest) << type;
        EXPECT_EQ(odd->UserID, "u-2") << type;
    }
    // Skipping applies to single members only. A text that is not an object, or that breaks off,
    // gives no login at all.
    EXPECT_FALSE(LoginInfo::FromJsonText("[1,2]"));
    EXPECT_FALSE(LoginInfo::FromJsonText("{\"Type\":"));
    // Fixes the member names, their order and the numeric type, since records already stored are
    // read by this layout.
    EXPECT_EQ(kLogin.ToJsonText(), R"({"Type":1,"NationID":"KR","UserID":"user-7","AccessToken":"token-very-secret"})");
}
