/*
 * Parses title configuration from JSON text and checks the result field by field, then feeds in
 * values that have to be refused. What a file leaves out keeps its default, so the first test
 * mixes named and unnamed settings and checks both kinds. FromJson validates while it reads: a bad
 * value gives an exception and no half-filled configuration.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "server/TitleConfig.h"

using nlohmann::json;

TEST(TitleConfigTest, AFileOverridesOnlyWhatItNames) {
    auto config = server::TitleConfig::FromJson(json::parse(R"({
        "currencies": [{"code": "GO", "initial": 500}, {"code": "HE", "initial": 5, "rechargeMax": 5, "rechargeSeconds": 900}],
        "statisticResets": {"PVP": "Month"},
        "titleData": {"GameInspectioning": "FALSE", "Numbers": [1, 2]},
        "coupons": [{"code": "HELLO", "itemId": "coupon.hello"}],
        "aosVersion": "1.2.0", "testers": ["P-1"],
        "adCooldowns": {"BronzePot": 60}, "freeGemAmount": 5,
        "replyCacheSeconds": 3600, "replyCacheAccountReplies": 40, "replyCacheTotalBytes": 5000000
    })"));
    ASSERT_EQ(config.currencies.size(), 2u);
    EXPECT_EQ(config.FindCurrency("GO")->initial, 500);
    // A currency recharges only if the file gives it recharge values: GO has just a starting
    // amount, while HE gains one unit every 900 seconds.
    EXPECT_FALSE(config.FindCurrency("GO")->recharge);
    EXPECT_EQ(config.FindCurrency("HE")->recharge->secondsPerUnit, 900);
    EXPECT_EQ(config.FindCurrency("PV"), nullptr);
    EXPECT_EQ(config.ResetOf("PVP"), server::StatisticReset::Month);
    EXPECT_EQ(config.ResetOf("InfiniteWave"), server::StatisticReset::Week);   // default kept
    EXPECT_EQ(config.ResetOf("MaxStage"), server::StatisticReset::Never);
    // Title data is kept as text, so a value that is not a string is stored as its compact JSON
    // form.
    EXPECT_EQ(config.titleData["Numbers"], "[1,2]");
    // The coupon gives no display name, so its item id stands in for one.
    EXPECT_EQ(config.coupons.at(0).displayName, "coupon.hello");
    EXPECT_EQ(config.sessionSeconds, 24 * 3600);
    EXPECT_EQ(config.androidMinimumVersion, "1.2.0");
    EXPECT_EQ(config.iosMinimumVersion, "1.0.0");   // default kept
    EXPECT_TRUE(config.IsTester("P-1"));
    EXPECT_FALSE(config.IsTester("P-2"));
    EXPECT_EQ(config.AdCooldownSeconds("BronzePot"), 60);
    EXPECT_EQ(config.AdCooldownSeconds("SilverPot"), 2 * 3600);   // default kept
    // A video that neither the file nor the defaults know has no cooldown, which reads as 0 and
    // not as an error.
    EXPECT_EQ(config.AdCooldownSeconds("NoSuchVideo"), 0);
    EXPECT_EQ(config.freeGemAmount, 5);
    EXPECT_EQ(config.replyCacheAccountReplies, 40);
    EXPECT_EQ(config.replyCacheAccountBytes, 16 << 20);   // default kept
    EXPECT_EQ(config.replyCacheTotalBytes, 5000000);
    // A reply outlives the session its call came under, whatever the file says.
    EXPECT_EQ(config.ReplyWindowSeconds(), 24 * 3600);
}

TEST(TitleConfigTest, MalformedFilesAreRefused) {
    // Each text is well-formed JSON, so the refusal has to come from FromJson. The library's own
    // parse and type errors do not derive from std::runtime_error, so a wrong type such as "soon"
    // must be reported as the configuration's own error to pass here.
    for (const char* text : {R"([1])", R"({"currencies": [{"initial": 1}]})",
                             R"({"currencies": [{"code": "HE", "rechargeMax": 5, "rechargeSeconds": 0}]})",
                             R"({"currencies": [{"code": "GO", "initial": -1}]})",
                             R"({"statisticResets": {"PVP": "Fortnight"}})", R"({"adCooldowns": {"FreeGem": -1}})",
                             R"({"adCooldowns": {"FreeGem": "soon"}})", R"({"freeGemAmount": -3})",
                             R"({"replyCacheAccountReplies": 0})", R"({"replyCacheTotalBytes": -1})"}) {
        EXPECT_THROW(server::TitleConfig::FromJson(json::parse(text)), std::runtime_error) << text;
    }
}
