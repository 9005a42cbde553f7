// The lobby's card page (page 2, one screen left of the main page): a tab bar over the card tabs
// (0 deck, 1 merge, 2 synergy), each tab's help on its first visit, and the deck tab handed to the
// lobby frame so that unsaved deck edits are sent when the player leaves. The page's content is
// the scene object "CardSetting" (the lobby tutorial finds it by that name).
// Leaving the page with unsaved deck edits hands them to DeckSave.
#pragma once
#include <vector>

#include "engine/Ref.h"
#include "framework/DialogBase.h"
#include "lobby/MainDialogBase.h"
#include "widgets/TabGroup.h"

class CardSettingDeckDialog;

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

    CardSettingDeckDialog* DeckDialog() const;
    int CurrentIndex() const { return mCurrentIndex; }
    // Deck edits the backend has not accepted yet, and their sending.
    bool IsChangeDeck() const;
    void UpdateDeckList();

    std::vector<engine::Ref<CardSettingDialogBase>> mSettingDeckDialogs;
    engine::Ref<TabGroup> mTabGroup;

private:
    int mCurrentIndex = 0;
};
