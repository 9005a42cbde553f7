// The reward positions of a store row shown as a line of icons (package slots, accrued-payment
// rows): each position is a root "Slots_<i>" holding an icon group "OtherInfo" (icon, count,
// glow and particle of a chest type) and a card slot "CardSlot"; a reward takes the next free
// position, an icon or a card.
//
//   mPositions.Find(root);
//   mPositions.Reset();                        // every position hidden, effects to Bronze
//   if (auto* other = mPositions.NextIcon()) ...
//   mPositions.NextCard(cardId, pieces);
#pragma once
#include <string>
#include <vector>

#include "cards/slot/CardSlot.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/Text.h"
#include "lobby/slot/PotParticleSlot.h"

struct RewardPositions {
    struct OtherInfo {
        engine::Ref<engine::GameObject> Object;
        engine::Ref<engine::Image> Image_Icon;
        engine::Ref<engine::Text> Text_Count;
        engine::Ref<PotParticleSlot> GlowSlot;
        engine::Ref<PotParticleSlot> ParticleSlot;
    };

    // Takes the positions "Slots_0" on, up to `most`.
    void Find(engine::GameObject& root, int most);
    void Reset();
    // The next position as an icon group; null (logged, naming `owner`) when all are taken.
    OtherInfo* NextIcon(const std::string& owner);
    // The next position as a card of `pieces` pieces; false when all are taken.
    bool NextCard(int cardId, int pieces, const std::string& owner);
    // At the current position: the card slot shown and the icon group hidden, or the reverse.
    void OnOffCardSlot(bool isOn);
    int Used() const { return mCurrentIndex; }

    std::vector<engine::Ref<engine::GameObject>> Slots;
    std::vector<OtherInfo> mOtherInfo;
    std::vector<engine::Ref<CardSlot>> mCardSlot;

private:
    int Take(const std::string& owner);
    int mCurrentIndex = 0;
};
