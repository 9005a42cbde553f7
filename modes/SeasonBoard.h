// The season board a mode window hosts (the versus lobby, the endless-wave window): the season's
// top list, the player's own row and the countdown to the season's end, with the reset window
// around the reset in which the window refuses to start a battle. The host adds this component
// to its template, binds it in Awake and drives it:
//
//   mBoard->Setup(SeasonBoard::PVP(), mScrollView, mMyRank, mText_RemainTime);   // Awake
//   co_await mBoard->CoLoad();            // each opening (the host's loader routine)
//   mBoard->UpdateCountdown();            // each frame while the window is shown
//   if (mBoard->IsInitTime()) ...         // refuse the start
//
// The first load of a lobby visit fixes the season's end and, when the previous season's reward
// is still waiting, opens that mode's previous-season popup; later loads refresh only the lists.
#pragma once
#include <functional>
#include <optional>
#include <string>

#include "engine/DateTime.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Text.h"
#include "framework/GameSaveData.h"
#include "modes/LeaderBoardAnswer.h"
#include "modes/LeaderBoardRankList.h"

class SeasonBoard : public engine::Component {
public:
    struct Settings {
        std::string Statistic;
        bool NeedsEntryList = false;   // an answer without its entry list is asked again
        std::optional<engine::DateTime> GameSaveData::*StoredResetTime = nullptr;
        std::function<bool()> IsPreviousSeasonDue;
        std::function<void(int version)> OpenPreviousSeason;   // with the current season's version
    };
    // The versus board ("PVP") and the endless-wave board ("InfiniteWave") with their popups.
    static Settings PVP();
    static Settings InfiniteWave();

    void Setup(Settings settings, engine::Ref<LeaderBoardRankScrollView> list,
               engine::Ref<LeaderBoardRankListCell> ownRow, engine::Ref<engine::Text> countdown);

    engine::Routine CoLoad();
    void UpdateCountdown();

    bool IsInitTime() const { return mIsInitTime; }
    const std::optional<engine::DateTime>& RemainTime() const { return mRemainTime; }
    int Version() const { return mVersion; }
    bool IsLoaded() const { return mLoaded; }

private:
    std::optional<engine::DateTime>* StoredReset() const;

    Settings mSettings;
    engine::Ref<LeaderBoardRankScrollView> mList;
    engine::Ref<LeaderBoardRankListCell> mOwnRow;
    engine::Ref<engine::Text> mText_RemainTime;
    std::optional<engine::DateTime> mRemainTime;
    bool mIsInitTime = false;
    bool mSeasonChecked = false;   // the previous-season check ran in this lobby visit
    bool mLoaded = false;
    int mVersion = 0;
};
