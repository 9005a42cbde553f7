/*
 * Fills one entry of the synergy list from a synergy row and the player's cards, and greys the
 * members the player lacks. Setup walks the member slots in order, and for each one SetDisable
 * moves mCurrentDisableCount on by DISABLE effects, so slots and effects stay in step only if no
 * slot is passed over without counting. IsLock later reads the answer back from those effects, so
 * it means something only after Setup. The tier, and with it the current and next texts, comes
 * from GetBuffIndex.
 */
#include "cards/SynergySlot.h"

#include <memory>
#include <string>

#include "backend/UserManager.h"
#include "battle/BattleInfoBase.h"
#include "cards/SynergyText.h"
#include "data/DataManager.h"
#include "engine/Log.h"
#include "framework/BundleImageLoading.h"
#include "framework/BundleNames.h"
#include "framework/StringConstants.h"
#include "framework/StringTable.h"

// An animal row wins when an id has both. Setup checks for a row before calling, so the empty
// record at the end is for other callers.
CardData NotOwnedMember(int id) {
    if (const AnimalProto* animal = DataManager::Animals().Find(id)) return CardData(*animal);
    if (const SkillProto* skill = DataManager::Skills().Find(id)) return CardData(*skill);
    return CardData(id, 0);
}

int SynergySlot::GetBuffIndex(const SynergyProto& proto) {
    const UserManager* model = UserManager::Instance.Get();
    return model ? SynergyTier(proto, model->HasCard) : 0;
}

bool SynergySlot::IsLock() const {
    // Only active objects count, so effects on hidden spare slots are left out. One greyed effect
    // is enough to lock the synergy.
    for (const auto& effect : mDisable)
        if (effect && effect->gameObject().ActiveInHierarchy() && effect->EffectFactor() >= LOCKED_FACTOR) return true;
    return false;
}

void SynergySlot::SetDisable(float factor) {
    // The count moves on even where an effect is null or the list has ended. Slot 2 thus always
    // owns effects 10 to 14, whatever is missing before it.
    for (int i = 0; i < DISABLE; ++i, ++mCurrentDisableCount)
        if (mCurrentDisableCount < static_cast<int>(mDisable.size()) && mDisable[mCurrentDisableCount])
            mDisable[mCurrentDisableCount]->SetEffectFactor(factor);
}

void SynergySlot::Setup(const SynergyProto* proto) {
    if (!proto) return;
    if (auto* icon = mImage_Icon.Get()) {
        StopCoroutine(mIconLoad);
        mIconLoad = ExtensionComponents::LoadImageAsync(this, icon, BundleNames::Card, proto->IconName);
    }
    mCurrentDisableCount = 0;
    const UserManager* model = UserManager::Instance.Get();
    for (std::size_t i = 0; i < mCardSlot.size(); ++i) {
        auto* slot = mCardSlot[i].Get();
        if (!slot) {
            // A missing slot still uses up its five effects; otherwise the next slot would grey
            // the wrong ones.
            mCurrentDisableCount += DISABLE;
            continue;
        }
        slot->gameObject().SetActive(true);
        if (i >= proto->CardIDs.size()) {
            slot->SetupData(CardSlotType::SynergySetting, nullptr, false);
            slot->gameObject().SetActive(false);
            // Clears the grey left by an earlier synergy that used this slot for a member not
            // owned.
            SetDisable(0);
            continue;
        }
        const int id = proto->CardIDs[i];
        const CardData* owned = nullptr;
        if (model)
            if (auto found = model->HasCard.find(id); found != model->HasCard.end()) owned = &found->second;
        if (owned) {
            slot->SetupData(CardSlotType::SynergySetting, std::make_shared<const CardData>(*owned), true);
            SetDisable(0);
            continue;
        }
        if (!DataManager::Animals().Find(id) && !DataManager::Skills().Find(id)) {
            // No row to show: an empty, greyed place.
            engine::Log::Warning("synergy " + std::to_string(proto->ID) + ": member " + std::to_string(id) +
                                 " has no animal or skill row");
            slot->SetupData(CardSlotType::SynergySetting, nullptr, false);
        } else {
            // The card is drawn from its row as if held; only the grey tells the player that it is
            // not.
            slot->SetupData(CardSlotType::SynergySetting, std::make_shared<const CardData>(NotOwnedMember(id)), true);
        }
        SetDisable(LOCKED_FACTOR);
    }
    const int tier = GetBuffIndex(*proto);
    if (auto* text = mText_Name.Get()) text->text = StringTable::GetString(proto->Name);
    if (auto* text = mText_CurrentLevel.Get())
        text->text = StringTable::GetStringFormatKey(StringConstants::LV_WITH_COMMA, std::to_string(tier + 1));
    if (auto* text = mText_CurrentDesc.Get()) text->text = SynergyBuffText(*proto, tier);
    const int next = tier + 1;
    const auto& conditions = DataManager::GameSettings().SynergyLevelConditions;
    // The last tier has no next one: with 3 buff values, tier 2 gives next 3 and both next texts
    // are blank. The level text also needs a condition for that tier, so it can be blank while the
    // description is shown.
    const bool hasNext = next < static_cast<int>(proto->BuffValues1.size());
    if (auto* text = mText_NextLevel.Get())
        text->text = hasNext && next < static_cast<int>(conditions.size())
                         ? StringTable::GetStringFormatKey(StringConstants::NEXT_AVERAGE_LEVEL, std::to_string(conditions[next]))
                         : std::string();
    if (auto* text = mText_NextDesc.Get()) text->text = hasNext ? SynergyBuffText(*proto, next) : std::string();
}
