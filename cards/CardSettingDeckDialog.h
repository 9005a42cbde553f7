// The card page's deck tab (tab 0, scene object "BattleDeck"): the deck editing of DeckEditing
// on the team the local save remembers, and under the owned cards one section with every card
// the player does not own yet, its slots pooled by card id. Leaving the tab (or the page) hands
// the edits to DeckSave; the lobby tutorial puts its card into the deck through SetUseCard and
// the growth-quest popup opens a card through ImmediatelyGotoUpgradeInfo.
//
//   tab->SetUseCard(card);   // first empty place, or swap mode
//   if (tab->IsChangeDeck()) tab->UpdateDeckList();
#pragma once
#include <deque>
#include <map>
#include <memory>
#include <vector>

#include "cards/DeckEditing.h"
#include "cards/MainCardSettingDialog.h"
#include "engine/RectTransform.h"
#include "engine/Resources.h"

class CardSettingDeckDialog : public DeckEditing<CardSettingDialogBase> {
public:
    static constexpr const char* OBJECT_NAME = "BattleDeck";
    // Between the owned list and the unowned section's end.
    static constexpr float SECTION_MARGIN = 200;
    static constexpr int NOT_HAVE_COLUMNS = 4;

    void Awake() override;
    void Open() override;
    void Close() override;

    void OnValueChangedTeamIndex(int index) override;
    void OnClickSort() override;
    void OnClickHaveNotCard(CardSlot& slot);
    void ImmediatelyGotoUpgradeInfo(int id);
    // Edits not yet handed to the backend.
    bool IsChangeDeck() const;
    void UpdateDeckList();
    // The owned list's content (the lobby tutorial lays its copies over it).
    engine::RectTransform* ScrollContent() const;

    engine::Ref<engine::RectTransform> mRect_NotHave;
    engine::Ref<engine::RectTransform> mRect_NotHaveListParent;
    std::shared_ptr<const engine::Template> mOb_RefNotHaveCard;
    std::map<int, std::deque<engine::Ref<CardSlot>>> mDic_NotHaveCards;
    std::vector<engine::Ref<CardSlot>> mList_AliveCards;
    bool mIsAlreadySetContentSize = false;

protected:
    int CurrentTeam() const override;
    void OnDeckShown(int team) override;
    void OnCardPlaced() override;
    std::vector<CardData> UnownedCards() const override;

private:
    void GrowContent();
    CardSlot* TakeNotHaveSlot(int id);
};
