// Lobby page 4, the entrance to the side modes: the endless waves (with today's reward state),
// the daily dungeon (plays left today, red when none) and player-versus-player (tickets held;
// this entrance has no level check, the backend's start call has its own). The page's badge is
// the frame's challenge badge.
#pragma once
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Text.h"
#include "lobby/MainDialogBase.h"

class MainChallengeDialog : public MainDialogBase {
public:
    void Awake() override;
    void Start() override { PlaceAt(MainSwipePages::PagesFromMain(MainSwipeType::Challenge)); }
    void Open() override;

    void UpdateTodayReward();
    void OnClickInfiniteWave();
    void OnClickDailyDungeon();
    void OnClickPVP();

private:
    void UpdateTicketText();
    engine::Routine CoWaitInfiniteWave();
    engine::Routine CoWaitPVP();

    engine::Ref<engine::GameObject> mObj_ChallengeExclamationMark;
    engine::Ref<engine::Text> mText_InfiniteWaveTodayReward;
    engine::Ref<engine::Text> mText_DailyDungeonTodayPlay;
    engine::Ref<engine::Text> mText_PVPRemainCount;
};
