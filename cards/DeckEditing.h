// The deck editing that the lobby's deck tab and the versus deck editor share: one team's deck
// slots with a detail panel each, the wobbling of the other slots while a panel is open, swap
// mode for a card put into a full deck, the owned-card list beside the deck, the average cost and
// the synergies the deck completes. Each screen derives from DeckEditing<its base> and says which
// team it shows and what showing a team sets; the deck tab adds its unowned-card section.
//
// Edits change UserManager::Decks at once and mark the team in mSetupList; the screens hand them
// to DeckSave when the player leaves. A save the backend refuses puts the accepted decks back,
// and the shown screen redraws itself then.
//
//   class PopupPVPDeckSetting : public DeckEditing<WindowBase> { ... };
#pragma once
#include <vector>

#include "backend/CardData.h"
#include "cards/PopupCardSettingScrollView.h"
#include "cards/PopupUpgradeAndInfo.h"
#include "cards/slot/CardSlot.h"
#include "data/GrowthRows.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Text.h"
#include "widgets/ButtonSort.h"
#include "widgets/TabGroup.h"

template <class Base>
class DeckEditing : public Base {
public:
    void Awake() override;
    void OnDestroy() override;

    virtual void OnValueChangedTeamIndex(int index) = 0;
    // Rebuilds the lists (the owned list, sorted and filtered by the two buttons).
    virtual void OnClickSort();
    void OnClickSettingCard(int index);
    void OnClickCardInfo(int index);
    void OnClickClearCard(int index);
    // A tap on the owned-list entry at `index`.
    void OnClickCard(int index);
    void OnClickInitChangeCard();
    void OnClickApplySynergy(int index);
    // Puts the card into the first empty deck slot, or starts swap mode with it.
    void SetUseCard(const CardData& card);

    // Shows deck `team` in the slots, its average cost and its synergies.
    void RefreshCardDatas(int team, bool reload);
    // The team shown; a team the player lacks reads as team 0.
    int ShownTeam() const;
    bool IsDetailOpen(int index) const;
    bool IsWobbling(int index) const;

    std::vector<engine::Ref<CardSlot>> mCardSlot;
    std::vector<engine::Ref<engine::GameObject>> mObj_CardDetail;
    std::vector<engine::Ref<engine::Animator>> mAnim_SettingCard;
    std::vector<engine::Ref<engine::Image>> mImage_ApplySynergies;
    engine::Ref<TabGroup> mTabGroup_Deck;
    engine::Ref<engine::Text> mText_Average;
    engine::Ref<PopupCardSettingScrollView> mScrollView;
    engine::Ref<engine::Text> mText_Collection;
    engine::Ref<ButtonSort> mButtonSort;
    engine::Ref<ButtonSortImage> mButtonSortImage;
    engine::Ref<CardSlot> mChangeCard;
    engine::Ref<engine::GameObject> mObj_ChangeCardBack;
    engine::Ref<engine::GameObject> mObj_CollectionInfo;

    std::vector<int> mSetupList;
    bool mIsSelect = false;
    std::vector<SynergyProto> mSynergies;

protected:
    // The team index the screen keeps (the saved team, or the editor's own).
    virtual int CurrentTeam() const = 0;
    // After a deck is shown: the deck tab saves the team, the editor makes it the versus deck.
    virtual void OnDeckShown(int team) = 0;
    // After a card the player chose to use is in the deck (placed at once or by a swap).
    virtual void OnCardPlaced() {}
    // The unowned cards the card popup may browse.
    virtual std::vector<CardData> UnownedCards() const { return {}; }
    // Opens the card popup at `index` of the list of `openType` and handles its answer.
    void OpenCardPopup(int index, CardUpgradeSort openType);

    // The shared steps of opening a screen: filter back to every card, the team's tab, lists,
    // deck, collection count, panels closed.
    void OpenEditing();
    void StopWobbles();
    void HideDetails();
    void ResetChangeCard();
    void MarkEdited();
    // The deck being edited, as long as the slots at least.
    std::vector<int>& EditedDeck();
    // The owned cards not in the shown deck, in the model's order.
    std::vector<CardData> OwnedOutsideDeck() const;
    const std::vector<int>* ShownDeck() const;

private:
    // The card of slot `from` (its panel open) goes to slot `to`; false when nothing moved.
    bool MoveBetween(int from, int to);
    static engine::Routine CoWaitUpgrade(engine::Ref<DeckEditing> self, PopupUpgradeAndInfo::Result result);

    int mRestoreListener = 0;
};
