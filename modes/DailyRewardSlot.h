// One day of a login calendar: its day label, the reward (a currency or chest icon with
// "X {count}", or a card in the card slot), the taken check mark and the claim animation the
// calendar plays on the day just taken.
//
//   slot->Setup(row.ItemType, row.Count, day, card, row.ItemID);
//   slot->CheckAlreadyGetItems(taken);
//
// Controls by name: "OtherInfo" (with "Image_Icon", "Text_Count"), "CardSlot", "Obj_Check",
// "Anim_Get" (an animator) and "Text_Day".
#pragma once
#include <memory>

#include "backend/CardData.h"
#include "cards/slot/CardSlot.h"
#include "data/TableEnums.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Text.h"
#include "lobby/slot/RewardIcon.h"

class DailyRewardSlot : public engine::Component {
public:
    using OtherInfo = RewardIcon::OtherInfo;

    void Awake() override;

    // Fills the day; a type the calendars do not draw keeps what the template shows.
    void Setup(RewardItemType type, int itemCount, int day, std::shared_ptr<const CardData> card, int chestId);
    // The card slot's object shown and the icon block hidden, or the reverse.
    void OnOffCardSlot(bool isOn);
    void CheckAlreadyGetItems(bool isOn);

    engine::Animator* GetAnim() const { return mAnim_Get.Get(); }

    OtherInfo mOtherInfo;
    engine::Ref<CardSlot> mCardSlot;
    engine::Ref<engine::GameObject> mObj_Check;
    engine::Ref<engine::Animator> mAnim_Get;
    engine::Ref<engine::Text> mText_Day;

private:
    engine::Coroutine mIconLoad;
};
