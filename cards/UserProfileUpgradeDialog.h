// The profile's upgrade tab: the account level, experience, stage progress and battle-upgrade
// allowance, and the four shaman upgrade tracks (Heart hit points, the Attacker, Tanker and
// Helper bonuses). A track goes up one level with beads through the confirmation popup (the bead
// purchase opens instead when beads are short) or, once per cool-down, after a rewarded video
// followed by the result popup. The profile opens it as tab 0:
//
//   dialog->Open();   // refreshes everything
//
// Around every child popup it turns the profile's figure off and on (PROFILE_SHAMAN_ON_OFF).
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "backend/RequestEnums.h"
#include "cards/PopupUserProfile.h"
#include "engine/DateTime.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Text.h"
#include "framework/EnumList.h"
#include "framework/EventManager.h"
#include "widgets/ProgressBar.h"

class UserProfileUpgradeDialog : public UserProfileDialogBase {
public:
    class UpgradeTypeTexts : public EnumList<ShamanUpgradeType, engine::Ref<engine::Text>> {};

    void Awake() override;
    void Update() override;
    void Open() override;

    void OnClickGemUpgrade(int index);
    void OnClickAdsUpgrade(int index);
    // The beads the next level of the current track costs.
    int GetNeedGem() const;
    // The track values and the costs of their next levels.
    void RefreshTracks();

    ShamanUpgradeType CurrentType() const { return mCurrentType; }
    const std::optional<engine::DateTime>& RemainTime() const { return mRemainTime; }
    bool IsBusy() const { return !mChild.IsDone(); }

    engine::Ref<engine::Text> mText_Level, mText_Exp, mText_CurrentStage, mText_Upgrade;
    engine::Ref<ProgressBar> mProgress_Exp;
    std::vector<engine::Ref<engine::Text>> mText_Times;
    UpgradeTypeTexts mUpgradeStats, mIncreaseStats, mBeadValues;

protected:
    void RegisterEventHandlers() override;

private:
    void AdsFinishContinueGame(std::shared_ptr<Event_CommonEventArg> record);
    void EventProfileBeadUpdate(std::shared_ptr<Event_CommonEventArg> record);
    // Toast 20057 when the track cannot go further.
    bool RefuseAtMax(ShamanUpgradeType type) const;
    static engine::Routine CoGemUpgrade(engine::Ref<UserProfileUpgradeDialog> self, ShamanUpgradeType type);
    static engine::Routine CoAdsUpgrade(engine::Ref<UserProfileUpgradeDialog> self, ShamanUpgradeType type);
    static engine::Routine CoIncrease(engine::Ref<UserProfileUpgradeDialog> self, ShamanUpgradeType type);

    ShamanUpgradeType mCurrentType = ShamanUpgradeType::Heart;
    std::optional<engine::DateTime> mRemainTime;
    bool mAdsAsked = false;      // this tab asked for the running video
    engine::Coroutine mChild;    // the child popup or claim under way
};
