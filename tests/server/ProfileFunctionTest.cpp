// The profile's calls over the sample tables (20 upgrade rows, 2 beads a level at first; beads
// at 10 gems, at most 50 a purchase; three colours at 100 gems): the upgrade tracks, beads for
// gems and after a video, and the skins worn and bought. Every refusal leaves the player's
// records as they were.
#include <functional>

#include "BattleFixture.h"
#include "server/Clock.h"

namespace {

class ProfileFunctionTest : public BattleFixture {
protected:
    void SetGems(int64_t freeGems, int64_t paidGems) {
        SetCurrency("FC", freeGems);
        SetCurrency("PC", paidGems);
    }
    int64_t Currency(const std::string& code) { return Snapshot()["Currencies"][code].get<int64_t>(); }
    // The parameters follow the order of the calls' type numbers: 0 Heart, 1 Attacker, 2 Tanker, 3
    // Helper. A track left out is stored at level 0.
    void SetLevels(int heart, int attacker = 0, int tanker = 0, int helper = 0) {
        Store("ShamanUpgradeData", {{"Heart", heart}, {"Attacker", attacker}, {"Tanker", tanker}, {"Helper", helper}});
    }
    void CoolDown(const std::string& key, int64_t seconds) {
        Store("AdsTime", {{key, server::FormatIsoUtc(mClock->NowSeconds() + seconds)}});
    }
    std::string InSeconds(int64_t seconds) { return server::FormatIsoUtc(mClock->NowSeconds() + seconds); }
};
BACKEND_TEST_ON_BOTH_ENGINES(ProfileFunctionTest);

// One row of the refusal table. The fields are filled by position, so their order must match the
// rows.
struct Refused {
    const char* what;
    const char* function;
    nlohmann::json body;
    std::function<void()> setUp;   // may be empty
    int code;
};

}  // namespace

TEST_P(ProfileFunctionTest, EachRefusalAnswersItsCodeAndWritesNothing) {
    const int rows = static_cast<int>(DataManager::ShamanUpgrades().size());
    // Each returns a closure to run later; n is copied into it because the parameter is gone by
    // then.
    auto beads = [this](int n) { return [this, n] { SetCurrency("UB", n); }; };
    auto gems = [this](int n) { return [this, n] { SetGems(n, 0); }; };
    // Skin 1 is held in colours 1 (worn) and 2, skin 3 only in colour 1, and skin 2 not at all;
    // the skin cases below pick their ids from these gaps.
    auto skins = [this] { Store("SkinID", {{"1", {{"1", true}, {"2", false}}}, {"3", {{"1", false}}}}); };
    // The cases run one after another on the same player, so each sets the state its refusal
    // depends on. The setups remove other reasons to refuse: 1000 beads at the top level, 10000
    // gems for a bad count, and type 1 for the cool-down because the Heart track was left at its
    // top. The short ones miss by one: 1 bead of 2, 29 gems of 30, 50 + 49 gems of 100.
    const Refused cases[] = {
        {"bead upgrade without a type", "ShamanUpgradeWithBead", json::object(), beads(100), GameError::ERR_CHECK_CONDITION},
        {"bead upgrade of type 4", "ShamanUpgradeWithBead", {{"type", 4}}, beads(100), GameError::ERR_CHECK_CONDITION},
        {"bead upgrade of type -1", "ShamanUpgradeWithBead", {{"type", -1}}, beads(100), GameError::ERR_CHECK_CONDITION},
        {"bead upgrade type as text", "ShamanUpgradeWithBead", {{"type", "0"}}, beads(100), GameError::ERR_CHECK_CONDITION},
        {"bead upgrade one bead short", "ShamanUpgradeWithBead", {{"type", 0}}, beads(1), GameError::ERR_CHECK_CONDITION},
        {"bead upgrade at the top", "ShamanUpgradeWithBead", {{"type", 2}},
         [&, this] { SetCurrency("UB", 1000); SetLevels(0, 0, rows); }, GameError::ERR_CANT_UPGRADE_OVER_MAX_LEVEL},
        {"video upgrade of type 9", "ShamanUpgradeWithAds", {{"type", 9}}, {}, GameError::ERR_CHECK_CONDITION},
        {"video upgrade at the top", "ShamanUpgradeWithAds", {{"type", 0}}, [&, this] { SetLevels(rows); },
         GameError::ERR_CANT_UPGRADE_OVER_MAX_LEVEL},
        {"video upgrade while cooling down", "ShamanUpgradeWithAds", {{"type", 1}},
         [this] { CoolDown("ShamanUpgrade", 60); }, GameError::ERR_NOT_AVAILABLE_YET},
        {"no bead count", "BuyUpgradeBead", json::object(), gems(10000), GameError::ERR_CHECK_CONDITION},
        {"0 beads", "BuyUpgradeBead", {{"buyCount", 0}}, gems(10000), GameError::ERR_CHECK_CONDITION},
        {"51 beads", "BuyUpgradeBead", {{"buyCount", 51}}, gems(10000), GameError::ERR_CHECK_CONDITION},
        {"bead count as text", "BuyUpgradeBead", {{"buyCount", "5"}}, gems(10000), GameError::ERR_CHECK_CONDITION},
        {"bead count not whole", "BuyUpgradeBead", {{"buyCount", 2.5}}, gems(10000), GameError::ERR_CHECK_CONDITION},
        {"beads a gem short", "BuyUpgradeBead", {{"buyCount", 3}}, gems(29), GameError::ERR_NOT_ENOUGH_GEM},
        {"free beads while cooling down", "GetFreeBeadWithAds", json::object(), [this] { CoolDown("FreeBead", 1); },
         GameError::ERR_NOT_AVAILABLE_YET},
        {"wear without a colour", "ApplySkin", {{"skinId", 1}}, skins, GameError::ERR_CHECK_CONDITION},
        {"wear a colour not held", "ApplySkin", {{"skinId", 3}, {"colorId", 2}}, skins, GameError::ERR_CHECK_CONDITION},
        {"wear a skin not held", "ApplySkin", {{"skinId", 2}, {"colorId", 1}}, skins, GameError::ERR_CHECK_CONDITION},
        {"wear a skin id as text", "ApplySkin", {{"skinId", "3"}, {"colorId", 1}}, skins, GameError::ERR_CHECK_CONDITION},
        {"colour 0", "BuySkinColor", {{"skinId", 3}, {"colorId", 0}}, [&] { skins(); SetGems(1000, 0); },
         GameError::ERR_CHECK_CONDITION},
        {"colour 4", "BuySkinColor", {{"skinId", 3}, {"colorId", 4}}, [&] { skins(); SetGems(1000, 0); },
         GameError::ERR_CHECK_CONDITION},
        {"colour held", "BuySkinColor", {{"skinId", 1}, {"colorId", 2}}, [&] { skins(); SetGems(1000, 0); },
         GameError::ERR_ALREADY_BUY},
        {"colour of a skin not held", "BuySkinColor", {{"skinId", 2}, {"colorId", 2}}, [&] { skins(); SetGems(1000, 0); },
         GameError::ERR_CHECK_CONDITION},
        {"colour a gem short", "BuySkinColor", {{"skinId", 3}, {"colorId", 3}}, [&] { skins(); SetGems(50, 49); },
         GameError::ERR_NOT_ENOUGH_GEM},
    };
    for (const Refused& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.setUp) c.setUp();
        ExpectRefused(c.function, c.body, c.code);
    }
}

TEST_P(ProfileFunctionTest, ABeadUpgradeTakesTheNextRowsBeadsAndMovesTheQuestsThatReadTheTracks) {
    const int need1 = DataManager::ShamanUpgrades().Find(1)->NeedBead;
    const int need2 = DataManager::ShamanUpgrades().Find(2)->NeedBead;
    // Exactly enough for Heart levels 1 and 2; after the first upgrade the second row's beads
    // remain.
    SetCurrency("UB", need1 + need2);
    json first = Run("ShamanUpgradeWithBead", {{"type", 0}});
    ASSERT_EQ(GameErrorOf(first), 0) << first.dump();
    EXPECT_EQ(first["ShamanUpgradeData"], (json{{"Heart", 1}, {"Attacker", 0}, {"Tanker", 0}, {"Helper", 0}}));
    EXPECT_EQ(first["UpgradeBead"], need2);
    ASSERT_TRUE(first.contains("Achievement"));
    EXPECT_EQ(first["Achievement"], UserData("AchievementData")) << "the whole achievement record";
    EXPECT_GE(first["Achievement"]["1301"]["Point"].get<int>(), DataManager::ShamanUpgrades().Find(1)->BuffHp)
        << "the shaman's hit points count the Heart level";

    // Another track answers the achievements too, whatever moved.
    SetCurrency("UB", need1);
    // The price follows the track's own level: Attacker stands at 0 and pays row 1, although Heart
    // has already reached 1.
    json attack = Run("ShamanUpgradeWithBead", {{"type", 1}});
    EXPECT_EQ(attack["ShamanUpgradeData"]["Attacker"], 1);
    EXPECT_EQ(attack["UpgradeBead"], 0);
    EXPECT_TRUE(attack.contains("Achievement"));

    // The second Heart level costs row 2's beads, exactly.
    SetCurrency("UB", need2);
    json second = Run("ShamanUpgradeWithBead", {{"type", 0}});
    EXPECT_EQ(second["ShamanUpgradeData"]["Heart"], 2);
    EXPECT_EQ(UserData("ShamanUpgradeData")["Heart"], 2);
    EXPECT_EQ(Currency("UB"), 0);
}

TEST_P(ProfileFunctionTest, ATrackWhoseNextRowIsMissingIsAtItsTop) {
    // A level stored beyond the table (or a gap) has no next row to pay for.
    SetCurrency("UB", 1000);
    const int rows = static_cast<int>(DataManager::ShamanUpgrades().size());
    // With 20 rows this is level 19: the first call pays for row 20 and really moves the track
    // there, so the same call again looks for row 21 and finds none. The 1000 beads keep the price
    // out of it.
    SetLevels(rows - 1);
    EXPECT_EQ(Refusal("ShamanUpgradeWithBead", {{"type", 0}}), 0) << "the last row is still reachable";
    EXPECT_EQ(Refusal("ShamanUpgradeWithBead", {{"type", 0}}), GameError::ERR_CANT_UPGRADE_OVER_MAX_LEVEL);
    // Level 25 is past the table altogether. The video call has no price, so it has to find the
    // top by the missing row as well.
    SetLevels(rows + 5);
    EXPECT_EQ(Refusal("ShamanUpgradeWithAds", {{"type", 0}}), GameError::ERR_CANT_UPGRADE_OVER_MAX_LEVEL);
}

TEST_P(ProfileFunctionTest, AVideoUpgradeRaisesTheTrackFreeAndStartsItsCoolDownInMinutes) {
    SetCurrency("UB", 0);
    CoolDown("ShamanUpgrade", -1);
    json reply = Run("ShamanUpgradeWithAds", {{"type", 3}});
    ASSERT_EQ(GameErrorOf(reply), 0) << reply.dump();
    EXPECT_EQ(reply["ShamanUpgradeData"]["Helper"], 1);
    // The setting is in minutes, hence the 60, and is widened to 64 bits before multiplying. The
    // comparison is exact, so the clock must not be moved between the call and this line.
    const std::string end = InSeconds(int64_t{DataManager::GameSettings().ShamanUpgradeAdsTime} * 60);
    EXPECT_EQ(reply["AdsTime"], (json{{"ShamanUpgrade", end}}));
    EXPECT_EQ(UserData("AdsTime"), reply["AdsTime"]);
    EXPECT_EQ(Currency("UB"), 0);

    EXPECT_EQ(Refusal("ShamanUpgradeWithAds", {{"type", 3}}), GameError::ERR_NOT_AVAILABLE_YET);
    // Lands exactly on the stored end. The call is accepted there, so a wait blocks only while the
    // present is before its end.
    mClock->Advance(std::chrono::seconds(DataManager::GameSettings().ShamanUpgradeAdsTime * 60));
    EXPECT_EQ(Run("ShamanUpgradeWithAds", {{"type", 3}})["ShamanUpgradeData"]["Helper"], 2) << "the end itself is past";
}

TEST_P(ProfileFunctionTest, BeadsCostTheirPriceFreeGemsFirstAndAVideoGivesTheConfiguredBeadsOncePerCoolDown) {
    SetCurrency("UB", 4);
    // 5 beads at 10 gems cost 50: the 25 free gems go first, the other 25 come from the paid ones,
    // leaving 75, and 4 + 5 beads make 9.
    SetGems(25, 100);
    json bought = Run("BuyUpgradeBead", {{"buyCount", 5}});   // 50 gems
    ASSERT_EQ(GameErrorOf(bought), 0) << bought.dump();
    EXPECT_EQ(bought, (json{{"UpgradeBead", 9}, {"FreeCash", 0}, {"PayCash", 75}}));
    // 50 is still an allowed count, but it costs 500 gems and 75 are left, so the refusal is about
    // gems and not about the count.
    EXPECT_EQ(GameErrorOf(Run("BuyUpgradeBead", {{"buyCount", 50}})), GameError::ERR_NOT_ENOUGH_GEM);

    json free = Run("GetFreeBeadWithAds");
    ASSERT_EQ(GameErrorOf(free), 0) << free.dump();
    // Three beads a video on top of the 9. After eight hours a second video brings 12 to 15, while
    // the call in between, at the same moment as the first, is refused.
    EXPECT_EQ(free["UpgradeBead"], 9 + 3);
    EXPECT_EQ(free["AdsTime"], (json{{"FreeBead", InSeconds(8 * 3600)}}));
    EXPECT_EQ(Refusal("GetFreeBeadWithAds"), GameError::ERR_NOT_AVAILABLE_YET);
    mClock->Advance(std::chrono::seconds(8 * 3600));
    EXPECT_EQ(Run("GetFreeBeadWithAds")["UpgradeBead"], 15);
}

TEST_P(ProfileFunctionTest, OneCallIdSentTwiceAppliesOnce) {
    SetCurrency("UB", 100);
    // The last argument is the call id. There are beads for more than one level, so only the
    // repeated id keeps the second call from raising Heart to 2; it gets the first call's answer
    // again.
    json first = Result(Cloud(mPlayer, "ShamanUpgradeWithBead", {{"type", 0}}, "same-upgrade"));
    json again = Result(Cloud(mPlayer, "ShamanUpgradeWithBead", {{"type", 0}}, "same-upgrade"));
    EXPECT_EQ(first, again);
    EXPECT_EQ(UserData("ShamanUpgradeData")["Heart"], 1);
    SetGems(1000, 0);
    Result(Cloud(mPlayer, "BuyUpgradeBead", {{"buyCount", 2}}, "same-beads"));
    Result(Cloud(mPlayer, "BuyUpgradeBead", {{"buyCount", 2}}, "same-beads"));
    // 2 beads cost 20 gems: 1000 - 20 is 980, and a second charge would have left 960.
    EXPECT_EQ(Currency("FC"), 980);
}

TEST_P(ProfileFunctionTest, AWornSkinIsTheOnlyOneWornAndABoughtColourIsAddedUnworn) {
    EXPECT_EQ(UserData("SkinID"), (json{{"1", {{"1", true}}}})) << "a new account wears skin 1 in colour 1";
    Store("SkinID", {{"1", {{"1", true}}}, {"3", {{"1", false}}}});
    // The colour costs 100: all 60 free gems and 40 of the paid ones, which leaves 60 paid.
    SetGems(60, 100);
    json bought = Run("BuySkinColor", {{"skinId", 3}, {"colorId", 2}});
    ASSERT_EQ(GameErrorOf(bought), 0) << bought.dump();
    EXPECT_EQ(bought["SkinData"], (json{{"1", {{"1", true}}}, {"3", {{"1", false}, {"2", false}}}}));
    EXPECT_EQ(bought["FreeCash"], 0);
    EXPECT_EQ(bought["PayCash"], 60);
    EXPECT_EQ(UserData("SkinID"), bought["SkinData"]);

    // Putting on colour 2 of skin 3 also clears the mark on skin 1, so exactly one entry in the
    // whole record is true.
    json worn = Run("ApplySkin", {{"skinId", 3}, {"colorId", 2}});
    EXPECT_EQ(worn["SkinData"], (json{{"1", {{"1", false}}}, {"3", {{"1", false}, {"2", true}}}}));
    EXPECT_EQ(UserData("SkinID"), worn["SkinData"]);
}

TEST_P(ProfileFunctionTest, ARecordWithColourZeroIsReadAsColourOne) {
    Store("SkinID", {{"1", {{"0", true}}}, {"3", {{"0", false}}}});
    SetGems(1000, 0);
    // The price is covered, so the refusal comes from colour 0 counting as the held colour 1.
    EXPECT_EQ(Refusal("BuySkinColor", {{"skinId", 3}, {"colorId", 1}}), GameError::ERR_ALREADY_BUY);
    json worn = Run("ApplySkin", {{"skinId", 3}, {"colorId", 1}});
    // The record comes back with key 1 in place of 0, for skin 1 as well, though the call named
    // only skin 3.
    EXPECT_EQ(worn["SkinData"], (json{{"1", {{"1", false}}}, {"3", {{"1", true}}}}));
}
