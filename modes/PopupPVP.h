// The versus lobby: the player's nickname, skin picture and rank point, the versus deck, the
// tickets with the time to the next free one, and the versus season board. Its buttons open the
// leaderboard, the season rewards, the records, the deck editor, the bell store, the ticket
// refill and the help; the battle button searches an opponent (CoStartPVPBattle, the steps of
// PvpSearch) and starts the battle. The lobby's registry makes it once per lobby visit.
#pragma once
#include <memory>
#include <vector>

#include "cards/slot/CardSlot.h"
#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Text.h"
#include "framework/WindowBase.h"
#include "framework/WindowResult.h"
#include "modes/LeaderBoardRankList.h"
#include "modes/SeasonBoard.h"

class PopupPVP : public WindowBase {
public:
    using Result = std::shared_ptr<WindowResult<>>;

    void Awake() override;
    void Update() override;
    Type WindowType() const override { return Type::Popup; }
    Result OpenPopup();
    void Close() override;
    void OnBackButton() override { Close(); }

    void OnClickRank();
    void OnClickRankReward();
    void OnClickRecords();
    void OnClickDeck();
    void OnClickStore();
    void OnClickTicketAdd();
    void OnClickHelp();
    void OnClickBattleStart();

    // Refills the deck preview: an empty slot for a place without a card, past the deck's end
    // or holding a card the player does not own.
    void SetupDeck();

    engine::Routine CoWaitRank();
    engine::Routine CoWaitDeckSetting();
    engine::Routine CoWaitBellStore();
    engine::Routine CoWaitTicketRecharge();
    engine::Routine CoStartPVPBattle();

    bool IsInitTime() const { return mBoard && mBoard->IsInitTime(); }
    bool IsSearching() const { return !mSearch.IsDone(); }
    SeasonBoard* Board() const { return mBoard.Get(); }

private:
    void LoadProfile();
    void ShowTickets();

    engine::Ref<engine::Text> mText_RemainTime;
    engine::Ref<LeaderBoardRankListCell> mMyRank;
    engine::Ref<LeaderBoardRankScrollView> mScrollView;
    engine::Ref<engine::Image> mImage_Profile;
    engine::Ref<engine::Text> mText_Nickname;
    engine::Ref<engine::Text> mText_RankPoint;
    engine::Ref<engine::Text> mText_RemainCount;
    engine::Ref<engine::Text> mText_TicketRemainTime;
    std::vector<engine::Ref<CardSlot>> mDecks;
    engine::Ref<SeasonBoard> mBoard;
    engine::Coroutine mSearch;
    Result mResult;
};
