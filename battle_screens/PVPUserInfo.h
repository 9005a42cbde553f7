// One side of a versus battle as the versus popups show it (the start information and the
// result): the shaman's skin picture, the nickname, the points, the shaman's hit points (start
// information only) and the deck row. The controls live under one object of the popup's template
// ("Enemy" or "User"), named as the fields ("Image_Shaman", "CardSlots_0" ...).
//
//   mUser.Find(root, "User");
//   mUser.ShowPlayer(this);   // the player model's side with its versus deck
#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "backend/CardData.h"
#include "cards/slot/CardSlot.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Text.h"

struct PVPUserInfo {
    static constexpr int DECK_SIZE = 5;

    engine::Ref<engine::Image> Image_Shaman;
    engine::Ref<engine::Text> Text_Nickname;
    engine::Ref<engine::Text> Text_Point;
    engine::Ref<engine::Text> Text_Heart;  // absent on the result
    std::vector<engine::Ref<CardSlot>> CardSlots;

    // Takes the controls under the object `side` of `root`; missing ones stay empty.
    void Find(engine::GameObject& root, std::string_view side);

    // Nickname, points, the skin picture (loaded from the card bundle on `owner`; a load still
    // running for this side is dropped, so a late picture never covers a newer one) and the deck.
    void Show(engine::Component* owner, const std::string& nickname, int point, const std::string& skinName,
              const std::vector<int>& deck, const std::map<int, CardData>& cards);
    void ShowHeart(int hp);
    // The opponent of the next battle's record (nothing outside a versus battle) or the player.
    void ShowOpponent(engine::Component* owner);
    void ShowPlayer(engine::Component* owner);

    // Slot k shows the deck's card k from `cards` in the versus form; a 0, a card the owner does
    // not hold (logged) and a slot beyond the deck are empty and hidden.
    void SetupDeck(const std::vector<int>& deck, const std::map<int, CardData>& cards);

private:
    engine::Ref<engine::Component> mLoadOwner;
    engine::Coroutine mSkinLoad;
};
