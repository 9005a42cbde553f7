// Answers that open a chest: the chest's totals first, then the answer's own members, then the
// chest's cards are merged.
#pragma once
#include <map>
#include <optional>

#include "backend/AchievementData.h"
#include "backend/PlayerRecords.h"
#include "backend/ResponseBase.h"

// A forward declaration is enough, since the class is used here just as a reference parameter.
class UserManager;

// Grow-quest chests ("OpenChest"); the pattern most chest answers share.
class ResponseOpenChest : public ResponseErrorController {
public:
    // Supplies the gold and gem totals, the new-card count and the cards. The first three are
    // applied at the start of Apply, the cards at the end.
    ChestData Chest;
    // When absent the stored pass stays and no pass slide is shown.
    std::optional<std::map<int, ::ShamanPassData>> ShamanPassData;
    QuestData Quest;
    // Taken when present: an answer that leaves it out keeps the achievements shown.
    std::optional<std::map<int, ::AchievementData>> AchievementData;

    engine::Coroutine Apply() override;

protected:
    // The totals present (gold, free gems), and the new-card count.
    void ApplyChestTotals(UserManager& model) const;
    // Daily quests always, achievements and the pass when present, with their notices.
    void ApplyQuestAchievementPass(UserManager& model) const;
    // Returns the merge's coroutine, which Apply must pass on to its caller. Call it last, once
    // the other members are in the model.
    engine::Coroutine ApplyChestCards(UserManager& model) const;
};
// Shared by ResponseOpenChest and the classes derived from it, so a new common member needs one
// entry here. Without a trailing comma it can end a list or be followed by more pairs.
#define BRACKMOOR_CHEST_FIELDS \
    (Chest, "Chest"), (ShamanPassData, "ShamanPass"), (Quest, "DailyQuest"), (AchievementData, "Achievement")
BRACKMOOR_RESPONSE_JSON(ResponseOpenChest, BRACKMOOR_CHEST_FIELDS)

// "OpenStageChest", "OpenReverseChest", "OpenDailyDungeonChest".
class ResponseOpenStageChest : public ResponseOpenChest {};
// This class and the four below add nothing: they inherit Apply, so they also pass
// "ResponseOpenChest" to Model. Each is still registered for JSON by its own name.
BRACKMOOR_RESPONSE_JSON(ResponseOpenStageChest, BRACKMOOR_CHEST_FIELDS)
class ResponseOpenDailyRewardChest : public ResponseOpenChest {};
BRACKMOOR_RESPONSE_JSON(ResponseOpenDailyRewardChest, BRACKMOOR_CHEST_FIELDS)
class ResponseOpenInfiniteWaveChest : public ResponseOpenChest {};
BRACKMOOR_RESPONSE_JSON(ResponseOpenInfiniteWaveChest, BRACKMOOR_CHEST_FIELDS)
class ResponseOpenPackageChest : public ResponseOpenChest {};
BRACKMOOR_RESPONSE_JSON(ResponseOpenPackageChest, BRACKMOOR_CHEST_FIELDS)
class ResponseOpenSuccessiveFailChest : public ResponseOpenChest {};
BRACKMOOR_RESPONSE_JSON(ResponseOpenSuccessiveFailChest, BRACKMOOR_CHEST_FIELDS)

class ResponseOpenDailyQuestChest : public ResponseOpenChest {
public:
    // Applied between the shared quest step and the card merge, and left alone in the model when
    // absent.
    std::optional<std::map<int, ::AchievementData>> GrowQuestData;
    engine::Coroutine Apply() override;
};
// Shows the shared list extended by one pair for the member this class adds.
BRACKMOOR_RESPONSE_JSON(ResponseOpenDailyQuestChest, BRACKMOOR_CHEST_FIELDS, (GrowQuestData, "GrowQuest"))

class ResponseOpenFirstFailChest : public ResponseOpenChest {
public:
    // Needs no extra member: the override exists to set IsFirstFail in the model after the shared
    // steps.
    engine::Coroutine Apply() override;
};
BRACKMOOR_RESPONSE_JSON(ResponseOpenFirstFailChest, BRACKMOOR_CHEST_FIELDS)

class ResponseOpenStarChest : public ResponseOpenChest {
public:
    // The total after opening, not the cost. It is not optional, so the default 0 would be stored
    // as it is.
    int TalismanCount = 0;
    engine::Coroutine Apply() override;
};
BRACKMOOR_RESPONSE_JSON(ResponseOpenStarChest, BRACKMOOR_CHEST_FIELDS, (TalismanCount, "TalismanCount"))

// "OpenShamanPassChest", and "OpenChest" from the bell shop: no pass member.
class ResponseOpenShamanPassChest : public ResponseErrorController {
public:
    // Not derived from ResponseOpenChest, whose protected steps also handle a pass, so Apply works
    // on this member directly.
    ChestData Chest;
    QuestData Quest;
    // Required, in contrast to the optional map of the ordinary chest answer. An empty one empties
    // the model's achievements.
    std::map<int, ::AchievementData> AchievementData;
    engine::Coroutine Apply() override;
};
BRACKMOOR_RESPONSE_JSON(ResponseOpenShamanPassChest, (Chest, "Chest"), (Quest, "DailyQuest"),
                        (AchievementData, "Achievement"))

// "OpenCreateGiftChest".
class ResponseFreeGift : public ResponseErrorController {
public:
    ChestData Chest;
    ::QuestData QuestData;
    // The tutorial step as a number; Apply casts it to the TutorialStep enum. It is always
    // written, so the default 0 would move the model to step 0.
    int Tutorial = 0;
    std::optional<std::map<int, ::ShamanPassData>> ShamanPassData;
    std::map<int, ::AchievementData> AchievementData;
    engine::Coroutine Apply() override;
};
BRACKMOOR_RESPONSE_JSON(ResponseFreeGift, (Chest, "Chest"), (QuestData, "DailyQuest"), (Tutorial, "Tutorial"),
                        (ShamanPassData, "ShamanPass"), (AchievementData, "Achievement"))

// "OpenAdsChest".
class ResponseAdsChest : public ResponseErrorController {
public:
    ChestData Chest;
    // The complete set of ad times by name, which replaces the model's map after the quest and
    // pass slides.
    std::map<std::string, engine::DateTime> AdsTime;
    ::QuestData QuestData;
    std::optional<std::map<int, ::ShamanPassData>> ShamanPassData;
    std::optional<std::map<int, ::AchievementData>> AchievementData;
    // When present it is stored and the grow-quest event raised, a step the charge chest leaves
    // out.
    std::optional<std::map<int, ::AchievementData>> GrowQuestData;
    engine::Coroutine Apply() override;
};
BRACKMOOR_RESPONSE_JSON(ResponseAdsChest, (Chest, "Chest"), (AdsTime, "AdsTime"), (QuestData, "DailyQuest"),
                        (ShamanPassData, "ShamanPass"), (AchievementData, "Achievement"), (GrowQuestData, "GrowQuest"))

// "OpenChargeChest".
class ResponseGetChargeChest : public ResponseErrorController {
public:
    ChestData Chest;
    // The answer's own gem total, apart from the optional one inside Chest. Both go to the same
    // wallet field and this one is written last, so it wins.
    int FreeCash = 0;
    int PayCash = 0;
    ::QuestData QuestData;
    std::optional<std::map<int, ::ShamanPassData>> ShamanPassData;
    std::map<int, ::AchievementData> AchievementData;
    // Updates the model when present but raises no event.
    std::optional<std::map<int, ::AchievementData>> GrowQuestData;
    engine::Coroutine Apply() override;
};
BRACKMOOR_RESPONSE_JSON(ResponseGetChargeChest, (Chest, "Chest"), (FreeCash, "FreeCash"), (PayCash, "PayCash"),
                        (QuestData, "DailyQuest"), (ShamanPassData, "ShamanPass"), (AchievementData, "Achievement"),
                        (GrowQuestData, "GrowQuest"))

// "OpenFreeChest".
class ResponseGetFreeChest : public ResponseErrorController {
public:
    ChestData Chest;
    // Replaced as a whole on each free chest, with no way for the answer to leave the old value
    // standing.
    DailySummonData DailySummon;
    ::QuestData QuestData;
    std::optional<std::map<int, ::ShamanPassData>> ShamanPassData;
    // Optional, unlike in the charge chest, so a free chest may leave the achievements as they
    // are.
    std::optional<std::map<int, ::AchievementData>> AchievementData;
    engine::Coroutine Apply() override;
};
BRACKMOOR_RESPONSE_JSON(ResponseGetFreeChest, (Chest, "Chest"), (DailySummon, "DailySummon"), (QuestData, "DailyQuest"),
                        (ShamanPassData, "ShamanPass"), (AchievementData, "Achievement"))
