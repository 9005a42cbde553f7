// The profile's skin tab: every shaman skin listed with the worn one marked and the ones not owned
// greyed, the owned count, the colour popup for an owned skin (a toast says how to get one not
// owned) and the stats popup of the bonuses skins give. The profile opens it as tab 1; around each
// child popup it turns the profile's figure off and on, and after the colour popup the profile
// takes its figure under the name of the skin now worn.
#pragma once
#include "cards/CharacterSkinList.h"
#include "cards/PopupUserProfile.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Text.h"

class UserProfileSkinDialog : public UserProfileDialogBase {
public:
    void Awake() override;
    void Open() override;

    void OnClickSkin(CharacterSkinListCell& cell);
    void OnClickStatInfo();
    bool IsBusy() const { return !mChild.IsDone(); }

    engine::Ref<CharacterSkinScrollView> mScrollView;
    engine::Ref<engine::Text> mText_HasSkin;

private:
    void ShowRows();
    static engine::Routine CoSelectColour(engine::Ref<UserProfileSkinDialog> self, CharacterSkinProto row);
    static engine::Routine CoStats();

    engine::Coroutine mChild;   // the colour or stats popup under way
};
