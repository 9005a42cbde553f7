/*
 * Checks the once-a-day "UpdateInit" call by moving the test clock and comparing its reply with
 * the stored account. The first call of a UTC day advances the reward calendars and the growth day
 * and renews the day's quests, shop and counts; a further call on that day is refused and grants
 * nothing. The calendars move by resets and not by dates, so a test that needs the seventh row has
 * to run seven resets. The last test covers the daily copies that "BackupDatas" makes of a
 * player's data.
 */
#include "AccountFixture.h"
#include "server/DailyResetFunctions.h"
#include "server/Protocol.h"
#include "server/UserDataBackups.h"

class DailyResetTest : public AccountFixture {
protected:
    void SetUp() override {
        AccountFixture::SetUp();
        if (IsSkipped()) return;
        // The account is set up before each test, so the first UpdateInit is a plain daily reset.
        // The test of a reset without set-up uses a guest of its own.
        Run("InitializedUser");
    }
    // Shares its name with the scope that holds the error codes. That works because a name before
    // :: is never looked up as a function, so GameError::ERR_NOT_UPDATE_DAY still finds the code.
    // A result that is not an object also gives 0, so 0 alone does not prove that the call
    // succeeded.
    static int GameError(const json& result) { return result.is_object() ? result.value("cloudScriptErrorCode", 0) : 0; }
    void NextDay() { mClock->Advance(std::chrono::seconds(kDay)); }
};
BACKEND_TEST_ON_BOTH_ENGINES(DailyResetTest);

TEST(BackendDayTest, DaysAreUtcCalendarDays) {
    EXPECT_EQ(server::BackendDay(0), 0);
    EXPECT_EQ(server::BackendDay(86399), 0);
    EXPECT_EQ(server::BackendDay(86400), 1);
    // Days before 1970 round down. Plain integer division would give 0 for -1 and put that second
    // in the same day as the first one of 1970.
    EXPECT_EQ(server::BackendDay(-1), -1);
}

TEST_P(DailyResetTest, OncePerBackendDayAcrossMidnight) {
    json first = Run("UpdateInit", {{"date", "2020-01-01T00:00:00Z"}});   // the game's date is not believed
    EXPECT_EQ(GameError(first), 0);
    EXPECT_EQ(first["Time"], server::FormatIsoUtc(kNoon));
    EXPECT_EQ(first["DailyReward"]["DailyRewardNum"], 1);

    EXPECT_EQ(GameError(Run("UpdateInit")), GameError::ERR_NOT_UPDATE_DAY);
    // Twelve hours after noon less one second. The day has not changed yet, however long ago the
    // last reset was.
    mClock->Set(kNoon + 12 * 3600 - 1);   // 23:59:59 the same day
    EXPECT_EQ(GameError(Run("UpdateInit")), GameError::ERR_NOT_UPDATE_DAY);
    EXPECT_EQ(Statistic("DailyReward"), 1);   // the refusals granted nothing

    mClock->Set(kNoon + 12 * 3600);   // midnight
    // Only twelve hours after the first reset, and still accepted: the calendar day counts, not a
    // span of 24 hours.
    json second = Run("UpdateInit");
    EXPECT_EQ(GameError(second), 0);
    EXPECT_EQ(second["DailyReward"]["DailyRewardNum"], 2);
    EXPECT_EQ(second["GrowQuestDay"], 2);
}

TEST_P(DailyResetTest, TheCalendarsGrantTheirRowsDayByDay) {
    // Day 1: 500 gold and (special) 50 gems; day 2: 10 gems and 3000 gold.
    json day1 = Run("UpdateInit");
    EXPECT_EQ(day1["DailyReward"]["GetGold"], 500);
    // GetGold is what the day gave and Gold the balance after it: the starting 1000 plus 500.
    EXPECT_EQ(day1["DailyReward"]["Gold"], 1500);
    EXPECT_EQ(day1["SpecialDailyReward"]["GetFreeCash"], 50);
    EXPECT_EQ(day1["SpecialDailyReward"]["FreeCash"], 100);
    EXPECT_EQ(day1["SpecialDailyReward"]["DailyRewardNum"], 1);
    EXPECT_TRUE(day1["DailyReward"]["Achievement"].contains("1001"));   // the game keeps what it is sent
    EXPECT_EQ(Currency("GO"), 1500);
    EXPECT_EQ(Currency("FC"), 100);

    NextDay();
    json day2 = Run("UpdateInit");
    EXPECT_EQ(day2["DailyReward"]["GetFreeCash"], 10);
    EXPECT_EQ(day2["SpecialDailyReward"]["GetGold"], 3000);
    // The special reward adds to the balance that day 1 left: 1500 + 3000 = 4500.
    EXPECT_EQ(day2["SpecialDailyReward"]["Gold"], 4500);

    NextDay();
    json day3 = Run("UpdateInit");   // a chest: owed until opened
    EXPECT_EQ(day3["DailyReward"]["GetChest"], (json{{"102", 1}}));
    EXPECT_EQ(day3["SpecialDailyReward"]["GetChest"], (json{{"104", 1}}));
    // The chests of both calendars are collected in one record, keyed by chest id.
    EXPECT_EQ(UserData("PendingChests"), (json{{"102", 1}, {"104", 1}}));

    NextDay();
    json day4 = Run("UpdateInit");   // hearts daily, gold special
    EXPECT_EQ(day4["DailyReward"]["GetHeart"], 5);
    EXPECT_EQ(day4["SpecialDailyReward"]["GetGold"], 5000);

    NextDay();
    json day5 = Run("UpdateInit");   // special: 10 pieces of a card not yet owned
    json special5 = day5["SpecialDailyReward"];
    EXPECT_EQ(special5["GetCards"], (json{{"2000009", 10}}));
    EXPECT_EQ(special5["Cards"]["2000009"]["CardPiece"], 10);
    EXPECT_EQ(special5["Cards"]["2000009"]["Hp"], 225);
    // Ten pieces of one card count as one new card.
    EXPECT_EQ(special5["NewGetCardCount"], 1);
    EXPECT_EQ(UserData("CardData")["2000009"]["CardPiece"], 10);

    NextDay();
    // The sixth day is not examined, but its reset has to run: without it the next one would grant
    // the sixth row and not the seventh.
    Run("UpdateInit");
    NextDay();
    json day7 = Run("UpdateInit");   // special: two chests of one kind
    EXPECT_EQ(day7["SpecialDailyReward"]["GetChest"], (json{{"105", 2}}));
    EXPECT_EQ(day7["SpecialDailyReward"]["DailyRewardNum"], 7);

    NextDay();
    json day8 = Run("UpdateInit");   // the special calendar is over; the daily one goes on
    // The special calendar ends after its seventh row and its key is left out of the reply, while
    // the daily one moves on to 8.
    EXPECT_FALSE(day8.contains("SpecialDailyReward"));
    EXPECT_EQ(day8["DailyReward"]["DailyRewardNum"], 8);
}

TEST_P(DailyResetTest, BeadAndSkinDaysAreGrantedThoughTheSampleCalendarsHoldNone) {
    // Day 1 of each calendar as a row the calendars do not draw: beads daily, a skin special.
    auto& daily = const_cast<DailyRewardProto&>(DataManager::DailyRewards().EntryAt(0).second);
    auto& special = const_cast<SpecialDailyRewardProto&>(DataManager::SpecialDailyRewards().EntryAt(0).second);
    struct Restore {
        DailyRewardProto& daily;
        SpecialDailyRewardProto& special;
        DailyRewardProto keptDaily;
        SpecialDailyRewardProto keptSpecial;
        // Puts both rows back on every way out of the test, including an exception.
        ~Restore() {
            daily = keptDaily;
            // The kept values are copies made when restore is built, so it has to stand before the
            // first assignment to the rows below.
            special = keptSpecial;
        }
    } restore{daily, special, daily, special};
    daily.ItemType = RewardItemType::UpgradeBead;
    daily.ItemID = 0;
    daily.Count = 1;
    special.ItemType = RewardItemType::Skin;
    special.ItemID = 3;
    special.Count = 1;
    json day1 = Run("UpdateInit");
    EXPECT_EQ(day1["DailyReward"]["GetBead"], 1);
    EXPECT_EQ(day1["DailyReward"]["UpgradeBead"], Currency("UB"));
    // Skin 3 is added beside the skin the account already has, and that entry stays as it was.
    EXPECT_EQ(UserData("SkinID"), (json{{"1", {{"1", true}}}, {"3", {{"1", false}}}}));
}

TEST_P(DailyResetTest, AFinishedCalendarGrantsNothingMore) {
    // Taken from the table, so the test still reaches the end when the calendar grows.
    int days = static_cast<int>(DataManager::DailyRewards().size());
    for (int d = 0; d < days; ++d) {
        EXPECT_TRUE(Run("UpdateInit").contains("DailyReward")) << d;
        NextDay();
    }
    json after = Run("UpdateInit");
    EXPECT_EQ(GameError(after), 0);
    EXPECT_FALSE(after.contains("DailyReward"));
    // The statistic stops at the last row, although one more reset has run.
    EXPECT_EQ(Statistic("DailyReward"), days);
}

TEST_P(DailyResetTest, TheDaysOffersAndCountsAreRenewed) {
    Run("UpdateInit");
    // The player's day: quests advanced, the free chest and a card taken, dungeons and tickets used.
    json quest = UserData("DailyQuest");
    quest["info"][0]["point"] = 3;
    quest["totalPoint"] = 40;
    // Differs from the 121 expected after the reset, so the check below proves that the field was
    // rewritten.
    quest["chestId"] = 122;
    SetUserData("DailyQuest", quest.dump());
    json shop = UserData("DailySummon");
    shop["DailySummon"]["freeChest"]["102"] = true;
    shop["DailySummon"]["cards"]["1"]["isBuy"] = true;
    SetUserData("DailySummon", shop.dump());
    SetUserData("DailyDungeonRemainCount", "0");
    SetUserData("IsBuyDailyPayPackage", "1");
    mServer->RegisterCloudFunction("TestPlay", [](server::CloudContext& ctx, const json&) {
        ctx.Player().TrySpendCurrency("PV", 4);
        ctx.Player().SetStatistic("TodayInfiniteWaveClearCount", -1);
        return server::CloudResult::Nothing();
    });
    Run("TestPlay");

    NextDay();
    json reset = Run("UpdateInit");
    // What the client is told and what is stored have to match, so the reply is compared with the
    // record as well as with fixed values.
    EXPECT_EQ(reset["DailyQuest"], UserData("DailyQuest"));
    EXPECT_EQ(reset["DailyQuest"]["totalPoint"], 0);
    EXPECT_EQ(reset["DailyQuest"]["chestId"], 121);
    for (const auto& slot : reset["DailyQuest"]["info"]) EXPECT_EQ(slot["point"], 0);
    // The stored record wraps the shop in a "DailySummon" key, and the reply carries only the
    // inside.
    EXPECT_EQ(reset["DailySummon"], UserData("DailySummon")["DailySummon"]);
    EXPECT_EQ(reset["DailySummon"]["freeChest"], (json{{"102", false}}));
    for (const auto& [slot, card] : reset["DailySummon"]["cards"].items()) EXPECT_FALSE(card["isBuy"]) << slot;
    EXPECT_EQ(reset["DailyDungeonRemainCount"], 3);
    EXPECT_EQ(UserData("DailyDungeonRemainCount"), 3);
    // The mark is removed and not set to 0, so a reader has to take its absence as not bought.
    EXPECT_TRUE(UserData("IsBuyDailyPayPackage").is_null());
    EXPECT_EQ(Currency("PV"), 5);
    EXPECT_EQ(Statistic("TodayInfiniteWaveClearCount"), 0);
    EXPECT_EQ(reset["ShamanPass"].size(), DataManager::ShamanPasses().size());
    EXPECT_EQ(reset["GrowQuest"], UserData("GrowQuestData"));
}

TEST_P(DailyResetTest, TicketsBoughtBeyondTheDaysCountStay) {
    mServer->RegisterCloudFunction("TestBuyTickets", [](server::CloudContext& ctx, const json&) {
        // The day's refill brings a lower balance up to 5, as the test above shows. 9 lies above
        // that and must not be cut down.
        ctx.Player().SetCurrency("PV", 9);
        return server::CloudResult::Nothing();
    });
    Run("TestBuyTickets");
    Run("UpdateInit");
    EXPECT_EQ(Currency("PV"), 9);
}

TEST_P(DailyResetTest, TheGrowthDayCountsResetDaysNotCalendarDays) {
    Run("UpdateInit");
    EXPECT_EQ(Statistic("GrowQuestDay"), 1);   // the account's first day
    mClock->Advance(std::chrono::seconds(10 * kDay));   // away for ten days
    // Ten days passed but only one more reset ran, so the growth day goes from 1 to 2.
    EXPECT_EQ(Run("UpdateInit")["GrowQuestDay"], 2);
}

TEST_P(DailyResetTest, AResetBeforeSetUpSetsTheAccountUpFirst) {
    // Unlike mPlayer, this guest has never run "InitializedUser".
    Player newcomer = Guest("device-new");
    json reset = Result(Cloud(newcomer, "UpdateInit"));
    EXPECT_EQ(reset["DailyReward"]["Gold"], 1500);   // the starting 1000 and the first day's 500
    EXPECT_EQ(reset["GrowQuestDay"], 1);
}

TEST_P(DailyResetTest, BackupsKeepOneCopyADayForAWeek) {
    // Filled by the handler through a reference, with one entry for each run of "TestBackups". The
    // handler must not be called once this test has returned.
    json copies = json::array();
    mServer->RegisterCloudFunction("TestBackups", [&copies](server::CloudContext& ctx, const json&) {
        server::UserDataBackups backups(ctx.Db());
        int64_t today = server::BackendDay(ctx.NowSeconds());
        auto copy = backups.Find(ctx.Player().AccountId(), today);
        copies.push_back({{"count", backups.Count(ctx.Player().AccountId())},
                          {"today", copy ? json::parse(*copy) : json(nullptr)}});
        return server::CloudResult::Nothing();
    });
    EXPECT_EQ(Run("BackupDatas"), json::object());
    // Changes the player's data between two backups of one day. The copy then shows TutorialNum
    // "1", which tells the second backup from the first, while the count stays at 1.
    Run("UpdateTutorial");
    Run("BackupDatas");   // the same day: the copy is replaced
    Run("TestBackups");
    EXPECT_EQ(copies[0]["count"], 1);
    // A copy holds the values as the stored text, hence "1" in quotes and the deck compared
    // through dump().
    EXPECT_EQ(copies[0]["today"]["TutorialNum"], "1");
    EXPECT_EQ(copies[0]["today"]["Deck"], UserData("Deck").dump());

    // With the first day this makes nine days with a backup, of which only the last kDaysKept may
    // remain.
    for (int d = 0; d < 8; ++d) {
        NextDay();
        Run("BackupDatas");
    }
    Run("TestBackups");
    EXPECT_EQ(copies[1]["count"], server::UserDataBackups::kDaysKept);
}
