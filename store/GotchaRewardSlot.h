// One reward of the chest reveal: gold, gems or hearts as an icon with "X {count}", or a card in
// the card slot with the glow of its grade; it plays its appear animation each time it is set up.
// The reveal keeps a pool of these slots and sets one up per step.
//
//   slot->Setup(RewardItemType::Gold, 250, nullptr);
//   slot->Setup(RewardItemType::Card, 0, std::make_shared<CardData>(id, pieces));
//
// Controls by name: "OtherInfo" (with "Image_Icon", "Text_Count"), "CardSlot", "Obj_OtherEffect"
// and the grade effects "Effect_Normal" … "Effect_Legend"; the animator is the slot's own.
#pragma once
#include <memory>

#include "backend/CardData.h"
#include "cards/slot/CardSlot.h"
#include "data/TableEnums.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Text.h"
#include "framework/EnumList.h"

class GotchaRewardSlot : public engine::Component {
public:
    using GradeEffectList = EnumList<GradeType, engine::Ref<engine::GameObject>>;
    // The currency layout.
    struct OtherInfo {
        engine::Ref<engine::GameObject> Object;
        engine::Ref<engine::Image> Image_Icon;
        engine::Ref<engine::Text> Text_Count;
    };

    void Awake() override;

    // Gem, Gold and Heart show their icon and count; Card shows `card` (its pieces as the count)
    // with its grade's effect. Any other type shows neither layout.
    void Setup(RewardItemType type, int itemCount, std::shared_ptr<const CardData> card);
    // The card layout on and the currency layout off, or the reverse.
    void OnOffCardSlot(bool isOn);
    // Hides every grade effect and the currency effect.
    void OffEffects();
    bool IsAnimating() const { return !mAppear.IsDone(); }

    GradeEffectList mEffects;
    OtherInfo mOtherInfo;
    engine::Ref<CardSlot> mCardSlot;
    engine::Ref<engine::GameObject> mObj_OtherEffect;
    engine::Ref<engine::Animator> mAnim;

private:
    engine::Coroutine mAppear;
};
