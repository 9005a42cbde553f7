// The two tabs of the social popup: the friend list (with a place for a Facebook-connect
// prompt) and the player search. Both are frames only: no friends are loaded, no search is made
// and nothing is sent; the search field and button take input and do nothing with it.
#pragma once
#include <string>

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "framework/DialogBase.h"
#include "modes/FriendListCell.h"

class SocialDialogBase : public DialogBase {};

class SocialFriendDialog : public SocialDialogBase {
public:
    void Awake() override;
    void Open() override { SocialDialogBase::Open(); }

    engine::Ref<FriendScrollView> mScrollView;
    engine::Ref<engine::GameObject> mObj_FacebookConnect;
};

class SocialSearchDialog : public SocialDialogBase {
public:
    void Awake() override;
    void Open() override { SocialDialogBase::Open(); }

    // Bound to the search field's end of editing and to the search button.
    void OnEndEditSearch(const std::string& /*text*/) {}
    void OnClickSearch() {}

    engine::Ref<engine::GameObject> mObj_Exclamation;
    engine::Ref<engine::GameObject> mObj_SearchData;
};
