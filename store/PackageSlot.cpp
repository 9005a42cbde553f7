/*
 * Fills a package's slot from its store row: name, sale badge, buy button and one picture per
 * reward, plus a purchase limit and countdown in the store version. Rewards take the prepared
 * positions one after another, so the order of the checks in Fill is the order on screen. Bundle
 * pictures load asynchronously, with their handles kept in mLoads. Awake must come before Fill,
 * because it finds the positions and builds the list of rects that runs parallel to them.
 */
#include "store/PackageSlot.h"

#include "data/DataManager.h"
#include "engine/Format.h"
#include "engine/Log.h"
#include "engine/Trace.h"
#include "framework/BundleImageLoading.h"
#include "framework/ControlLookup.h"
#include "framework/GameDef.h"
#include "framework/ResourceManager.h"
#include "framework/StringConstants.h"
#include "framework/StringTable.h"
#include "store/StoreCountdown.h"

void PackageRewardSlot::Awake() {
    auto& root = gameObject();
    mPositions.Find(root, MOST_POSITIONS);
    mRect_OtherImage.clear();
    for (const auto& other : mPositions.mOtherInfo) {
        auto* icon = other.Image_Icon.Get();
        // A missing icon still adds an empty entry, so that index i here stays the same position
        // as index i in mOtherInfo.
        mRect_OtherImage.emplace_back(icon ? icon->gameObject().GetComponent<engine::RectTransform>() : nullptr);
    }
    mText_Name = FindControl<engine::Text>(root, "Text_Name");
    mText_SalePercent = FindControl<engine::Text>(root, "Text_SalePercent");
    mPurchaseButton = FindControl<PurchaseButton>(root, "PurchaseButton");
}

void PackageRewardSlot::Icon(const std::string& kind, const std::string& sprite, const std::string& count,
                             engine::Vector2 position, std::optional<engine::Vector2> size) {
    // Read before NextIcon takes the position, as the count used so far is the index of the next
    // one; afterwards it would point one too far.
    const int index = mPositions.Used();
    RewardPositions::OtherInfo* other = mPositions.NextIcon(mOwner);
    // With no position left the reward is not recorded in mShown either, so that list holds only
    // what was placed.
    if (!other) return;
    mShown.push_back(kind);
    // A bundle picture replaces the sprite once loaded; until then nothing stale shows.
    if (auto* image = other->Image_Icon.Get()) {
        image->sprite = sprite;
        image->color = engine::Color::White();
    }
    if (auto* text = other->Text_Count.Get()) text->text = count;
    if (auto* rect = mRect_OtherImage[index].Get()) {
        rect->SetAnchoredPosition(position);
        if (size) rect->sizeDelta = *size;
    }
}

void PackageRewardSlot::BundleIcon(const std::string& kind, const std::string& bundle, const std::string& asset,
                                   const std::string& count, engine::Vector2 position,
                                   std::optional<engine::Vector2> size, std::optional<ChestType> effect) {
    const int index = mPositions.Used();
    Icon(kind, "", count, position, size);
    // Icon returns nothing, so the count tells whether it took a position: if it has not moved
    // past index, there is no picture to load into.
    if (index >= mPositions.Used()) return;
    auto& other = mPositions.mOtherInfo[index];
    if (effect)
        for (auto* slot : {other.GlowSlot.Get(), other.ParticleSlot.Get()})
            if (slot) slot->Setup(*effect);
    if (auto* image = other.Image_Icon.Get()) mLoads.push_back(ExtensionComponents::LoadImageAsync(this, image, bundle, asset));
}

void PackageRewardSlot::Fill(const StoreProto& row, bool storeLayout) {
    mOwner = "Store row " + std::to_string(row.ID);
    mShown.clear();
    // The handles of the previous row's loads are dropped before new ones are added, which matters
    // when a slot is filled again.
    mLoads.clear();
    if (auto* button = mPurchaseButton.Get()) button->Setup(row.ProductName);
    // Frees the positions of the previous row; without it a refilled slot would go on after the
    // old rewards and run out.
    mPositions.Reset();
    if (auto* sale = mText_SalePercent.Get()) {
        // The badge is the parent of the text, so hiding it removes the background along with the
        // number when there is no sale.
        if (auto* badge = sale->transform().Parent()) badge->gameObject().SetActive(row.SalePercent > 0);
        sale->text = StringTable::GetStringFormatKey(StringConstants::STORE_VALUE, row.SalePercent);
    }
    if (auto* name = mText_Name.Get()) name->text = StringTable::GetString(row.Name);

    const ResourceManager* art = ResourceManager::Instance.Get();
    const char* times = storeLayout ? "X {0}" : "x {0}";
    const engine::Vector2 raised{0, mOtherIconHeight};
    // Only the store layout sets these sizes; elsewhere the empty value makes Icon leave the size
    // as it is. The count follows the layout too: 500 gems read "X 500" in the store and "x 500"
    // elsewhere.
    auto sized = [storeLayout](engine::Vector2 size) { return storeLayout ? std::optional(size) : std::nullopt; };
    if (row.GemCount > 0)
        Icon("Gem", art ? art->CurrencyStoreGem : "", engine::Format(times, {row.GemCount}), raised, sized({80, 80}));
    if (row.GoldCount > 0)
        Icon("Gold", art ? art->CurrencyStoreGold : "", engine::Format(times, {row.GoldCount}), raised, sized({80, 80}));
    if (row.HeartCount > 0)
        Icon("Heart", art ? art->CurrencyStoreHeart : "", engine::Format(times, {row.HeartCount}), raised,
             sized({70, 70}));
    if (row.ChestID > 0) {
        const ChestProto* chest = DataManager::Chests().Find(row.ChestID);
        // A chest missing from the table is logged but still takes its position, with its count,
        // empty asset names and no glow or particle effect.
        if (!chest) engine::Log::Error(mOwner + " names chest " + std::to_string(row.ChestID) + ", which the chest table lacks");
        BundleIcon("Chest", chest ? chest->BundleName : "", chest ? chest->ResourceName : "",
                   engine::Format(times, {row.ChestCount}), raised, sized({100, 100}),
                   chest ? std::optional(chest->ChestType) : std::nullopt);
    }
    // NextCard comes first in effect: "Card" is recorded only when a card position was really
    // taken.
    if (row.CardID > 0 && mPositions.NextCard(row.CardID, row.CardCount, mOwner)) mShown.push_back("Card");
    // The skin's size is given in both layouts, unlike the sizes that go through sized.
    if (row.SkinID > 0)
        BundleIcon("Skin", row.BundleName, row.IconName, "X 1", {0, -30}, engine::Vector2{112, 167}, std::nullopt);
    if (row.ProductName == GameDef::StringDef::HIDDEN_TRIPLE_SPEED)
        Icon("X3", art ? art->X3 : "", "X 1", {0, 0}, sized({78, 81}));
}

void PackageSlot::Awake() {
    PackageRewardSlot::Awake();
    mText_Limit = FindControl<engine::Text>(gameObject(), "Text_Limit");
    mText_RemainTime = FindControl<engine::Text>(gameObject(), "Text_RemainTime");
}

void PackageSlot::Setup(const StoreProto& row) {
    mDesignType = row.DesignType;
    mProductName = row.ProductName;
    // Hidden first and shown again only for a near end, so a slot reused for a row without an end
    // time shows no old countdown.
    if (auto* remain = mText_RemainTime.Get()) remain->gameObject().SetActive(false);
    if (auto end = row.EndTime()) {
        const engine::DateTime local = LocalDateTime(*end);
        // A package with 30 days left shows its countdown, one with 31 does not.
        if (DaysLeft(local, engine::DateTime::Now()) <= 30) {
            mRemainTime = local;
            if (auto* remain = mText_RemainTime.Get()) remain->gameObject().SetActive(true);
        }
    }
    Fill(row, true);
    if (auto* limit = mText_Limit.Get()) {
        limit->gameObject().SetActive(row.LimitCount > 0);
        // The first number is what can still be bought: a limit of 3 with 1 bought gives "2/3".
        limit->text = StringTable::GetStringFormatKey(
            StringConstants::REMAIN_COUNT, engine::Format("{0}/{1}", {row.LimitCount - row.BuyCount, row.LimitCount}));
        if (row.LimitCount > 0)
            engine::Trace::Line("store", engine::Format("package {0} limit {1}/{2}",
                                                        {row.ProductName.view(), row.LimitCount - row.BuyCount, row.LimitCount}));
    }
    // Called at once so the countdown text is right before the next frame's update.
    Update();
}

void PackageSlot::Update() {
    auto* text = mText_RemainTime.Get();
    // The active check matters beyond saving work: Setup hides the label without clearing
    // mRemainTime, so an earlier row's end time may still be held.
    if (!mRemainTime || !text || !text->gameObject().ActiveSelf()) return;
    auto content = CountdownContent(*mRemainTime, engine::DateTime::Now());
    // Without countdown content the text falls back to "00:00"; the slot itself stays visible.
    text->text = content ? StringTable::GetStringFormatKey(StringConstants::REMAIN_TIME, *content) : "00:00";
}
