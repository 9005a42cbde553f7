/*
 * The tests check how the game and option records are written to and read from a key-value store,
 * one key per field. Save turns each field into JSON text, and Load starts from the defaults and
 * replaces those fields whose key holds usable text. The cases go from an empty store through full
 * round trips and the exact stored text to damaged and partial records. SaveTest supplies the
 * store and the log capture, and the log matters as much as the values: a missing key is silent,
 * while a damaged one is an error.
 */
#include <gtest/gtest.h>

#include "framework/GameSaveData.h"
#include "framework/OptionSaveData.h"
#include "SaveFixture.h"

using engine::DateTime;
using engine::DateTimeKind;

TEST_F(SaveTest, EmptyStoreGivesTheDefaults) {
    GameSaveData game = GameSaveData::Load(store);
    OptionSaveData options = OptionSaveData::Load(store);
    EXPECT_FALSE(GameSaveData::HasSavedData(store));
    EXPECT_FALSE(OptionSaveData::HasSavedData(store));

    EXPECT_FALSE(game.AgreementShown);
    EXPECT_FALSE(game.LastLoginData);
    EXPECT_FALSE(game.ServerKey);
    EXPECT_EQ(game.QuicklySpeed, 1);
    EXPECT_EQ(game.LastLoginTime, DateTime());
    EXPECT_FALSE(game.PVPRankInitTime);
    EXPECT_EQ(game.LastedSelectCardSettingSort, CardSettingSort::Level);
    EXPECT_EQ(game.CurrentReverseLevel, StageLevel::Easy);
    // The default map lists 14 help types, each unseen, with Lobby first and StageStart last in
    // key order. PVP is not among them, so code that looks it up must cope with an absent entry.
    ASSERT_EQ(game.HelpDatas.size(), 14u);
    EXPECT_EQ(game.HelpDatas.begin()->first, HelpType::Lobby);
    EXPECT_EQ(game.HelpDatas.rbegin()->first, HelpType::StageStart);
    EXPECT_EQ(game.HelpDatas.count(HelpType::PVP), 0u);
    for (auto [type, seen] : game.HelpDatas) EXPECT_FALSE(seen);

    EXPECT_FALSE(options.IsInitialized);
    EXPECT_EQ(options.SelectedLanguage, SupportedLanguage::EN);
    EXPECT_TRUE(options.SFXSound);
    EXPECT_TRUE(options.BGMSound);
    EXPECT_TRUE(options.Push);
    EXPECT_EQ(options.Deviceinit, 0);
    // Both chapter maps start with the same six chapters set to false, so they are compared as
    // whole maps: an extra, missing or true entry fails the test.
    const std::map<Chapter, bool> unsent = {{Chapter::Cemetery, false}, {Chapter::CoolCemetery, false},
                                            {Chapter::Desert, false},   {Chapter::SnowDesert, false},
                                            {Chapter::Jewel, false},    {Chapter::Volcano, false}};
    EXPECT_EQ(options.StageChapterOpenDatas, unsent);
    EXPECT_EQ(options.ReverseChapterOpenDatas, unsent);
    // Absent keys are the normal state of a first run and must not log anything, not even a
    // warning.
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(SaveTest, GameRecordRoundTripsEveryField) {
    // The values set here differ from the defaults, so a field that Save or Load skipped would
    // come back as its default and fail its check. A new field needs a line both here and in the
    // checks below.
    GameSaveData saved;
    saved.AgreementShown = true;
    saved.PrivacyShown = true;
    saved.LastLoginData = LoginInfo{LoginPlatformType::Apple, "KR", "user-9", "token-9"};
    saved.ServerKey = "server-key";
    saved.CachedDeviceID = "device-1";
    saved.LastedSelectTeamIndex = 2;
    saved.UpdateDay = 17;
    saved.LastLoginTime = DateTime(2026, 3, 4, 5, 6, 7, DateTimeKind::Utc);
    // This is the one Local time among Utc ones, so both kinds pass through the stored text.
    saved.InfiniteWaveRankInitTime = DateTime(2026, 5, 1, 9, 0, 0, DateTimeKind::Local);
    saved.PVPRankInitTime = DateTime(2026, 6, 2, 10, 30, 0, DateTimeKind::Utc);
    saved.LastedSelectCardSettingSort = CardSettingSort::GradeDescending;
    saved.QuicklySpeed = 3;
    saved.ClientVersion = "1.2.3";
    saved.IsOpenBattleUpgradePopup = true;
    saved.HelpDatas[HelpType::Synergy] = true;
    // PVP has no default entry, so this also shows that a key added at run time is saved with the
    // map.
    saved.HelpDatas[HelpType::PVP] = true;
    saved.GoToReview = true;
    saved.GetFirstLegendReview = true;
    saved.SummonAutoLocation = true;
    saved.CardAutoSort = true;
    saved.CurrentStageLevel = StageLevel::Hard;
    saved.CurrentReverseLevel = StageLevel::Normal;
    saved.UserID = "player-42";
    saved.HiddenRePopupTime = DateTime(2026, 7, 8, 23, 59, 59, DateTimeKind::Utc);
    saved.Save(store);

    // Reopen writes the file and opens it again, so the values come from disk and not from the
    // store's memory. It returns the same store object, which is why the next line can ask store
    // directly.
    GameSaveData loaded = GameSaveData::Load(Reopen());
    EXPECT_TRUE(GameSaveData::HasSavedData(store));
    EXPECT_TRUE(loaded.AgreementShown);
    EXPECT_TRUE(loaded.PrivacyShown);
    // No LastLoginData key is written; the login is held under the mEncryptedLoginDataJson key.
    // Equality here therefore covers the whole way there and back, with the same key text in force
    // for Save and Load.
    EXPECT_EQ(loaded.LastLoginData, saved.LastLoginData);
    EXPECT_EQ(loaded.ServerKey, saved.ServerKey);
    EXPECT_EQ(loaded.CachedDeviceID, "device-1");
    EXPECT_EQ(loaded.LastedSelectTeamIndex, 2);
    EXPECT_EQ(loaded.UpdateDay, 17);
    EXPECT_EQ(loaded.LastLoginTime, saved.LastLoginTime);
    EXPECT_EQ(loaded.InfiniteWaveRankInitTime, saved.InfiniteWaveRankInitTime);
    EXPECT_EQ(loaded.PVPRankInitTime, saved.PVPRankInitTime);
    EXPECT_EQ(loaded.LastedSelectCardSettingSort, CardSettingSort::GradeDescending);
    EXPECT_EQ(loaded.QuicklySpeed, 3);
    EXPECT_EQ(loaded.ClientVersion, "1.2.3");
    EXPECT_TRUE(loaded.IsOpenBattleUpgradePopup);
    EXPECT_EQ(loaded.HelpDatas, saved.HelpDatas);
    EXPECT_TRUE(loaded.GoToReview);
    EXPECT_TRUE(loaded.GetFirstLegendReview);
    EXPECT_TRUE(loaded.SummonAutoLocation);
    EXPECT_TRUE(loaded.CardAutoSort);
    EXPECT_EQ(loaded.CurrentStageLevel, StageLevel::Hard);
    EXPECT_EQ(loaded.CurrentReverseLevel, StageLevel::Normal);
    EXPECT_EQ(loaded.UserID, "player-42");
    EXPECT_EQ(loaded.HiddenRePopupTime, saved.HiddenRePopupTime);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(SaveTest, OptionRecordRoundTripsEveryField) {
    // The switches are set opposite to their defaults, and one chapter is opened in each map.
    // Using Desert in one and Volcano in the other would reveal the two maps being swapped.
    OptionSaveData saved;
    saved.IsInitialized = true;
    saved.SelectedLanguage = SupportedLanguage::KR;
    saved.SFXSound = false;
    saved.BGMSound = false;
    saved.StageChapterOpenDatas[Chapter::Desert] = true;
    saved.ReverseChapterOpenDatas[Chapter::Volcano] = true;
    saved.Deviceinit = 5;
    saved.Push = false;
    saved.Save(store);

    OptionSaveData loaded = OptionSaveData::Load(Reopen());
    EXPECT_TRUE(OptionSaveData::HasSavedData(store));
    EXPECT_TRUE(loaded.IsInitialized);
    EXPECT_EQ(loaded.SelectedLanguage, SupportedLanguage::KR);
    EXPECT_FALSE(loaded.SFXSound);
    EXPECT_FALSE(loaded.BGMSound);
    EXPECT_EQ(loaded.StageChapterOpenDatas, saved.StageChapterOpenDatas);
    EXPECT_EQ(loaded.ReverseChapterOpenDatas, saved.ReverseChapterOpenDatas);
    EXPECT_EQ(loaded.Deviceinit, 5);
    EXPECT_FALSE(loaded.Push);
}

// Keys are "<type name>_<field name>", in declaration order; values are each field's JSON text.
TEST_F(SaveTest, EachFieldIsStoredAsJsonUnderItsKey) {
    GameSaveData game;
    game.QuicklySpeed = 2;
    game.UserID = "u1";
    game.CurrentStageLevel = StageLevel::Normal;
    game.Save(store);
    OptionSaveData().Save(store);

    // These texts are the save format: changing one makes existing saves read differently. An enum
    // value is stored as its number, so StageLevel::Normal is 1 and the default language EN is 4,
    // and renumbering an enum would change what old saves mean. Map keys are stored as enum names
    // instead, so there renaming is what breaks old saves. An optional without a value is null,
    // and a default DateTime is the first day of year 1 with seven fractional digits.
    const std::pair<const char*, const char*> stored[] = {
        {"GameSaveData_AgreementShown", "false"},
        {"GameSaveData_PrivacyShown", "false"},
        {"GameSaveData_mEncryptedLoginDataJson", "\"\""},
        {"GameSaveData_ServerKey", "null"},
        {"GameSaveData_CachedDeviceID", "\"\""},
        {"GameSaveData_LastedSelectTeamIndex", "0"},
        {"GameSaveData_UpdateDay", "0"},
        {"GameSaveData_LastLoginTime", "\"0001-01-01T00:00:00.0000000\""},
        {"GameSaveData_InfiniteWaveRankInitTime", "null"},
        {"GameSaveData_PVPRankInitTime", "null"},
        {"GameSaveData_LastedSelectCardSettingSort", "0"},
        {"GameSaveData_QuicklySpeed", "2"},
        {"GameSaveData_ClientVersion", "\"\""},
        {"GameSaveData_IsOpenBattleUpgradePopup", "false"},
        {"GameSaveData_GoToReview", "false"},
        {"GameSaveData_GetFirstLegendReview", "false"},
        {"GameSaveData_SummonAutoLocation", "false"},
        {"GameSaveData_CardAutoSort", "false"},
        {"GameSaveData_CurrentStageLevel", "1"},
        {"GameSaveData_CurrentReverseLevel", "0"},
        {"GameSaveData_UserID", "\"u1\""},
        {"GameSaveData_HiddenRePopupTime", "\"0001-01-01T00:00:00.0000000\""},
        {"GameSaveData_PendingCouponItems", "[]"},
        {"OptionSaveData_IsInitialized", "false"},
        {"OptionSaveData_SelectedLanguage", "4"},
        {"OptionSaveData_SFXSound", "true"},
        {"OptionSaveData_BGMSound", "true"},
        {"OptionSaveData_StageChapterOpenDatas",
         R"({"Cemetery":false,"CoolCemetery":false,"Desert":false,"SnowDesert":false,"Jewel":false,"Volcano":false})"},
        {"OptionSaveData_ReverseChapterOpenDatas",
         R"({"Cemetery":false,"CoolCemetery":false,"Desert":false,"SnowDesert":false,"Jewel":false,"Volcano":false})"},
        {"OptionSaveData_Deviceinit", "0"},
        {"OptionSaveData_Push", "true"},
    };
    // The fallback is not valid JSON for a field, so an absent key cannot be mistaken for a stored
    // value.
    for (auto [key, json] : stored) EXPECT_EQ(store.GetString(key, "<missing>"), json) << key;
    std::string help = store.GetString("GameSaveData_HelpDatas");
    // A result of 0 from rfind with start position 0 means that the text begins with this prefix.
    // Only the two ends of the long map are checked, which is enough to pin its order and its
    // name-to-bool form.
    EXPECT_EQ(help.rfind(R"({"Lobby":false,"DailyQuest":false,)", 0), 0u) << help;
    EXPECT_NE(help.find(R"("StageStart":false})"), std::string::npos) << help;
    EXPECT_FALSE(store.HasKey("GameSaveData_LastLoginData"));

    std::vector<std::string> order;
    for (const auto& field : GameSaveData::sSaveGameKeys()) order.push_back(GameSaveData::StoreKey(field));
    EXPECT_EQ(order.front(), "GameSaveData_AgreementShown");
    EXPECT_EQ(order.back(), "GameSaveData_PendingCouponItems");
    // The 24 fields are the 23 GameSaveData rows of the table above plus HelpDatas, which is
    // checked apart from it. A field added to the record changes this count and needs its own row.
    EXPECT_EQ(order.size(), 24u);
}

// One damaged value: logged once, that field keeps its default, the rest still load.
TEST_F(SaveTest, DamagedFieldKeepsItsDefaultAndTheOthersLoad) {
    struct Case {
        const char* key;
        const char* text;
    };
    // The damage ranges from broken JSON and empty text to valid JSON of the wrong type, such as a
    // number for a date or null for an int. The two HelpDatas rows also show that a map is taken
    // whole or not at all: Lobby is readable and true in the first, yet it must stay false because
    // Nowhere is unknown.
    const Case cases[] = {
        {"GameSaveData_QuicklySpeed", "\"fast\""},
        {"GameSaveData_QuicklySpeed", "{"},
        {"GameSaveData_HelpDatas", R"({"Lobby":true,"Nowhere":true})"},
        {"GameSaveData_HelpDatas", R"({"Lobby":1})"},
        {"GameSaveData_LastLoginTime", "\"yesterday\""},
        {"GameSaveData_PVPRankInitTime", "12"},
        {"GameSaveData_AgreementShown", ""},
        {"GameSaveData_UpdateDay", "null"},
        // Numbers an int cannot hold (a float out of range would even be undefined to convert).
        {"GameSaveData_QuicklySpeed", "1e99"},
        {"GameSaveData_UpdateDay", "4294967296"},
        {"GameSaveData_LastedSelectCardSettingSort", "3e10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.text);
        // Store and log are emptied for each case, so damage and errors from the previous one
        // cannot affect the count of exactly one error.
        store.DeleteAll();
        log.Clear();
        store.SetString("GameSaveData_UserID", "\"kept\"");
        store.SetString("GameSaveData_CardAutoSort", "true");
        store.SetString(c.key, c.text);

        GameSaveData loaded = GameSaveData::Load(store);
        GameSaveData defaults;
        // Only one of these seven fields has a stored value in a given case; the others have no
        // key and are at their defaults anyway. Checking all of them lets one set of lines serve
        // every case.
        EXPECT_EQ(loaded.QuicklySpeed, defaults.QuicklySpeed);
        EXPECT_EQ(loaded.HelpDatas, defaults.HelpDatas);
        EXPECT_EQ(loaded.LastLoginTime, defaults.LastLoginTime);
        EXPECT_EQ(loaded.PVPRankInitTime, defaults.PVPRankInitTime);
        EXPECT_EQ(loaded.AgreementShown, defaults.AgreementShown);
        EXPECT_EQ(loaded.UpdateDay, defaults.UpdateDay);
        EXPECT_EQ(loaded.LastedSelectCardSettingSort, defaults.LastedSelectCardSettingSort);
        EXPECT_EQ(loaded.UserID, "kept");
        EXPECT_TRUE(loaded.CardAutoSort);
        // For some rows the log is the only proof that the value was refused. 4294967296 is 2 to
        // the power 32, which cut to 32 bits gives 0, the same as UpdateDay's default, so the
        // value check alone would pass.
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.key));
    }
}

// A record with few keys is what a save looks like before later fields were added to it. Stored
// values win, and the rest stay at their defaults without a log line.
TEST_F(SaveTest, StoredValuesOverTheDefaultsOfAPartialRecord) {
    store.SetString("GameSaveData_QuicklySpeed", "2");
    store.SetString("OptionSaveData_SelectedLanguage", "0");
    store.SetString("OptionSaveData_StageChapterOpenDatas", R"({"Jewel":true})");
    GameSaveData game = GameSaveData::Load(store);
    OptionSaveData options = OptionSaveData::Load(store);
    EXPECT_EQ(game.QuicklySpeed, 2);
    EXPECT_FALSE(GameSaveData::HasSavedData(store));  // only the first field's key counts
    EXPECT_EQ(options.SelectedLanguage, SupportedLanguage::KR);
    // A stored map replaces the default map and is not merged into it: the result has the one
    // entry Jewel, not six. Readers of the map must therefore allow for missing chapters.
    EXPECT_EQ(options.StageChapterOpenDatas, (std::map<Chapter, bool>{{Chapter::Jewel, true}}));
    EXPECT_TRUE(options.BGMSound);
    EXPECT_TRUE(log.Lines().empty());
}
