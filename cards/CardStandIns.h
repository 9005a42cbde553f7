// Stand-ins for the card, deck and shaman windows and the card-setting page until those screens
// are built: each window opens with its name and a close button and is done when closed; the
// operations the lobby and the other screens call are here with their final signatures. The
// cards' own issue replaces each class with the real one under the same name and template.
#pragma once
#include <vector>

#include "backend/CardData.h"
#include "backend/RequestEnums.h"
#include "backend/StandInPopup.h"
#include "cards/PopupBuyUpgradeBead.h"
#include "cards/PopupNewSkin.h"
#include "cards/PopupSelectSkinColor.h"
#include "cards/PopupSkinStats.h"
#include "cards/PopupUserProfile.h"
#include "cards/ShamanUpgradePopups.h"
#include "engine/Routine.h"
#include "lobby/MainDialogBase.h"

#define BRACKMOOR_CARD_STAND_IN(Window)                      \
    class Window : public StandInPopup {                     \
    public:                                                  \
        Result OpenPopup() { return OpenStandIn(); }         \
    };

BRACKMOOR_CARD_STAND_IN(PopupApplySynergy)
BRACKMOOR_CARD_STAND_IN(PopupBook)
BRACKMOOR_CARD_STAND_IN(PopupPVPDeckSetting)
BRACKMOOR_CARD_STAND_IN(PopupSetSynergy)
BRACKMOOR_CARD_STAND_IN(PopupSynthesisResult)
#undef BRACKMOOR_CARD_STAND_IN

// Which list the card information popup browses.
enum class CardUpgradeSort { BattleDeck = 0, CardList = 1, NotHaveList = 2 };

// The card information and upgrade popup, browsing the list of `openType` from `index` for the
// team `selectTeamIndex`. At tutorial progress 4 it opens the tutorial overlay at
// CardSettingInfoTabs.
class PopupUpgradeAndInfo : public StandInPopup {
public:
    Result OpenPopup() { return OpenStandIn(); }
    Result OpenPopup(int index, std::vector<CardData> cardDataList, std::vector<CardData> notHaveCardList,
                     CardUpgradeSort openType, int selectTeamIndex);
    const std::vector<CardData>& Cards() const { return mCards; }
    int Index() const { return mIndex; }
    CardUpgradeSort OpenType() const { return mOpenType; }
    int SelectTeamIndex() const { return mSelectTeamIndex; }

private:
    std::vector<CardData> mCards;
    int mIndex = 0;
    CardUpgradeSort mOpenType = CardUpgradeSort::CardList;
    int mSelectTeamIndex = 0;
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
    // The tutorial's tab change, without the tabs' first-visit help.
    void SetTabGroupForTutorial(int tabIndex) { mTab = tabIndex; }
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
