// The player's profile: the shaman figure in the worn skin, the nickname with its change button,
// the backend id, the upgrade beads with a purchase button and a free-bead video, and two tabs
// (0 the shaman upgrades, 1 the skins). The lobby's profile button, the growth quests of the
// upgrades and the lobby tutorial open it:
//
//   co_await registry->PopupUserProfile()->OpenPopup();
//
// The figure comes from the shaman figure pool and always goes back under the name it was taken
// with (ResourceName); child popups turn it off and on through PROFILE_SHAMAN_ON_OFF. The bead
// button stands at "TopInfo/Button_Bead", where flying bead icons land.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Text.h"
#include "framework/DialogBase.h"
#include "framework/EventManager.h"
#include "framework/WindowBase.h"
#include "framework/WindowResult.h"
#include "widgets/TabGroup.h"

// The common type of the profile's tabs, opened and closed through DialogBase.
class UserProfileDialogBase : public DialogBase {};

class PopupUserProfile : public WindowBase {
public:
    using Result = std::shared_ptr<WindowResult<>>;
    static constexpr float FIGURE_SCALE = 220;
    static constexpr float EFFECT_SECONDS = 1.5f;

    void Awake() override;
    void Start() override;
    void Update() override;
    Type WindowType() const override { return Type::Popup; }
    void Close() override;
    void OnBackButton() override { Close(); }

    Result OpenPopup();
    void OnValueChangedTab(int index);
    int Tab() const { return mTab; }
    void OnClickGetBeadWithAds();
    void OnClickBead();
    void OnClickChangeNickname();

    const std::string& ResourceName() const { return mResourceName; }
    void SetResourceName(std::string name) { mResourceName = std::move(name); }

    engine::Ref<engine::Text> mText_Nickname, mText_UID, mText_Bead;
    std::vector<engine::Ref<UserProfileDialogBase>> mDialogs;
    engine::Ref<TabGroup> mTabGroup;
    engine::Ref<engine::GameObject> mSpineParent;
    engine::Ref<engine::GameObject> mObj_FreeBead;
    engine::Ref<engine::GameObject> mObj_Effect;
    engine::Ref<engine::GameObject> mObj_CurrentShaman;

private:
    void ShamanOnOff(std::shared_ptr<Event_CommonEventArg> record);
    void AdsFinishFreeBead(std::shared_ptr<Event_CommonEventArg> record);
    void EventShamanUpgradeFinish(std::shared_ptr<Event_CommonEventArg> record);
    void TakeFigure();
    void GiveFigureBack();
    static engine::Routine CoGetFreeBead(engine::Ref<PopupUserProfile> self);
    static engine::Routine CoBuyBead(engine::Ref<PopupUserProfile> self);
    static engine::Routine CoChangeNickname(engine::Ref<PopupUserProfile> self);
    static engine::Routine CoEffect(engine::Ref<PopupUserProfile> self);

    std::string mResourceName;
    Result mResult;
    int mTab = 0;
    bool mFreeBeadAsked = false;
    engine::Coroutine mChild;   // the bead or nickname popup under way
};
