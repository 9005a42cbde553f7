// What each use of the slot shows once the card face is up (the grade frame and the art).
#include <cmath>
#include <set>
#include <string>
#include <utility>

#include "backend/ExtensionComponents.h"
#include "battle/StatusHelper.h"
#include "cards/slot/CardSlot.h"
#include "data/DataManager.h"
#include "engine/Format.h"
#include "engine/Log.h"
#include "framework/ResourceManager.h"
#include "framework/StringConstants.h"
#include "framework/StringTable.h"

namespace {
void Show(const engine::Ref<engine::GameObject>& object, bool active) {
    if (auto* o = object.Get()) o->SetActive(active);
}
template <typename T>
void ShowControl(const engine::Ref<T>& control, bool active) {
    if (auto* c = control.Get()) c->gameObject().SetActive(active);
}
void Write(const engine::Ref<engine::Text>& text, std::string value) {
    if (auto* t = text.Get()) t->text = std::move(value);
}
std::string Sprite(std::string ResourceManager::*field) {
    auto* resources = ResourceManager::Instance.Get();
    return resources ? resources->*field : std::string();
}

// The pieces needed for the next level; 0 when the upgrade row is missing or asks for none, which
// shows the card as not upgradable (logged once per grade and level).
int NeedPieces(const CardData& card) {
    const UpgradeProto* next = DataManager::Upgrades(card.GradeType(), card.Level + 1);
    int need = next ? next->NeedCardCount : 0;
    if (need <= 0) {
        static std::set<std::pair<int, int>> logged;
        if (logged.insert({static_cast<int>(card.GradeType()), card.Level + 1}).second)
            engine::Log::Warning(engine::Format("CardSlot: no usable upgrade row for grade {0} level {1}",
                                                {static_cast<int>(card.GradeType()), card.Level + 1}));
    }
    return need;
}
// The card's description; a skill's "[#Count]" is its target count, as the card popup writes it.
std::string Description(const CardData& card) {
    std::string desc = StringTable::GetString(card.Desc());
    // The raw text is fetched first because the placeholder's presence decides: for a card without
    // a SkillProto, or a text without the placeholder, it is returned as it stands.
    if (const SkillProto* skill = card.SkillProto(); skill && desc.find("[#Count]") != std::string::npos)
        desc = StringTable::GetStringFormatKey(card.Desc(), skill->TargetCount());
    return desc;
}
}  // namespace

// Fills the piece count, bar, arrow and shine from one comparison of CardPiece with the need. For
// 15 pieces of 20 the text is "15/20", the fill 0.75 and the sprite CardCantUpgrade; at 20 of 20
// the fill is 1 and the sprite, arrow and shine switch to upgradable. False for withArrow or
// withShine means that control is not touched, not that it is hidden.
void CardSlot::LevelBlock(const CardData& card, bool withArrow, bool withShine) {
    auto* bar = mProgress_CardPiece.Get();
    auto* shine = withShine ? mShinyProgress.Get() : nullptr;
    // Handled before NeedPieces, as there may be no row above the top level and looking for it
    // would log a needless warning.
    if (card.Level >= DataManager::GameSettings().CardMaxLevel) {
        if (withArrow) Show(mObj_UpgradeArrow, false);
        Write(mText_CardPieceCount, "MAX");
        if (bar) {
            bar->SetFillAmount(1, shine);
            if (!withShine) bar->SetFillImages(Sprite(&ResourceManager::CardCanUpgrade));
        }
        if (shine) shine->Play();
        return;
    }
    int need = NeedPieces(card);
    bool canUpgrade = need > 0 && card.CardPiece >= need;
    Write(mText_CardPieceCount, engine::Format("{0}/{1}", {card.CardPiece, need}));
    if (bar) {
        // A need of 0 would divide by zero, so the bar is drawn full; canUpgrade is still false
        // then, which gives a full bar with the CardCantUpgrade sprite and no arrow.
        float fill = need > 0 ? static_cast<float>(card.CardPiece) / static_cast<float>(need) : 1.0f;
        if (withShine) bar->SetFillAmount(fill, shine);
        else bar->SetFillAmount(fill);
        bar->SetFillImages(Sprite(canUpgrade ? &ResourceManager::CardCanUpgrade : &ResourceManager::CardCantUpgrade));
    }
    if (withArrow) Show(mObj_UpgradeArrow, canUpgrade);
    // Stopped explicitly when the card cannot be upgraded, since a slot reused for another card
    // may still be playing the shine of the one before.
    if (shine) {
        if (canUpgrade) shine->Play();
        else shine->Stop();
    }
}

// Runs at the end of SetupData, after the face is shown. Each case writes just its own controls,
// so anything that can differ between two cards of the same use has to be set both ways, on and
// off, or the earlier card's state stays.
void CardSlot::ApplyLayout(CardSlotType type, const CardData& card) {
    std::string cost = std::to_string(card.NeedElixir());
    std::string level = std::to_string(card.Level);
    switch (type) {
        case CardSlotType::CardListCell:
        case CardSlotType::TeamSetting:
        case CardSlotType::PVP:
        case CardSlotType::SynergySetting:
        case CardSlotType::SetSynergy:
            Write(mText_NeedPoint, cost);
            Write(mText_Level, type == CardSlotType::SynergySetting ? "Lv." + level : level);
            LevelBlock(card, type != CardSlotType::SynergySetting && type != CardSlotType::SetSynergy, true);
            ClassIconRule(card);
            break;
        case CardSlotType::Battle: {
            Show(mObj_Selected, false);
            // The cast drops any fraction of the buff: a cost of 5 with a decrease of 1.5 shows as
            // 4.
            int discount = static_cast<int>(StatusHelper::GetBuffOnSynergy(SynergyBuffType::ElixirCountDecrease, card.ID));
            Write(mText_NeedPoint, std::to_string(card.NeedElixir() - discount));
            // Hidden first, then shown again only for an animal that is not a Tanker, so a skill
            // or Tanker card does not keep the range of the card before it.
            ShowControl(mText_AttackRange, false);
            const AnimalProto* animal = card.AnimalProto();
            ClassIconRule(card);
            if (animal && animal->ClassType != ClassType::Tanker) {
                ShowControl(mText_AttackRange, true);
                Write(mText_AttackRange, engine::Format("{0}: {1}", {StringTable::GetString(StringConstants::RANGE),
                                                                     animal->AttackRange}));
            }
            break;
        }
        case CardSlotType::Shop:
        case CardSlotType::Book:
            break;
        case CardSlotType::Upgrade:
            Write(mText_Desc, Description(card));
            Write(mText_NeedPoint, cost);
            Write(mText_Level, level);
            if (card.Level < DataManager::GameSettings().CardMaxLevel) {
                // The price belongs to the step to the next level: a level 4 card reads the row
                // for level 5. A missing row gives "-".
                const UpgradeProto* next = DataManager::Upgrades(card.GradeType(), card.Level + 1);
                Write(mText_Price, next ? std::to_string(ExtensionComponents::GetNeedGold(next->NeedGold)) : "-");
            } else {
                Write(mText_Price, "MAX");
            }
            LevelBlock(card, false, true);
            ClassIconRule(card);
            break;
        case CardSlotType::DailySummon: {
            Write(mText_NeedPoint, cost);
            Write(mText_Grade, StringTable::GetString(StringConstants::GradeName(static_cast<int>(card.GradeType()))));
            Show(mObj_BuySuccess, card.IsBuy);
            auto* count = mText_GetCount.Get();
            // The count's parent is switched, not the label, so the box around the number goes
            // with it; the price has no such box and is switched itself.
            if (count && count->gameObject().Parent()) count->gameObject().Parent()->SetActive(!card.IsBuy);
            ShowControl(mText_Price, !card.IsBuy);
            if (!card.IsBuy) {
                Write(mText_GetCount, engine::Format("x{0}", {card.CardPiece}));
                Write(mText_Price, std::to_string(ExtensionComponents::GetCardPrice(card.GradeType(), card.CardPiece)));
            }
            ClassIconRule(card);
            break;
        }
        case CardSlotType::StageReward:
        case CardSlotType::Gotcha:
            Write(mText_CardPieceCount, engine::Format("X {0}", {card.CardPiece}));
            break;
        case CardSlotType::StagePreviewReward:
            // A preview reward with a piece count shows it, such as "X 5"; with a count of 0 it
            // shows Percent instead, such as "30%".
            Write(mText_CardPieceCount, card.CardPiece != 0 ? engine::Format("X {0}", {card.CardPiece})
                                                            : engine::Format("{0}%", {card.Percent}));
            break;
        case CardSlotType::SynthesisResult:
            Write(mText_NeedPoint, cost);
            Write(mText_Level, level);
            LevelBlock(card, false, false);
            ClassIconRule(card);
            break;
    }
}
