// The root window of "MainScene", the lobby. It owns the seven pages on the page strip and the
// bottom buttons that move between them, shows the player's level, experience, nickname and skin
// portrait, keeps the store, challenge and season-pass badges, picks the first page from the
// battle just played, and runs the lobby's entry sequence (MainRootPanelEntry.cpp): owed package
// chests, the tutorial's lobby steps, the once-a-day login job (MainRootPanelLoginJob.cpp) and
// the hidden-package offers. The back key asks whether to quit.
//
// Pages and events: MAIN_OPENCLOSE_DIALOGS (0) makes a page current and closes all but it and its
// neighbours; MAIN_OPEN_BEFORE_MOVE (1) opens a page's neighbours; 2, 3 and 4 move to a page, to
// the store at a scroll position, to a card-setting tab; 11 and 12 set the pass and store badges;
// 34 and 35 rebuild or put away the main page's shaman figure.
#pragma once
#include <string>

#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Text.h"
#include "framework/EnumList.h"
#include "framework/EventRecords.h"
#include "framework/RootPanelBase.h"
#include "lobby/MainDialogBase.h"
#include "lobby/MainSwipeType.h"
#include "widgets/ProgressBar.h"

class MainSwipe;
class MainLobbyDialog;
class MainChallengeDialog;

#ifndef BRACKMOOR_AOS_MARKET
#define BRACKMOOR_AOS_MARKET "market://details?id=com.brackmoor.game"
#endif
#ifndef BRACKMOOR_IOS_MARKET
#define BRACKMOOR_IOS_MARKET "itms-apps://itunes.apple.com/app/id0000000000"
#endif

class MainRootPanel : public RootPanelBase {
public:
    // The store-page links of the rating prompt (build settings).
    static constexpr const char* AOS_MARKET = BRACKMOOR_AOS_MARKET;
    static constexpr const char* IOS_MARKET = BRACKMOOR_IOS_MARKET;
    // The page objects under the strip, by page.
    static constexpr const char* PAGE_NAMES[7] = {"MainLeftEmptyDialog", "MainStoreDialog", "MainCardSettingDialog",
                                                  "MainLobbyDialog", "MainChallengeDialog", "MainShamanPassDialog",
                                                  "MainRightEmptyDialog"};

    class MainDialogBaseList : public EnumList<MainSwipeType, engine::Ref<MainDialogBase>> {};

    void Awake() override;
    // First enabled: the strip's drag limits, the lobby music, the profile block.
    void Start() override;
    // The level and experience of the profile block.
    void Update() override;
    void OnAfterAdd() override;
    void OnFocusIn(bool fromBackground) override;
    void OnBackButton() override;

    MainSwipeType CurrentSwipeType() const { return mCurrentSwipeType; }
    MainDialogBase* Page(MainSwipeType type) const;
    MainLobbyDialog* LobbyPage() const;
    MainChallengeDialog* ChallengePage() const;
    MainSwipe* Swiper() const;
    // The entry sequence started by OnAfterAdd (done once it ends).
    const engine::Coroutine& EntryRoutine() const { return mEntry; }

    // Pages 1 to 5; anything else is ignored with a warning.
    void OnClickBottomButtons(int index);
    void OnClickSocial();
    void OnClickMailBox();
    void OnClickProfile();
    void SetupInfos();
    void MoveToStore(int index, float normalized);
    void MoveToCardSetting(int index, int tabIndex);
    // Recomputes the store badge; also the handler of MAIN_STORE_EXCLAMATION_CHECK (12).
    void StoreExclamationCheck();

    // ---- event handlers ----
    void OpenAndCloseDialogs(std::shared_ptr<EventBase> record);
    void OpenBeforeMove(std::shared_ptr<EventBase> record);
    void MoveClickBottomButtons(std::shared_ptr<EventBase> record);
    void GoToStore(std::shared_ptr<EventBase> record);
    void GoToCardSetting(std::shared_ptr<EventBase> record);
    void ShamanPassComplete(std::shared_ptr<EventBase> record);
    void ProfileUpdate();
    void ReturnToPoolShaman();

protected:
    void RegisterEventHandlers() override;

private:
    void ShowPage(MainSwipeType page);
    void SetButtonHighlight(int index);
    void SaveChangedDeck();
    // Loads the portrait of UserManager.SkinName from bundle "Card".
    void LoadPortrait();
    void ChallengeExclamationCheck();

    engine::Routine CoWaitProfile();
    engine::Routine CoAskQuit();
    // ---- the entry (MainRootPanelEntry.cpp) ----
    engine::Routine CoWaitCheckTutorial();
    engine::Routine CoOpenPendingChests();
    engine::Routine CoOpenCreateGift();
    engine::Routine CoGetHiddenBeginnerPackage(std::shared_ptr<bool> granted);
    engine::Routine CoGetSuperValuePackage(std::shared_ptr<bool> granted);
    engine::Routine CoSetupChapterPackages();
    engine::Routine CoOpenHiddenPackage(std::string keyName);
    // ---- the login job (MainRootPanelLoginJob.cpp) ----
    engine::Routine CoDoItLoginJob();
    engine::Routine CoAskForReview();

    engine::Ref<MainSwipe> mMainSwiper;
    std::vector<engine::Ref<engine::GameObject>> mObj_ButtonEnables;
    MainDialogBaseList mMainDialogs;
    engine::Ref<engine::Image> mImage_CharacterSkin;
    engine::Ref<engine::Text> mText_Level;
    engine::Ref<engine::Text> mText_Nickname;
    engine::Ref<ProgressBar> mProgress_Exp;
    engine::Ref<engine::Text> mText_Exp;
    engine::Ref<engine::GameObject> mObj_Profile;
    engine::Ref<engine::GameObject> mObj_ShamanPassExclamationMark;
    engine::Ref<engine::GameObject> mObj_StoreExclamationMark;
    engine::Ref<engine::GameObject> mObj_ChallengeExclamationMark;
    engine::Ref<engine::GameObject> mObj_ProfileBG;
    MainSwipeType mCurrentSwipeType = MainSwipeType::LeftEmpty;
    engine::Coroutine mEntry;
    engine::Coroutine mPortraitLoad;
};
