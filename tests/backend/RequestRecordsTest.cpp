// Request records travel as the exact JSON bodies the cloud functions read.
#include <gtest/gtest.h>

#include "backend/RequestBattles.h"
#include "backend/RequestCards.h"
#include "backend/RequestChests.h"
#include "backend/RequestQuests.h"
#include "backend/RequestStore.h"
#include "engine/DateTime.h"

namespace {

// Turns a record into compact JSON text through its own conversion. The tests compare the text and
// not parsed values, so a renamed, reordered or added member fails.
template <typename T>
std::string Body(const T& record) {
    return engine::Json(record).dump();
}

TEST(RequestRecordsTest, BodiesCarryTheWireNamesInOrderWithEnumerationsAsNumbers) {
    // One request: the text it produced, the function name its type declares, and the text the
    // server should get.
    struct Case {
        std::string body;
        std::string_view function;
        const char* expected;
    };
    // The rows cover the forms a member can take. An absent optional is sent as null and not left
    // out, a map's integer keys become strings ({0, {1, 2}} gives "0":[1,2]), an enumeration goes
    // as its number (Draw as 2), and a request without members is an empty object. Names keep
    // their exact case: storeId for the ads chest, but storeID for the bell item.
    const Case cases[] = {
        {Body(RequestEndDailyDungeonBattle(4, false)), RequestEndDailyDungeonBattle::ServerPath,
         R"({"dailyDungeonId":4,"clear":false,"battleLog":null})"},
        {Body(RequestBattleStartStage(1, std::nullopt)), RequestBattleStartStage::ServerPath,
         R"({"stageId":1,"itemList":null})"},
        {Body(RequestBattleStartReverse(3, std::vector<int>{7, 8})), RequestBattleStartReverse::ServerPath,
         R"({"reverseId":3,"itemList":[7,8]})"},
        {Body(RequestUpdateDeck({{0, {1, 2}}, {1, {3, 0}}})), RequestUpdateDeck::ServerPath,
         R"({"deckList":{"0":[1,2],"1":[3,0]}})"},
        {Body(RequestEndPVPBattle(PVPResultType::Draw, "P1", "Nick", "Shaman_S2", 1200)),
         RequestEndPVPBattle::ServerPath,
         R"({"type":2,"playerID":"P1","nickname":"Nick","skinname":"Shaman_S2","point":1200,"battleLog":null})"},
        {Body(RequestAdsChest(9, AdsType::Gold)), RequestAdsChest::ServerPath, R"({"storeId":9,"type":2})"},
        {Body(RequestUpdatePurchaseProductData("gem_1", PurchaseType::Package, "GPA.1", "ab12")),
         RequestUpdatePurchaseProductData::ServerPath,
         R"({"id":"gem_1","type":2,"transactionId":"GPA.1","receipt":"ab12"})"},
        {Body(RequestGetRewardDouble(10, 2, 1, {{101, 3}})), RequestGetRewardDouble::ServerPath,
         R"({"getGold":10,"getFreeCash":2,"getHeart":1,"getCards":{"101":3}})"},
        {Body(RequestBuyBellItem(5)), RequestBuyBellItem::ServerPath, R"({"storeID":5})"},
        {Body(RequestGetAchievementItem(12)), RequestGetAchievementItem::ServerPath, R"({"clearID":12})"},
        {Body(RequestShamanUpgradeWithBead(ShamanUpgradeType::Tanker)), RequestShamanUpgradeWithBead::ServerPath,
         R"({"type":2})"},
        {Body(RequestInitUser()), RequestInitUser::ServerPath, "{}"},
        {Body(RequestFreeGift()), RequestFreeGift::ServerPath, "{}"},
    };
    // Matched to the cases by position, so a row added above needs its name in the same place
    // here; the loop runs over the length of cases. The names can differ from the type's, as with
    // RequestInitUser and InitializedUser.
    const char* functions[] = {"EndDailyDungeonBattle", "StartStageBattle", "StartReverseBattle", "UpdateDeck",
                               "EndPVPBattle", "OpenAdsChest", "UpdatePurchaseProductData", "GetRewardDouble",
                               "BuyBellItem", "GetAchievementItem", "ShamanUpgradeWithBead", "InitializedUser",
                               "OpenCreateGiftChest"};
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(cases[i].body, cases[i].expected);
        EXPECT_EQ(cases[i].function, functions[i]);
    }
}

TEST(RequestRecordsTest, TheDailyUpdateSendsItsDateWithTheLocalOffset) {
    // A fixed offset of nine hours makes the expected text the same on a machine in any time zone.
    engine::DateTime::SetLocalOffsetForTests(engine::TimeSpan(9, 0, 0));
    engine::DateTime local = engine::DateTime(2026, 3, 1, 10, 30, 0, engine::DateTimeKind::Local);
    // Built without a kind; the request treats such a date as local time.
    engine::DateTime unspecified = engine::DateTime(2026, 3, 1, 10, 30, 0);
    // 01:30 UTC is 10:30 at +09:00, so all three dates name one moment and must give one text.
    engine::DateTime utc = engine::DateTime(2026, 3, 1, 1, 30, 0, engine::DateTimeKind::Utc);
    for (auto date : {local, unspecified, utc})
        EXPECT_EQ(Body(RequestUpdateInit(date)), R"({"date":"2026-03-01T10:30:00.0000000+09:00"})");
    // The offset is process-wide; without this, later tests would run nine hours ahead.
    engine::DateTime::SetLocalOffsetForTests(std::nullopt);
}

}  // namespace
