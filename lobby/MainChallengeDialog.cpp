/*
 * Fills the page's badge and three labels from the user model and the game settings whenever the
 * page opens, and opens the mode windows through LobbyHooks. Awake has to run first, since it
 * finds the controls the later methods write to. Two of the click handlers start a coroutine that
 * waits for its window and then redraws the one label that window can change.
 */
#include "lobby/MainChallengeDialog.h"

#include "backend/UserManager.h"
#include "data/DataManager.h"
#include "framework/ControlLookup.h"
#include "framework/StringConstants.h"
#include "framework/StringTable.h"
#include "lobby/LobbyBadges.h"
#include "lobby/LobbyHooks.h"

namespace {
UserManager* Model() { return UserManager::Instance.Get(); }
// Opaque red, as red, green, blue and alpha from 0 to 1.
constexpr engine::Color NO_PLAYS_LEFT{1, 0, 0, 1};
}  // namespace

void MainChallengeDialog::Awake() {
    MainDialogBase::Awake();
    auto& root = gameObject();
    mObj_ChallengeExclamationMark = FindControlRef(root, "Obj_ChallengeExclamationMark");
    mText_InfiniteWaveTodayReward = FindControl<engine::Text>(root, "Text_InfiniteWaveTodayReward");
    mText_DailyDungeonTodayPlay = FindControl<engine::Text>(root, "Text_DailyDungeonTodayPlay");
    mText_PVPRemainCount = FindControl<engine::Text>(root, "Text_PVPRemainCount");
}

void MainChallengeDialog::Open() {
    MainDialogBase::Open();
    auto* model = Model();
    if (!model) return;
    const GameSettingProto& settings = DataManager::GameSettings();
    if (auto* badge = mObj_ChallengeExclamationMark.Get()) badge->SetActive(LobbyBadges::Challenge(*model));
    if (auto* plays = mText_DailyDungeonTodayPlay.Get()) {
        // The model's number counts down, so with a setting of 3 a fresh day reads "3/3" and a
        // used-up one "0/3".
        std::string count = std::to_string(model->DailyDungeonPlayCount) + "/" + std::to_string(settings.DailyDungeonPlayCount);
        plays->text = StringTable::GetStringFormatKey(StringConstants::REMAIN_COUNT, count);
        // White is set explicitly because the label keeps its last colour: without it, red would
        // stay after the plays are refilled.
        plays->color = model->DailyDungeonPlayCount <= 0 ? NO_PLAYS_LEFT : engine::Color::White();
    }
    UpdateTicketText();
    UpdateTodayReward();
}

// Called from Open and again after the PVP window, so it checks the model and the label itself.
void MainChallengeDialog::UpdateTicketText() {
    auto* model = Model();
    if (auto* tickets = mText_PVPRemainCount.Get(); tickets && model)
        tickets->text = std::to_string(model->Currency.PVPTicket) + "/" +
                        std::to_string(DataManager::GameSettings().PVPTicketRecharge);
}

void MainChallengeDialog::UpdateTodayReward() {
    auto* model = Model();
    auto* text = mText_InfiniteWaveTodayReward.Get();
    if (!model || !text) return;
    // -1 in the clear count is a marker for a reward already taken, not a number of clears; 0 and
    // above still show it as available.
    bool taken = model->TodayInfiniteWaveClearCount == -1;
    text->text = StringTable::GetString(taken ? StringConstants::ALREADY_GET_TODAY_REWARD
                                              : StringConstants::CAN_GET_TODAY_REWARD);
}

void MainChallengeDialog::OnClickInfiniteWave() { StartCoroutine(CoWaitInfiniteWave()); }

// The wait must come before the update, or the text would be read from the state before the window
// was used.
engine::Routine MainChallengeDialog::CoWaitInfiniteWave() {
    auto panel = LobbyHooks::Call(LobbyHooks::OpenInfiniteWave, "OpenInfiniteWave");
    co_await panel;
    UpdateTodayReward();
}

void MainChallengeDialog::OnClickDailyDungeon() { LobbyHooks::Call(LobbyHooks::OpenDailyDungeon, "OpenDailyDungeon"); }

void MainChallengeDialog::OnClickPVP() { StartCoroutine(CoWaitPVP()); }

engine::Routine MainChallengeDialog::CoWaitPVP() {
    auto pvp = LobbyHooks::Call(LobbyHooks::OpenPVP, "OpenPVP");
    co_await pvp;
    UpdateTicketText();
}
