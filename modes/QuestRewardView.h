// The reward place of a growth-quest or achievement row: a currency, chest or skin shown as an
// icon with "X {count}" over its background, or a card in the row's card slot.
#pragma once
#include "cards/slot/CardSlot.h"
#include "data/TableEnums.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Text.h"

struct QuestRewardView {
    engine::Ref<engine::Image> Background;
    engine::Ref<engine::GameObject> Object;   // the icon group
    engine::Ref<engine::Image> Image_Icon;
    engine::Ref<engine::Text> Text_Count;

    // Finds "OtherInfo" (with "Background", "Image_Icon", "Text_Count") under `row`.
    void Find(engine::GameObject& row);
    // Shows one reward; an unknown type changes nothing. Art loads through `owner`; the load is
    // kept in `load`.
    void Show(engine::Component& owner, CardSlot* cardSlot, RewardItemType type, int id, int count, engine::Coroutine& load);
};
