// Lobby page 3, the main page: the player's shaman figure with an animal figure beside it, the
// talisman (star) chest, the daily-quest chest, the stage, reverse and versus entrances, the
// card-book, achievement and shaman-upgrade badges, the growth-quest button, a package banner
// turning every 3 seconds and the buttons of the time-limited offers. Nearly every button opens
// one window and, once it closes, refreshes what that window can change (MainLobbyButtons.cpp);
// the offer buttons and the random re-offer are in MainLobbyOffers.cpp.
//
// The page's set-up runs once, when it is first enabled; the lobby frame waits for it (IsSetup)
// before its entry sequence. The set-up ends even when the animal figure cannot be loaded.
#pragma once
#include <string>
#include <vector>

#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Text.h"
#include "framework/WindowResult.h"
#include "lobby/MainDialogBase.h"
#include "widgets/ProgressBar.h"

class MainLobbyDialog : public MainDialogBase {
public:
    static constexpr float PACKAGE_SLIDE_SECONDS = 3.0f;
    static constexpr const char* DECORATION_FIGURE = "A_05";

    void Awake() override;
    void Start() override;
    void Update() override;
    void Open() override;

    void UpdateShaman(bool isReturn);
    void OnOffUpgradeArrow();
    int GetNeedBead() const;
    void RefreshTailsmanPoint();
    void SetupHiddenStores();
    void UpdateGrowQuest();
    // The ad-chest offer, also started by the lobby frame after a battle.
    engine::Routine CoWaitAdsPot();
    void StartAdsPot() { StartCoroutine(CoWaitAdsPot()); }

    // ---- buttons (MainLobbyButtons.cpp) ----
    void OnClickBattleStart();
    void OnClickReverse();
    void OnClickPVP();
    void OnClickGetReward();
    void OnClickDailyQuest();
    void OnClickSetting();
    void OnClickDailyReward();
    void OnClickSpecialDailyReward();
    void OnClickQuestionMark();
    void OnClickBook();
    void OnClickAchievement();
    void OnClickGrowUpQuest();
    void OnClickRanking();
    void OnClickNotice();
    void OnClickPot();
    void OnClickSpecialPackage();
    void OnClickHiddenBeginner();
    void OnClickChapterPackage();
    void OnClickSuperValuePackage();
    void OnClickHiddenStore(bool isStage);
    void OnClickPackageInfos();
    void OnClickCafe();

    // ---- event handlers ----
    void TutorialFinish();
    void EventUpdateGrowQuest() { UpdateGrowQuest(); }

    int PackageIndex() const { return mPackageIndex; }
    engine::GameObject* ShamanFigure() const { return mObj_Shaman.Get(); }
    engine::GameObject* DecorationFigure() const { return mDecoration.Get(); }

protected:
    void RegisterEventHandlers() override;

private:
    engine::Routine CoSetup();
    void ShowPackageSlide(int index);
    void RefreshLobbyPackage();
    void RefreshPotParticle();
    void RefreshBookBadge();
    void RefreshAchievementBadge();
    void RefreshAchievementAndArrow();
    void SetupDailyQuestChest();
    // A window opened through a hook, waited on, then `after` on this page.
    engine::Routine CoWaitThen(std::shared_ptr<WindowResult<>> window, void (MainLobbyDialog::*after)());
    engine::Routine CoWaitGetChest();
    engine::Routine CoWaitRestoreHiddenStore(std::string key);
    void RestoreRandomOffer();

    engine::Ref<ProgressBar> mProgress_Bonus;
    engine::Ref<engine::Text> mText_Progress;
    engine::Ref<engine::GameObject> mDailyQuest;
    engine::Ref<engine::GameObject> mObj_ExclamationMark;
    engine::Ref<engine::GameObject> mStageButton, mReverseButton, mBeginnerButton, mChapterPackage, mSuperValuePackage;
    engine::Ref<engine::GameObject> mSpineParent;
    engine::Ref<engine::GameObject> mObj_OnReverse, mObj_OffReverse;
    engine::Ref<engine::GameObject> mObj_CanGetReward, mObj_UntilNextBonus;
    engine::Ref<engine::GameObject> mObj_AchievementExclamationMark;
    engine::Ref<engine::GameObject> mObj_ShamanUpgradeArrow;
    engine::Ref<engine::GameObject> mObj_PotParticle;
    engine::Ref<engine::GameObject> mObj_OnPVP, mObj_OffPVP;
    engine::Ref<engine::Image> mImage_GrowUpQuest;
    engine::Ref<engine::GameObject> mObj_GrowUpQuestExclamation;
    engine::Ref<engine::Text> mText_QuestText;
    engine::Ref<engine::GameObject> mObj_SpecialDailyReward;
    std::vector<engine::Ref<engine::GameObject>> mObj_PackageInfo;
    engine::Ref<engine::GameObject> mObj_LobbyPackage;
    float mPackageTime = 0;
    int mPackageIndex = 0;
    engine::Ref<engine::GameObject> mObj_Shaman;
    std::string mShamanName;  // the skin the figure was taken for
    engine::Ref<engine::GameObject> mDecoration;
    std::vector<engine::Ref<engine::Button>> mButtons;
};
