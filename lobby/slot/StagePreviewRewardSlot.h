// One reward shown before it is earned: a start popup's first-clear reward, gold range,
// experience and drop chances, the auto-clear popup's drops, and the coupon, growth-quest and
// special daily rewards. A card reward shows the card slot; every other kind shows an icon with
// a count text, sized and placed by the form it is set up with.
//
//   slot->Setup(RewardItemType::Chest, 2, nullptr, chestId);                // "X 2"
//   slot->Setup(RewardItemType::Gold, 2.5f, nullptr, 0);                     // "2.5%"
//   slot->SetupGold(100, 200);                                               // "100 ~ 200"
//
// Controls by name: "OtherInfo" (with "Image_Icon", "Text_Count") and "CardSlot".
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/CardData.h"
#include "cards/slot/CardSlot.h"
#include "data/QuestRows.h"
#include "data/StoreRows.h"
#include "lobby/slot/RewardIcon.h"

class StagePreviewRewardSlot : public engine::Component {
public:
    void Awake() override;

    // The count form: the icon back at (0, 0) first, then "X {count}".
    void Setup(RewardItemType type, int itemCount, std::shared_ptr<const CardData> card, int chestId);
    // The chance form: "{percent}%"; the icon keeps its place.
    void Setup(RewardItemType type, float percent, std::shared_ptr<const CardData> card, int chestId);
    // The special daily reward: its kind and count, the count doubled when `isDouble`.
    void Setup(const SpecialDailyRewardProto& proto, bool isDouble);
    void SetupCoupon(RewardItemType type, int itemCount, std::shared_ptr<const CardData> card, int chestId);
    void SetupGold(int minGold, int maxGold);
    void SetupExp(int exp);
    // The chance form of a reward-group row: its Easy chance (shown for every difficulty), a card
    // built with that chance for a card.
    void SetupDrop(const RewardGroupProto& drop);
    // The card slot on and the icon group off, or the reverse.
    void OnOffCardSlot(bool isOn);

    RewardIcon::OtherInfo mOtherInfo;
    engine::Ref<CardSlot> mCardSlot;

private:
    void ShowIcon(const std::string& sprite, engine::Vector2 size, std::optional<engine::Vector2> position,
                  const std::string& text);
    void ShowChest(int chestId, engine::Vector2 size, std::optional<engine::Vector2> position, const std::string& text);
    void ShowSkin(int skinId, const std::string& text);
    void ShowCard(std::shared_ptr<const CardData> card);
    // The kinds the count and chance forms share; the skin only in the count form.
    void ShowCountOrChance(RewardItemType type, const std::string& text, std::shared_ptr<const CardData> card, int chestId,
                           bool withSkin);
    void Load(engine::Coroutine load);

    engine::Coroutine mIconLoad;
};

// Shows the drops of a reward group in the slots from `first` on, each set up by SetupDrop, and
// hides none of the others; drops beyond the last slot are left out, logged.
void ShowRewardGroup(const std::vector<engine::Ref<StagePreviewRewardSlot>>& slots, std::size_t first, int groupId);
