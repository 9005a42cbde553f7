// One package of the store table on show: name, sale badge, its rewards as a line of icons with
// counts (gems, gold, hearts, a chest, a card, a skin, the triple speed) and its purchase
// button. PackageSlot is the slot of the store's package lists, with the purchase limit and the
// countdown to the end of sale; HiddenStorePackageSlot its twin in the hidden-offer popups.
//
//   slot->Setup(row);   // every fill starts again from the first reward position
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "data/StoreRows.h"
#include "engine/DateTime.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Text.h"
#include "store/PurchaseButton.h"
#include "store/RewardPositions.h"

// What both slots share: the reward positions and their fill.
class PackageRewardSlot : public engine::Component {
public:
    static constexpr int MOST_POSITIONS = 6;

    void Awake() override;
    void OnOffCardSlot(bool isOn) { mPositions.OnOffCardSlot(isOn); }
    // The rewards shown, one name per position in order ("Gem", "Gold", "Heart", "Chest", "Card",
    // "Skin", "X3"), for tests and traces.
    const std::vector<std::string>& ShownRewards() const { return mShown; }

    RewardPositions mPositions;
    std::vector<engine::Ref<engine::RectTransform>> mRect_OtherImage;
    engine::Ref<engine::Text> mText_Name;
    engine::Ref<engine::Text> mText_SalePercent;
    engine::Ref<PurchaseButton> mPurchaseButton;
    float mOtherIconHeight = 12.6f;

protected:
    // Purchase button, sale badge, name and rewards; the store list's slot also sizes its icons
    // and writes "X", the hidden offers' "x" for currencies and chests.
    void Fill(const StoreProto& row, bool storeLayout);

private:
    void Icon(const std::string& kind, const std::string& sprite, const std::string& count, engine::Vector2 position,
              std::optional<engine::Vector2> size);
    void BundleIcon(const std::string& kind, const std::string& bundle, const std::string& asset,
                    const std::string& count, engine::Vector2 position, std::optional<engine::Vector2> size,
                    std::optional<ChestType> effect);

    std::vector<std::string> mShown;
    std::vector<engine::Coroutine> mLoads;
    std::string mOwner;
};

class PackageSlot : public PackageRewardSlot {
public:
    void Awake() override;
    void Update() override;
    void Setup(const StoreProto& row);

    int DesignType() const { return mDesignType; }
    void SetDesignType(int type) { mDesignType = type; }
    const std::string& ProductName() const { return mProductName; }

    engine::Ref<engine::Text> mText_Limit;
    engine::Ref<engine::Text> mText_RemainTime;

private:
    int mDesignType = 0;
    std::string mProductName;
    std::optional<engine::DateTime> mRemainTime;
};

class HiddenStorePackageSlot : public PackageRewardSlot {
public:
    void Setup(const StoreProto& row) { Fill(row, false); }
};
