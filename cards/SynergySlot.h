// One synergy as the synergy tab lists it: its member cards (greyed while the player lacks one),
// its current tier with the buff texts, and the level the next tier needs with that tier's texts.
// The tier is SynergyTier, the rule the battle set-up applies too.
//
//   slot->Setup(&row);   // null: nothing changes
#pragma once
#include <vector>

#include "cards/slot/CardSlot.h"
#include "data/GrowthRows.h"
#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Text.h"
#include "widgets/GrayScaleEffect.h"

class SynergySlot : public engine::Component {
public:
    // Grey-out effects per member slot, slot after slot.
    static constexpr int DISABLE = 5;
    static constexpr float LOCKED_FACTOR = 0.9f;

    void Setup(const SynergyProto* proto);
    // The player's tier of the synergy (0 while a member is not owned).
    static int GetBuffIndex(const SynergyProto& proto);
    // Some member is not owned: one of its effects greys an active object.
    bool IsLock() const;

    std::vector<engine::Ref<CardSlot>> mCardSlot;
    engine::Ref<engine::Image> mImage_Icon;
    engine::Ref<engine::Text> mText_Name, mText_CurrentLevel, mText_NextLevel, mText_CurrentDesc, mText_NextDesc;
    std::vector<engine::Ref<GrayScaleEffect>> mDisable;
    int mCurrentDisableCount = 0;

private:
    void SetDisable(float factor);
    engine::Coroutine mIconLoad;
};

// A card record for a member the player does not own, made from its animal row, else its skill
// row (the row's id and level, no pieces); an id with neither row is an empty record.
CardData NotOwnedMember(int id);
