// Stand-ins for the card, deck and shaman windows and the card-setting page until those screens
// are built: each window opens with its name and a close button and is done when closed; the
// operations the lobby and the other screens call are here with their final signatures. The
// cards' own issue replaces each class with the real one under the same name and template.
#pragma once
#include "backend/StandInPopup.h"
#include "lobby/MainDialogBase.h"

#define BRACKMOOR_CARD_STAND_IN(Window)                      \
    class Window : public StandInPopup {                     \
    public:                                                  \
        Result OpenPopup() { return OpenStandIn(); }         \
    };

BRACKMOOR_CARD_STAND_IN(PopupApplySynergy)
BRACKMOOR_CARD_STAND_IN(PopupAskShamanUpgrade)
BRACKMOOR_CARD_STAND_IN(PopupBook)
BRACKMOOR_CARD_STAND_IN(PopupBuyUpgradeBead)
BRACKMOOR_CARD_STAND_IN(PopupNewSkin)
BRACKMOOR_CARD_STAND_IN(PopupPVPDeckSetting)
BRACKMOOR_CARD_STAND_IN(PopupSelectSkinColor)
BRACKMOOR_CARD_STAND_IN(PopupSetSynergy)
BRACKMOOR_CARD_STAND_IN(PopupShamanUpgradeResult)
BRACKMOOR_CARD_STAND_IN(PopupSkinStats)
BRACKMOOR_CARD_STAND_IN(PopupSynthesisResult)
BRACKMOOR_CARD_STAND_IN(PopupUpgradeAndInfo)
#undef BRACKMOOR_CARD_STAND_IN

// The player's profile. Its "TopInfo/Button_Bead" is where upgrade beads fly to.
class PopupUserProfile : public StandInPopup {
public:
    Result OpenPopup() { return OpenStandIn(); }
};

// Lobby page 2, one page left of the main page; tab 0 deck, 1 synthesis, 2 synergy.
class MainCardSettingDialog : public MainDialogBase {
public:
    static constexpr int TAB_COUNT = 3;

    void Start() override { PlaceAt(MainSwipePages::PagesFromMain(MainSwipeType::CardSetting)); }
    void Open() override { MainDialogBase::Open(); }
    void Open(int tabIndex) {
        Open();
        mTab = tabIndex;
    }
    void OnChangeTab() { mTab = (mTab + 1) % TAB_COUNT; }
    int Tab() const { return mTab; }
    // The deck tab's unsaved edits, and saving them (the deck tab is not built yet: none).
    bool IsChangeDeck() const { return false; }
    void UpdateDeckList() {}

private:
    int mTab = 0;
};

namespace CardTemplates {
inline constexpr const char* MAIN_CARD_SETTING_DIALOG = "Prefab/UI/Main/MainCardSettingDialog";
inline constexpr const char* USER_PROFILE = "Prefab/UI/Main/PopupUserProfile";
}  // namespace CardTemplates

// The card windows' and page's templates, for the game's start-up.
void RegisterCardTemplates();
