// Records of the battle and mode calls. Each record is the JSON body of one cloud function, named by its
// ServerPath; the network layer adds "sessionTicket".
#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "backend/RequestEnums.h"
#include "backend/RequestRecord.h"
#include "engine/Json.h"

// Opens a stage battle on the server; RequestBattleEnd reports its end under the same "stageId"
// key.
struct RequestBattleStartStage {
    static constexpr std::string_view ServerPath = "StartStageBattle";
    int StageId = 0;
    // An optional list keeps "no list given" distinct from a list that is present but empty.
    std::optional<std::vector<int>> ItemList;

    // Declaring the other constructor removes the implicit default one, so it is restored here; a
    // record made this way has StageId 0 and no ItemList.
    RequestBattleStartStage() = default;
    RequestBattleStartStage(int stageId, std::optional<std::vector<int>> itemList)
        : StageId(stageId), ItemList(std::move(itemList)) {}
};
// Pairs each member with its key in the body. The quoted names are the contract with the server,
// so a member can be renamed freely in C++ while its key must stay as it is.
BRACKMOOR_JSON(RequestBattleStartStage, (StageId, "stageId"), (ItemList, "itemList"))

struct RequestBattleEnd {
    static constexpr std::string_view ServerPath = "EndBattle";
    int StageId = 0;
    bool Clear = false;
    int StarCount = 0;
    // No constructor takes the log, so it stays unset until the caller assigns it after building
    // the record. The other battle-end records here work the same way.
    std::optional<engine::Json> BattleLog;   // BattleInputLog's text

    RequestBattleEnd() = default;
    // Mind the argument order, because bool and int convert silently: (12, 3, true) compiles and
    // gives Clear = true and StarCount = 1.
    RequestBattleEnd(int stageId, bool clear, int starCount) : StageId(stageId), Clear(clear), StarCount(starCount) {}
};
BRACKMOOR_JSON(RequestBattleEnd, (StageId, "stageId"), (Clear, "clear"), (StarCount, "starCount"),
               (BattleLog, "battleLog"))

struct RequestBattleStartReverse {
    static constexpr std::string_view ServerPath = "StartReverseBattle";
    int ReverseID = 0;
    std::optional<std::vector<int>> ItemList;

    RequestBattleStartReverse() = default;
    RequestBattleStartReverse(int reverseId, std::optional<std::vector<int>> itemList)
        : ReverseID(reverseId), ItemList(std::move(itemList)) {}
};
// The key is "reverseId" although the member is ReverseID; RequestReverseBattleEnd spells its
// member ReverseId and uses the same key, so both calls name the battle alike.
BRACKMOOR_JSON(RequestBattleStartReverse, (ReverseID, "reverseId"), (ItemList, "itemList"))

struct RequestReverseBattleEnd {
    // Carries the same result fields as RequestBattleEnd, but goes to its own function and
    // identifies the battle by "reverseId" in place of "stageId".
    static constexpr std::string_view ServerPath = "EndReverseBattle";
    int ReverseId = 0;
    bool Clear = false;
    int StarCount = 0;
    std::optional<engine::Json> BattleLog;

    RequestReverseBattleEnd() = default;
    RequestReverseBattleEnd(int reverseId, bool clear, int starCount)
        : ReverseId(reverseId), Clear(clear), StarCount(starCount) {}
};
BRACKMOOR_JSON(RequestReverseBattleEnd, (ReverseId, "reverseId"), (Clear, "clear"), (StarCount, "starCount"),
               (BattleLog, "battleLog"))

struct RequestBattleStartDailyDungeon {
    static constexpr std::string_view ServerPath = "StartDailyDungeonBattle";
    int DailyDungeonID = 0;

    RequestBattleStartDailyDungeon() = default;
    // The keyword explicit stops a bare int from turning into this request where a record is
    // expected; the other one-argument constructors in these records do the same.
    explicit RequestBattleStartDailyDungeon(int dailyDungeonId) : DailyDungeonID(dailyDungeonId) {}
};
BRACKMOOR_JSON(RequestBattleStartDailyDungeon, (DailyDungeonID, "dailyDungeonId"))

struct RequestEndDailyDungeonBattle {
    // Reports just cleared or not: unlike the stage and reverse end records, it has no star count.
    static constexpr std::string_view ServerPath = "EndDailyDungeonBattle";
    int DailyDungeonID = 0;
    bool Clear = false;
    std::optional<engine::Json> BattleLog;

    RequestEndDailyDungeonBattle() = default;
    RequestEndDailyDungeonBattle(int dailyDungeonId, bool clear) : DailyDungeonID(dailyDungeonId), Clear(clear) {}
};
BRACKMOOR_JSON(RequestEndDailyDungeonBattle, (DailyDungeonID, "dailyDungeonId"), (Clear, "clear"),
               (BattleLog, "battleLog"))

struct RequestBattleStartInfiniteWave {
    // There is nothing to fill in, so the record's type alone selects the cloud function.
    static constexpr std::string_view ServerPath = "StartInfiniteWaveBattle";
};
BRACKMOOR_REQUEST_WITHOUT_FIELDS(RequestBattleStartInfiniteWave)

struct RequestInfiniteWaveBattleEnd {
    static constexpr std::string_view ServerPath = "EndInfiniteWaveBattle";
    // Starts at 0, and this record has no clear flag: the wave number is the whole result, apart
    // from the optional log.
    int Wave = 0;
    std::optional<engine::Json> BattleLog;

    RequestInfiniteWaveBattleEnd() = default;
    explicit RequestInfiniteWaveBattleEnd(int wave) : Wave(wave) {}
};
BRACKMOOR_JSON(RequestInfiniteWaveBattleEnd, (Wave, "wave"), (BattleLog, "battleLog"))

struct RequestStartPVPBattle {
    static constexpr std::string_view ServerPath = "StartPVPBattle";
};
BRACKMOOR_REQUEST_WITHOUT_FIELDS(RequestStartPVPBattle)

struct RequestGetEnemyUserData {
    static constexpr std::string_view ServerPath = "GetEnemyUserData";
    std::string ID;

    RequestGetEnemyUserData() = default;
    explicit RequestGetEnemyUserData(std::string id) : ID(std::move(id)) {}
};
// This key is "Id" with a capital I, unlike the lower-case first letters of the other keys here,
// and JSON keys are case-sensitive.
BRACKMOOR_JSON(RequestGetEnemyUserData, (ID, "Id"))

struct RequestEndPVPBattle {
    static constexpr std::string_view ServerPath = "EndPVPBattle";
    // A default-made record already says Win, so code that fills the fields one by one has to set
    // the type itself.
    PVPResultType Type = PVPResultType::Win;
    std::string EnemyID;
    std::string EnemyNickname;
    std::string SkinName;
    int EnemyPoint = 0;
    std::optional<engine::Json> BattleLog;

    RequestEndPVPBattle() = default;
    // Three strings in a row are easy to swap without a compile error; the order is id, nickname,
    // skin name. They are taken by value and moved in, so a temporary is not copied.
    RequestEndPVPBattle(PVPResultType type, std::string enemyId, std::string enemyNickname, std::string skinName,
                        int enemyPoint)
        : Type(type),
          EnemyID(std::move(enemyId)),
          EnemyNickname(std::move(enemyNickname)),
          SkinName(std::move(skinName)),
          EnemyPoint(enemyPoint) {}
};
// Several keys differ from their members: EnemyID travels as "playerID", EnemyNickname as
// "nickname" and EnemyPoint as "point", with no hint in the key that they concern the enemy.
BRACKMOOR_JSON(RequestEndPVPBattle, (Type, "type"), (EnemyID, "playerID"), (EnemyNickname, "nickname"),
               (SkinName, "skinname"), (EnemyPoint, "point"), (BattleLog, "battleLog"))

struct RequestContinueGameWithGem {
    static constexpr std::string_view ServerPath = "ContinueGameWithGem";
};
BRACKMOOR_REQUEST_WITHOUT_FIELDS(RequestContinueGameWithGem)

struct RequestGetRewardDouble {
    static constexpr std::string_view ServerPath = "GetRewardDouble";
    int GetGold = 0;
    int GetFreeCash = 0;
    int GetHeart = 0;
    // As a map it holds one number per key, so amounts for a repeated key must be summed before
    // they are stored here.
    std::map<int, int> GetCards;

    RequestGetRewardDouble() = default;
    // The three leading ints are gold, free cash and heart in that order; the compiler cannot
    // catch a swap.
    RequestGetRewardDouble(int getGold, int getFreeCash, int getHeart, std::map<int, int> getCards)
        : GetGold(getGold), GetFreeCash(getFreeCash), GetHeart(getHeart), GetCards(std::move(getCards)) {}
};
BRACKMOOR_JSON(RequestGetRewardDouble, (GetGold, "getGold"), (GetFreeCash, "getFreeCash"), (GetHeart, "getHeart"),
               (GetCards, "getCards"))

struct RequestStageAutoClear {
    static constexpr std::string_view ServerPath = "StageAutoClear";
    int StageID = 0;
    int AutoClearCount = 0;

    RequestStageAutoClear() = default;
    RequestStageAutoClear(int stageId, int autoClearCount) : StageID(stageId), AutoClearCount(autoClearCount) {}
};
// AutoClearCount is sent as plain "count", the key RequestReverseAutoClear uses too; the two
// bodies differ in their id key.
BRACKMOOR_JSON(RequestStageAutoClear, (StageID, "stageId"), (AutoClearCount, "count"))

struct RequestReverseAutoClear {
    static constexpr std::string_view ServerPath = "ReverseAutoClear";
    int ReverseID = 0;
    int AutoClearCount = 0;

    RequestReverseAutoClear() = default;
    RequestReverseAutoClear(int reverseId, int autoClearCount) : ReverseID(reverseId), AutoClearCount(autoClearCount) {}
};
BRACKMOOR_JSON(RequestReverseAutoClear, (ReverseID, "reverseId"), (AutoClearCount, "count"))

struct RequestGetStageItemsWithAds {
    static constexpr std::string_view ServerPath = "GetStageItemsWithAds";
    bool IsStage = false;

    RequestGetStageItemsWithAds() = default;
    // Even with explicit, a direct call converts its argument to bool: passing 5 gives IsStage =
    // true, so an item or stage number given by mistake would compile.
    explicit RequestGetStageItemsWithAds(bool isStage) : IsStage(isStage) {}
};
BRACKMOOR_JSON(RequestGetStageItemsWithAds, (IsStage, "isStage"))

struct RequestBuyStageItems {
    static constexpr std::string_view ServerPath = "BuyStageItems";
    int ItemID = 0;
    int Count = 0;

    RequestBuyStageItems() = default;
    // Item first, then amount: (3, 10) is sent as itemId 3 and count 10. A default-made record has
    // 0 for both.
    RequestBuyStageItems(int itemId, int count) : ItemID(itemId), Count(count) {}
};
BRACKMOOR_JSON(RequestBuyStageItems, (ItemID, "itemId"), (Count, "count"))

struct RequestUpdateTrialSpeed {
    static constexpr std::string_view ServerPath = "UpdateTrialSpeed";
};
BRACKMOOR_REQUEST_WITHOUT_FIELDS(RequestUpdateTrialSpeed)
