// Rows of what the player can buy or be given: store, chests, items and drops.
#pragma once
#include <chrono>
#include <optional>
#include <string>

#include "data/TableEnums.h"
#include "data/TextCell.h"

// Its texts are kept in the table's shared block (TextCell): a store row's are long.
struct StoreProto {
    int ID = 0;
    int Name = 0;
    TextCell ProductName;
    TextCell BundleName;
    TextCell IconName;
    ::SellType SellType = ::SellType::Free;
    StorePaymentType PaymentType = StorePaymentType::Free;
    TextCell Price;
    int TotalGemCount = 0;
    int GemCount = 0;
    int GoldCount = 0;
    int ChestID = 0;
    int ChestCount = 0;
    int CardID = 0;
    int CardCount = 0;
    int HeartCount = 0;
    int SkinID = 0;
    int LimitCount = 0;
    float SalePercent = 0;
    TextCell mStartTime;
    TextCell mEndTime;
    ::DisplayType DisplayType = ::DisplayType::Show;
    TextCell InAppID;
    ::ProductType ProductType = ::ProductType::Consumable;
    int Sort = 0;
    int DesignType = 0;
    int DoubleEventCount = 0;

    // Run-time purchase count, written by the store screens; not a column.
    mutable int BuyCount = 0;

    // The sale window as local date-times; an empty cell means no window on that side.
    std::optional<std::chrono::local_seconds> StartTime() const;
    std::optional<std::chrono::local_seconds> EndTime() const;
};

struct ChestProto {
    int ID = 0;
    int Name = 0;
    std::string BundleName;
    ::ChestType ChestType = ::ChestType::Star;
    std::string ResourceName;
    int MinGold = 0;
    int MaxGold = 0;
    int GemCount = 0;
    int NormalCardCount = 0;
    int RareCardCount = 0;
    int UniqueCardCount = 0;
    float UniqueCardPercent = 0;
    int LegendCardCount = 0;
    float LegendCardPercent = 0;
    int QuestPoint = 0;
};

struct BellStoreProto {
    int ID = 0;
    int Name = 0;
    RewardItemType ItemType = RewardItemType::None;
    int ItemID = 0;
    int ItemCount = 0;
    int LimitCount = 0;
    int Price = 0;
};

// One tier of the cumulative-payment rewards.
struct AccrueProto {
    int ID = 0;
    float Condition = 0;
    int GemCount = 0;
    int GoldCount = 0;
    int ChestID = 0;
    int ChestCount = 0;
    int CardID = 0;
    int CardCount = 0;
    int HeartCount = 0;
};

// An item the player takes into a battle.
struct ItemProto {
    int ID = 0;
    int Name = 0;
    int Desc = 0;
    std::string BundleName;
    std::string IconName;
    ItemType Type = ItemType::ShamanShield;
    float Value = 0;
    int Price = 0;
    int BundlePrice = 0;
    ItemApplyType ApplyType = ItemApplyType::None;
    int BundleCount = 0;
};

// One possible drop of a stage's reward group.
struct RewardGroupProto {
    int ID = 0;
    int GroupID = 0;
    ::RewardItemType RewardItemType = ::RewardItemType::None;
    int RewardItemID = 0;
    float Easy_RewardItemPercent = 0;
    int Easy_RewardItemMin = 0;
    int Easy_RewardItemMax = 0;
    float Normal_RewardItemPercent = 0;
    int Normal_RewardItemMin = 0;
    int Normal_RewardItemMax = 0;
};
