/*
 * Shows one reward on a slot that may be reused for another. The public Setup forms turn their
 * input into a text, a size and perhaps a position, then pass through ShowIcon, ShowChest,
 * ShowSkin or ShowCard. Each of these first cancels the picture still loading for the previous
 * reward and chooses between card slot and icon group, so a late picture cannot land on the new
 * reward. Awake must have run first, because everything is written through the references it
 * finds. ShowRewardGroup fills a row of such slots from the reward table.
 */
#include "lobby/slot/StagePreviewRewardSlot.h"

#include "data/DataManager.h"
#include "engine/Format.h"
#include "engine/Log.h"
#include "framework/ControlLookup.h"
#include "framework/ResourceManager.h"

using engine::Vector2;

void StagePreviewRewardSlot::Awake() {
    mOtherInfo = RewardIcon::Find(gameObject());
    mCardSlot = FindControl<CardSlot>(gameObject(), "CardSlot");
}

void StagePreviewRewardSlot::OnOffCardSlot(bool isOn) {
    if (auto* card = mCardSlot.Get()) card->gameObject().SetActive(isOn);
    if (auto* other = mOtherInfo.Object.Get()) other->SetActive(!isOn);
}

// Keeps a single icon load per slot. Passing an empty coroutine only cancels the current one.
void StagePreviewRewardSlot::Load(engine::Coroutine load) {
    if (!mIconLoad.IsDone()) StopCoroutine(mIconLoad);   // the picture of the reward before is not shown
    mIconLoad = std::move(load);
}

void StagePreviewRewardSlot::ShowIcon(const std::string& sprite, Vector2 size, std::optional<Vector2> position,
                                      const std::string& text) {
    Load({});
    OnOffCardSlot(false);
    RewardIcon::Place(mOtherInfo, size, position);
    RewardIcon::SetSprite(mOtherInfo, sprite);
    RewardIcon::SetText(mOtherInfo, text);
}

void StagePreviewRewardSlot::ShowChest(int chestId, Vector2 size, std::optional<Vector2> position, const std::string& text) {
    ShowIcon({}, size, position, text);
    // This has to follow ShowIcon, which cancels whatever load is held: started earlier, the new
    // chest picture would be stopped at once.
    Load(RewardIcon::LoadChest(this, mOtherInfo, chestId));
}

void StagePreviewRewardSlot::ShowSkin(int skinId, const std::string& text) {
    ShowIcon({}, {92, 136}, Vector2{0, -30}, text);
    Load(RewardIcon::LoadSkin(this, mOtherInfo, skinId));
}

void StagePreviewRewardSlot::ShowCard(std::shared_ptr<const CardData> card) {
    // Needed although the icon group gets hidden, since a pending load would otherwise still
    // change the icon behind the card.
    Load({});
    OnOffCardSlot(true);
    if (auto* slot = mCardSlot.Get()) slot->SetupData(CardSlotType::StagePreviewReward, std::move(card), true);
}

void StagePreviewRewardSlot::ShowCountOrChance(RewardItemType type, const std::string& text,
                                               std::shared_ptr<const CardData> card, int chestId, bool withSkin) {
    switch (type) {
        case RewardItemType::Gem:
        case RewardItemType::Gold:
        // The bare {} is an empty optional, not the point (0, 0), so the icon keeps its place.
        case RewardItemType::Heart: ShowIcon(RewardIcon::CurrencySprite(type), {50, 50}, {}, text); break;
        case RewardItemType::Card: ShowCard(std::move(card)); break;
        case RewardItemType::Chest: ShowChest(chestId, {60, 60}, {}, text); break;
        case RewardItemType::Skin:
            // For a skin the chestId argument carries the skin's id. In the chance form nothing is
            // called here and the slot keeps what it showed.
            if (withSkin) ShowSkin(chestId, text);
            break;
        default: break;
    }
}

void StagePreviewRewardSlot::Setup(RewardItemType type, int itemCount, std::shared_ptr<const CardData> card, int chestId) {
    // The shared path passes no position for currencies and chests, so an icon left at (0, -30) by
    // an earlier skin would stay there without this.
    RewardIcon::MoveTo(mOtherInfo, {0, 0});
    ShowCountOrChance(type, engine::Format("X {0}", {itemCount}), std::move(card), chestId, true);
}

void StagePreviewRewardSlot::Setup(RewardItemType type, float percent, std::shared_ptr<const CardData> card, int chestId) {
    ShowCountOrChance(type, engine::Format("{0}%", {percent}), std::move(card), chestId, false);
}

void StagePreviewRewardSlot::SetupDrop(const RewardGroupProto& drop) {
    // The float type selects the chance overload; an int would select the count form and print "X
    // 5" instead of "5%".
    const float percent = drop.Easy_RewardItemPercent;
    Setup(drop.RewardItemType, percent,
          drop.RewardItemType == RewardItemType::Card ? std::make_shared<CardData>(drop.RewardItemID, percent) : nullptr,
          drop.RewardItemID);
}

// Walks the whole table and takes the matching rows in its order. With 5 slots and first = 2,
// three drops fill slots 2, 3 and 4, and a fourth is logged and ends the walk.
void ShowRewardGroup(const std::vector<engine::Ref<StagePreviewRewardSlot>>& slots, std::size_t first, int groupId) {
    std::size_t i = first;
    for (const auto& [id, drop] : DataManager::RewardGroups()) {
        if (drop.GroupID != groupId) continue;
        // An empty reference inside the list counts as having run out of slots, just like an index
        // past its end.
        auto* slot = i < slots.size() ? slots[i].Get() : nullptr;
        if (!slot) {
            engine::Log::Warning("Reward group " + std::to_string(groupId) + " has more drops than its popup has slots");
            return;
        }
        // Advanced only for rows of this group, so the slots fill without gaps.
        ++i;
        slot->gameObject().SetActive(true);
        slot->SetupDrop(drop);
    }
}

void StagePreviewRewardSlot::SetupCoupon(RewardItemType type, int itemCount, std::shared_ptr<const CardData> card, int chestId) {
    RewardIcon::MoveTo(mOtherInfo, {0, 0});
    const std::string text = engine::Format("X {0}", {itemCount});
    switch (type) {
        case RewardItemType::Gem:
        case RewardItemType::Gold: ShowIcon(RewardIcon::CurrencySprite(type), {70, 70}, Vector2{0, 10}, text); break;
        case RewardItemType::Heart: ShowIcon(RewardIcon::CurrencySprite(type), {50, 50}, Vector2{0, 0}, text); break;
        case RewardItemType::Card: ShowCard(std::move(card)); break;
        case RewardItemType::Chest: ShowChest(chestId, {100, 100}, Vector2{0, 10}, text); break;
        case RewardItemType::Skin: ShowSkin(chestId, text); break;
        default: break;
    }
}

void StagePreviewRewardSlot::Setup(const SpecialDailyRewardProto& proto, bool isDouble) {
    // Shifting left by one doubles the count: 3 becomes 6 and the text reads "X 6".
    const int count = isDouble ? proto.Count << 1 : proto.Count;
    const std::string text = engine::Format("X {0}", {count});
    switch (proto.ItemType) {
        case RewardItemType::Gem:
        case RewardItemType::Gold:
            ShowIcon(RewardIcon::CurrencySprite(proto.ItemType), {100, 100}, Vector2{0, 15}, text);
            break;
        case RewardItemType::Chest: ShowChest(proto.ItemID, {125, 125}, Vector2{0, 10}, text); break;
        default: break;
    }
}

void StagePreviewRewardSlot::SetupGold(int minGold, int maxGold) {
    ShowIcon(RewardIcon::CurrencySprite(RewardItemType::Gold), {50, 50}, {}, engine::Format("{0} ~ {1}", {minGold, maxGold}));
}

void StagePreviewRewardSlot::SetupExp(int exp) {
    auto* resources = ResourceManager::Instance.Get();
    // Without a resource manager the sprite name is empty, but the amount is still written.
    ShowIcon(resources ? resources->Exp : std::string(), {50, 50}, {}, engine::Format("{0}", {exp}));
}
