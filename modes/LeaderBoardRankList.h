// The row of every leaderboard list and the list itself. A row shows the rank (the first three
// places with their medal and coloured number, the others on the plain frame), the name and the
// statistic value; the empty row (no entry) shows "-" beside the player's own nickname, for an
// own row when the player is not on the board.
#pragma once
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/Text.h"
#include "engine/Vector.h"
#include "modes/LeaderBoardAnswer.h"
#include "widgets/ReuseCell.h"
#include "widgets/ReuseScroller.h"

class LeaderBoardRankListCell : public ReuseCell, public IReuseCell<LeaderBoardEntry> {
public:
    static constexpr engine::Color kFirst{255 / 255.f, 246 / 255.f, 78 / 255.f, 1};
    static constexpr engine::Color kSecond{185 / 255.f, 185 / 255.f, 185 / 255.f, 1};
    static constexpr engine::Color kThird{192 / 255.f, 158 / 255.f, 99 / 255.f, 1};

    void Awake() override;
    void UpdateContent(const LeaderBoardEntry& entry) override { UpdateContent(&entry); }
    // Null: the empty own row.
    void UpdateContent(const LeaderBoardEntry* entry);

private:
    engine::Ref<engine::GameObject> mObj_BG;
    engine::Ref<engine::Image> mImage_Rank;
    engine::Ref<engine::GameObject> mText_Rankinfo;
    engine::Ref<engine::Text> mText_Rank;
    engine::Ref<engine::Text> mText_Nickname;
    engine::Ref<engine::Text> mText_Wave;
};

class LeaderBoardRankScrollView : public ReuseScroller<LeaderBoardEntry> {};
