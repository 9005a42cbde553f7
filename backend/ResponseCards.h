// Answers to card, shaman and skin calls.
#pragma once
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "backend/AchievementData.h"
#include "backend/CardData.h"
#include "backend/PlayerRecords.h"
#include "backend/ResponseBase.h"

class ResponseUpgrade : public ResponseErrorController {
public:
    // Also merged into the model by Apply under Card.ID, so the same values serve the screen and
    // the stored cards.
    CardData Card;  // the upgraded card, for the caller to show
    int Gold = 0;
    ::QuestData QuestData;
    std::optional<std::map<int, ::ShamanPassData>> ShamanPassData;
    bool IsLevelUp = false;
    // Plain ints: experience and level are overwritten by each upgrade answer, where a battle
    // ending may omit them. An experience of 0 is stored like any other value.
    int Exp = 0;
    int Level = 0;
    // When absent the achievements already in the model stay as they are.
    std::optional<std::map<int, ::AchievementData>> AchievementData;
    std::optional<std::map<int, ::AchievementData>> GrowQuestData;
    // Starts the merge of the upgraded card without returning it: the caller shows Card.
    engine::Coroutine Apply() override;
};
BRACKMOOR_RESPONSE_JSON(ResponseUpgrade, (Card, "Card"), (Gold, "Gold"), (QuestData, "DailyQuest"),
                        (ShamanPassData, "ShamanPass"), (IsLevelUp, "IsLevelUp"), (Exp, "Exp"), (Level, "Level"),
                        (AchievementData, "Achievement"), (GrowQuestData, "GrowQuest"))

// Card id -> pieces, in the order the answer lists them (an object of decimal id keys).
struct OrderedCardCounts {
    // A vector keeps arrival order, which a std::map would lose by sorting on the id. For an
    // answer listing 12 and then 5, the entries are (12, ...) and (5, ...).
    std::vector<std::pair<int, int>> Entries;

    template <typename J>
    friend void to_json(J& json, const OrderedCardCounts& counts) {
        // Set first so that an empty list is written as {} and not as null.
        json = J::object();
        // Ids become decimal text because JSON object keys are strings. If an id occurs twice, the
        // later entry overwrites the earlier one.
        for (const auto& [id, pieces] : counts.Entries) json[std::to_string(id)] = pieces;
    }
    template <typename J>
    friend void from_json(const J& json, OrderedCardCounts& counts) {
        // Converting first means a malformed answer throws before counts is changed. It also gives
        // the values by id for the loop below.
        const auto checked = json.template get<std::map<int, int>>();   // the map's checks of keys and values
        counts.Entries.clear();
        // Walks the JSON object itself, since checked is sorted by id. {"12": 3, "5": 1} yields
        // (12, 3) and then (5, 1), provided J keeps its keys in insertion order.
        for (auto it = json.begin(); it != json.end(); ++it) {
            int id = 0;
            engine::detail::ParseMapKey(it.key(), id);
            // The count comes from the converted map, so it has passed the same checks. at()
            // throws if the parsed id is not there, instead of inventing a 0.
            counts.Entries.emplace_back(id, checked.at(id));
        }
    }
};

class ResponseDoSynthesis : public ResponseErrorController {
public:
    std::optional<int> Gold;   // the total, applied whenever present
    OrderedCardCounts GetCards;   // the merge's cards, in the order they are revealed
    std::map<int, CardData> Cards;
    // No leading :: is needed, because this member's name does not hide the type.
    QuestData Quest;
    std::optional<std::map<int, ::ShamanPassData>> ShamanPassData;
    int NewGetCardCount = 0;
    std::optional<std::map<int, ::AchievementData>> GrowQuestData;
    engine::Coroutine Apply() override;
};
// Two keys differ from the battle answers: GetCards is read from "GetCard" and Cards from
// "ResultCards".
BRACKMOOR_RESPONSE_JSON(ResponseDoSynthesis, (Gold, "Gold"), (GetCards, "GetCard"), (Cards, "ResultCards"),
                        (Quest, "DailyQuest"), (ShamanPassData, "ShamanPass"), (NewGetCardCount, "NewGetCardCount"),
                        (GrowQuestData, "GrowQuest"))

class ResponseNewGetCardReward : public ResponseErrorController {
public:
    // Both are stored as they are, so the answer must carry the gem total and the new-card count
    // after the reward.
    int FreeCash = 0, NewGetCardCount = 0;
    engine::Coroutine Apply() override;
};
BRACKMOOR_RESPONSE_JSON(ResponseNewGetCardReward, (FreeCash, "FreeCash"), (NewGetCardCount, "NewGetCardCount"))

class ResponseShamanUpgradeWithBead : public ResponseErrorController {
public:
    ::ShamanUpgradeData ShamanUpgradeData;
    int UpgradeBead = 0;
    // Required, and replaces the model's map whole; the optional map below leaves the model alone
    // when absent.
    std::map<int, ::AchievementData> AchievementData;
    std::optional<std::map<int, ::AchievementData>> GrowQuestData;
    engine::Coroutine Apply() override;
};
BRACKMOOR_RESPONSE_JSON(ResponseShamanUpgradeWithBead, (ShamanUpgradeData, "ShamanUpgradeData"),
                        (UpgradeBead, "UpgradeBead"), (AchievementData, "Achievement"), (GrowQuestData, "GrowQuest"))

class ResponseShamanUpgradeWithAds : public ResponseErrorController {
public:
    // Replaces all the stored ad times, not just the entry for this ad, so the answer has to list
    // them all.
    std::map<std::string, engine::DateTime> AdsTime;
    ::ShamanUpgradeData ShamanUpgradeData;
    engine::Coroutine Apply() override;
};
BRACKMOOR_RESPONSE_JSON(ResponseShamanUpgradeWithAds, (AdsTime, "AdsTime"), (ShamanUpgradeData, "ShamanUpgradeData"))

class ResponseBuyUpgradeBead : public ResponseErrorController {
public:
    // The bead total and both gem totals after the purchase. All three are overwritten together.
    int UpgradeBead = 0, FreeCash = 0, PayCash = 0;
    engine::Coroutine Apply() override;
};
BRACKMOOR_RESPONSE_JSON(ResponseBuyUpgradeBead, (UpgradeBead, "UpgradeBead"), (FreeCash, "FreeCash"), (PayCash, "PayCash"))

class ResponseGetFreeBeadWithAds : public ResponseErrorController {
public:
    std::map<std::string, engine::DateTime> AdsTime;
    int UpgradeBead = 0;
    engine::Coroutine Apply() override;
};
BRACKMOOR_RESPONSE_JSON(ResponseGetFreeBeadWithAds, (AdsTime, "AdsTime"), (UpgradeBead, "UpgradeBead"))

class ResponseApplySkin : public ResponseErrorController {
public:
    // A map of maps with a flag at the bottom. Apply swaps it in whole, so it must be the full set
    // and not just the skin that changed.
    std::map<int, std::map<int, bool>> SkinData;
    engine::Coroutine Apply() override;
};
BRACKMOOR_RESPONSE_JSON(ResponseApplySkin, (SkinData, "SkinData"))

class ResponseBuySkinColor : public ResponseErrorController {
public:
    std::map<int, std::map<int, bool>> SkinData;
    // Buying a colour changes the wallet too, so both gem totals come along; applying a skin sends
    // none.
    int FreeCash = 0, PayCash = 0;
    engine::Coroutine Apply() override;
};
BRACKMOOR_RESPONSE_JSON(ResponseBuySkinColor, (SkinData, "SkinData"), (FreeCash, "FreeCash"), (PayCash, "PayCash"))
