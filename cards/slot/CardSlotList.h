// A row of card slots showing one deck of the player (the deck tab, the versus deck editor).
#pragma once
#include <vector>

#include "cards/slot/CardSlot.h"
#include "engine/Ref.h"
#include "framework/CanvasBehaviour.h"

class CardSlotList : public CanvasBehaviour {
public:
    // Slot i shows the i-th card of deck `teamIndex` (TeamSetting), or an empty place for id 0.
    // A card the player does not hold shows as an empty place, logged; deck entries past the
    // last slot are left out, and slots past the deck's end stay as they were.
    void SetupCards(int teamIndex);

    std::vector<engine::Ref<CardSlot>> mCardSlots;
};
