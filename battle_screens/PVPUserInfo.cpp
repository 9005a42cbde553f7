/*
 * Fills one side of a versus popup from either the opponent's battle record or the player model.
 * Find has to run first, because it collects the controls that the other methods write to; a
 * control that was not found is skipped. ShowOpponent and ShowPlayer gather their data and both
 * end in Show, which sets the texts, starts the skin picture load and passes the deck to
 * SetupDeck. Hit points are separate and come through ShowHeart.
 */
#include "battle_screens/PVPUserInfo.h"

#include <memory>

#include "backend/UserManager.h"
#include "battle/ModeBattleInfos.h"
#include "engine/Log.h"
#include "framework/BundleImageLoading.h"
#include "framework/BundleNames.h"
#include "framework/ControlLookup.h"
#include "framework/GameInstanceManager.h"

void PVPUserInfo::Find(engine::GameObject& root, std::string_view side) {
    engine::GameObject* object = FindControlObject(root, side);
    if (!object) {
        engine::Log::Error("PVPUserInfo: no " + std::string(side) + " side in " + root.Name());
        return;
    }
    Image_Shaman = FindControl<engine::Image>(*object, "Image_Shaman");
    Text_Nickname = FindControl<engine::Text>(*object, "Text_Nickname");
    Text_Point = FindControl<engine::Text>(*object, "Text_Point");
    Text_Heart = FindControl<engine::Text>(*object, "Text_Heart");
    // Cleared so that a second Find does not append another row. A slot that is not found still
    // takes its place as an empty reference, which keeps slot k matched to deck card k.
    CardSlots.clear();
    for (int i = 0; i < DECK_SIZE; ++i) CardSlots.push_back(FindControl<CardSlot>(*object, "CardSlots_" + std::to_string(i)));
}

void PVPUserInfo::Show(engine::Component* owner, const std::string& nickname, int point, const std::string& skinName,
                       const std::vector<int>& deck, const std::map<int, CardData>& cards) {
    if (auto* text = Text_Nickname.Get()) text->text = nickname;
    if (auto* text = Text_Point.Get()) text->text = std::to_string(point);
    // The old load is stopped on the component that started it, which may differ from the new
    // owner. This happens even when no new load follows.
    if (auto* previous = mLoadOwner.Get(); previous && !mSkinLoad.IsDone()) previous->StopCoroutine(mSkinLoad);
    if (auto* image = Image_Shaman.Get(); image && owner) {
        mLoadOwner = engine::Ref<engine::Component>(owner);
        mSkinLoad = ExtensionComponents::LoadImageAsync(owner, image, BundleNames::Card, skinName);
    }
    SetupDeck(deck, cards);
}

void PVPUserInfo::ShowHeart(int hp) {
    if (auto* text = Text_Heart.Get()) text->text = std::to_string(hp);
}

void PVPUserInfo::SetupDeck(const std::vector<int>& deck, const std::map<int, CardData>& cards) {
    for (std::size_t k = 0; k < CardSlots.size(); ++k) {
        CardSlot* slot = CardSlots[k].Get();
        if (!slot) continue;
        // With the deck {7, 0} and card 7 held, slot 0 shows card 7 and the other four are hidden.
        // Only a non-zero id that the owner lacks is logged.
        int id = k < deck.size() ? deck[k] : 0;
        auto card = cards.find(id);
        if (id != 0 && card == cards.end())
            engine::Log::Warning("PVPUserInfo: deck card " + std::to_string(id) + " is not among its owner's cards");
        if (id == 0 || card == cards.end()) {
            slot->SetupData(CardSlotType::PVP, nullptr, false);
            slot->gameObject().SetActive(false);
            continue;
        }
        slot->gameObject().SetActive(true);
        slot->SetupData(CardSlotType::PVP, std::make_shared<const CardData>(card->second), true);
    }
}

void PVPUserInfo::ShowOpponent(engine::Component* owner) {
    auto* game = GameInstanceManager::Instance.Get();
    // The cast gives null when there is no battle record or it is of another kind, and the side
    // then keeps what it showed.
    const auto* versus = dynamic_cast<const PVPBattleInfo*>(game ? game->NextBattleInfo.get() : nullptr);
    if (!versus) return;
    const EnemyUserData& enemy = versus->EnemyUserData;
    Show(owner, enemy.Nickname, enemy.PvPPoint, enemy.SkinName(), versus->EnemyDeck, enemy.HasCard);
}

void PVPUserInfo::ShowPlayer(engine::Component* owner) {
    const UserManager* model = UserManager::Instance.Get();
    if (!model) return;
    // Stands in when the player has no deck at PvPDeckIndex, so Show still sets the texts and
    // hides every slot. Being static, it can be passed by reference without copying either deck.
    static const std::vector<int> none;
    auto deck = model->Decks.find(model->PvPDeckIndex);
    Show(owner, model->Nickname, model->PvPPoint, model->SkinName(), deck != model->Decks.end() ? deck->second : none,
         model->HasCard);
}
