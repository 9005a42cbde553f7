// The lobby's card page (page 2, one screen left of the main page): a tab bar over the card tabs
// (0 deck, 1 merge, 2 synergy), each tab's help on its first visit, and the deck tab handed to the
// lobby frame so that unsaved deck edits are sent when the player leaves. The page's content is
// the scene object "CardSetting" (the lobby tutorial finds it by that name).
//
// The three tabs come with the decks and synergies screens; until then the deck place holds the
// owned-card list stand-in below and DeckDialog is null.
#pragma once
#include <vector>

#include "engine/Ref.h"
#include "framework/DialogBase.h"
#include "lobby/MainDialogBase.h"
#include "widgets/TabGroup.h"

class CardSettingDeckDialog;
class PopupCardSettingScrollView;
class CardData;

// The base of every tab of the card page.
class CardSettingDialogBase : public DialogBase {};

class MainCardSettingDialog : public MainDialogBase {
public:
    static constexpr const char* CONTENT_NAME = "CardSetting";

    void Awake() override;
    void Start() override;
    void Open() override { Open(0); }
    void Open(int index);
    void Close() override;

    void OnValueChangedTab(int index);
    // The next tab, after the last the first (the page's bottom button pressed again).
    void OnChangeTab();
    // Selects a tab through the tab bar, its change event included.
    void SetTabGroupForTutorial(int index);
    void OnClickHelp(bool isFirst);

    CardSettingDeckDialog* DeckDialog() const { return nullptr; }
    int CurrentIndex() const { return mCurrentIndex; }
    // The deck tab's unsaved edits and their sending (none before the deck tab exists).
    bool IsChangeDeck() const { return false; }
    void UpdateDeckList() {}

    std::vector<engine::Ref<CardSettingDialogBase>> mSettingDeckDialogs;
    engine::Ref<TabGroup> mTabGroup;

private:
    int mCurrentIndex = 0;
};

// Stand-in of the deck tab: the owned cards in the saved sort order; a tap opens the card's
// details in the browsable card popup, and an upgrade there sorts the list again.
class CardSettingCardListStandIn : public CardSettingDialogBase {
public:
    void Awake() override;
    void Open() override;
    void Refresh();
    void OnClickCard(const CardData& card, int index);

    engine::Ref<PopupCardSettingScrollView> mScrollView;
};
