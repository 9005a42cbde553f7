// A friend's row of the social popup's friend list: nickname, when they last played, their stage
// and the gift button, usable while no gift went to them yet. Nothing fills the list yet: the
// friends tab has no source of friends.
#pragma once
#include <string>

#include "engine/Button.h"
#include "engine/Ref.h"
#include "engine/Text.h"
#include "widgets/ReuseCell.h"
#include "widgets/ReuseScroller.h"

struct FriendData {
    std::string NickName;
    std::string LastPlayGames;
    int CurrentStage = 0;
    bool IsSend = false;  // a gift already went to this friend
};

class FriendListCell : public ReuseCell, public IReuseCell<FriendData> {
public:
    void Awake() override;
    void UpdateContent(const FriendData& data) override;

    engine::Ref<engine::Text> mText_NickName;
    engine::Ref<engine::Text> mText_LastPlay;
    engine::Ref<engine::Text> mText_CurrentStage;
    engine::Ref<engine::Button> mButton_Send;
};

class FriendScrollView : public ReuseScroller<FriendData> {};
