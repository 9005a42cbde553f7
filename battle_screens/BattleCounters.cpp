// The panel's counters and clock: the speed button and the triple-speed trial, the elixir
// speed-up banner, the countdown of reverse-type battles, goals and talismans, the kill counter
// with its summon bonus, and the versus round counter.
#include <memory>

#include "backend/LiveSaveRecords.h"
#include "backend/NetworkManager.h"
#include "backend/RequestBattles.h"
#include "backend/ResponseBase.h"
#include "backend/UserManager.h"
#include "battle/BattleInputLog.h"
#include "battle/BattleManager.h"
#include "battle/ModeBattleInfos.h"
#include "battle_screens/BattleRootBottomController.h"
#include "battle_screens/BattleRootPanel.h"
#include "battle_screens/BattleScreenRules.h"
#include "data/DataManager.h"
#include "engine/Time.h"
#include "framework/GameInstanceManager.h"
#include "framework/GameSaveData.h"
#include "framework/InterfaceAnimation.h"
#include "framework/ResourceManager.h"
#include "framework/StringConstants.h"
#include "framework/StringTable.h"
#include "framework/ToastManager.h"
#include "framework/TimeSpanFormat.h"

namespace {
// Returns a shared pointer, so a caller that keeps it also keeps the record alive. Null without a
// game instance manager or a record.
std::shared_ptr<BattleInfoBase> Record() {
    auto* game = GameInstanceManager::Instance.Get();
    return game ? game->NextBattleInfo : nullptr;
}

// The trial's record on the server, sent from the game instance manager: it outlives the battle,
// so a finish or a scene change does not cut the call off. Sent again, as the same call, after
// each failure to reach the server; a refusal by the rules is a toast and the battle goes on.
engine::Routine CoSendTrialSpeed() {
    std::shared_ptr<NetworkRequest<ResponseSimple>> call;
    for (;;) {
        // Looked up on every pass, since the manager may have gone while the last call was
        // awaited.
        auto* network = NetworkManager::Instance.Get();
        if (!network) co_return;
        call = call ? network->SendAgain(*call, false)
                    : network->SendRequest<RequestUpdateTrialSpeed, ResponseSimple>(RequestUpdateTrialSpeed(), false,
                                                                                     RefusalNotice::ByCaller);
        co_await call;
        if (call->IsSucceeded) co_return;
        if (call->HasGameError) {
            if (auto* toast = ToastManager::Instance.Get()) toast->Show(call->GameErrorCode);
            co_return;
        }
        // The next attempt waits for the error popup to end, or for one frame when there is none,
        // so a failing call is not repeated within the same frame.
        if (call->ErrorPopup) co_await call->ErrorPopup;
        else co_await engine::NextFrame();
    }
}
}  // namespace

// Changes the picture only; the clock is set in SetupQuickly. A speed outside 1 to 3 leaves the
// button without a sprite.
void BattleRootPanel::ShowQuicklyPicture(int speed) {
    auto* image = mImage_Quickly.Get();
    if (!image) return;
    auto* resources = ResourceManager::Instance.Get();
    // Without the shared art the pictures go by their names.
    auto pick = [resources](std::string ResourceManager::*field, const char* name) {
        return resources && !(resources->*field).empty() ? resources->*field : std::string(name);
    };
    switch (speed) {
        case 1: image->sprite = pick(&ResourceManager::X1, "X1"); break;
        case 2: image->sprite = pick(&ResourceManager::X2, "X2"); break;
        case 3: image->sprite = pick(&ResourceManager::X3, "X3"); break;
        default: image->sprite.clear(); break;
    }
}

// Applies the saved speed to the button and the clock together, so both click handlers write the
// save first and then call this. Without a save the speed is 1.
void BattleRootPanel::SetupQuickly() {
    auto* save = LiveSaveRecords::CurrentGameSave();
    int speed = save ? save->QuicklySpeed : 1;
    // A value outside 1..3 would stop the clock: it is taken as 1.
    speed = BattleScreenRules::UsableSpeed(speed);
    ShowQuicklyPicture(speed);
    engine::Time::SetTimeScale(static_cast<float>(speed));
}

void BattleRootPanel::OnClickQuickly() {
    if (mIsFinished) return;
    BattleInputLog::Took(BattleAction::Speed);
    auto* save = LiveSaveRecords::CurrentGameSave();
    if (!save) return;
    auto* model = UserManager::Instance.Get();
    // Triple speed is open to a user who owns it or to a panel whose trial has begun; NextSpeed
    // gets the two as one flag.
    save->QuicklySpeed = BattleScreenRules::NextSpeed(save->QuicklySpeed, (model && model->HasTripleSpeed) || mIsTrialSpeed);
    SetupQuickly();
}

// Begins the trial at once, without waiting for the server: the offer is hidden, the user model
// and this panel are flagged, and the speed goes to 3. The server call is started last and its
// result does not undo any of this.
void BattleRootPanel::OnClickTrialTripleSpeed() {
    if (mIsFinished) return;
    BattleInputLog::Took(BattleAction::TrialSpeed);
    if (auto* trial = mObj_Trial_X3Speed.Get()) trial->SetActive(false);
    if (auto* model = UserManager::Instance.Get()) model->TrialTripleSpeed = true;
    // Only an endless battle's record carries the flag; for another mode, or no record, the cast
    // gives null and the step is skipped.
    if (auto* endless = dynamic_cast<InfiniteWaveBattleInfo*>(Record().get())) endless->IsTrialSpeed = true;
    mIsTrialSpeed = true;
    if (auto* save = LiveSaveRecords::CurrentGameSave()) save->QuicklySpeed = 3;
    SetupQuickly();
    if (auto* game = GameInstanceManager::Instance.Get()) game->StartCoroutine(CoSendTrialSpeed());
}

// The elixir change comes first and does not wait for the banner; the returned handle is that of
// the banner's animation.
engine::Coroutine BattleRootPanel::SpeedUp() {
    if (auto* bottom = mBottomController.Get()) bottom->DoubleSpeedElixir();
    return PlayActiveAnimation(mAnim_SpeedUp);
}

// Counts down once per frame until time runs out or the panel is gone. The panel and the label are
// held as references and looked up again after each wait, because either can be destroyed between
// frames.
engine::Routine BattleRootPanel::CoUpdateTime(engine::Ref<BattleRootPanel> self, float time, engine::Ref<engine::Text> label) {
    auto* game = GameInstanceManager::Instance.Get();
    // The mode is settled once, before the first frame; it decides whether the speed-up can happen
    // and which finish is called.
    bool isReverse = game && dynamic_cast<ReverseBattleInfo*>(game->NextBattleInfo.get());
    const float speedUpTime = DataManager::GameSettings().ReverseGameSpeedUpTime;
    while (true) {
        time -= engine::Time::DeltaTime();
        auto* panel = self.Get();
        if (!panel) co_return;
        panel->mReverseTime = time;
        // The time stays under the threshold for the rest of the countdown, so the IsSpeedUp test
        // is what keeps the speed-up from being started on each of those frames.
        if (isReverse && !panel->IsSpeedUp() && time <= speedUpTime) panel->SpeedUp();
        if (time <= 0) {
            // Written out as text because the time has usually passed zero by part of a frame
            // here.
            if (auto* text = label.Get()) text->text = "00:00";
            // An effect factor of 0 marks a lit talisman, as UpdateGoalCount sets it; unlit ones
            // get 0.9. The exact comparison works because 0 is assigned, not calculated.
            int lit = 0;
            for (auto& talisman : panel->mUIEffect_Talismans)
                if (auto* effect = talisman.Get(); effect && effect->EffectFactor() == 0) ++lit;
            // Both finishes raise FINISH_BATTLE, which stops this routine: the finish is called once.
            if (auto* battle = BattleManager::Instance.Get()) {
                if (isReverse) battle->FinishedReverseBattle(lit);
                else battle->FinishedDailyDungeonReverseBattle(lit);
            }
            co_return;
        }
        // The fraction is cut off, so 59.9 seconds show as 59, and the last second before the end
        // shows as zero.
        if (auto* text = label.Get()) text->text = ExtensionComponents::FormatTimeSpan(static_cast<int>(time));
        co_await engine::NextFrame();
    }
}

// Counts one more goal, redraws the bar and the talismans, and returns true once the battle's
// total is reached. A record that is neither a reverse battle nor a daily dungeon has no goals:
// nothing is counted and the answer is false.
bool BattleRootPanel::UpdateGoalCount() {
    // Kept for the whole method, since counts points into this record.
    auto record = Record();
    const std::vector<int>* counts = nullptr;
    int total = 0;
    if (auto* reverse = dynamic_cast<ReverseBattleInfo*>(record.get())) {
        counts = &reverse->ClearCounts;
        total = reverse->TotalClearCount;
    } else if (auto* dungeon = dynamic_cast<DailyDungeonBattleInfo*>(record.get())) {
        counts = &dungeon->ClearCounts;
        total = dungeon->TotalClearCount;
    }
    if (!counts) return false;
    ++mGoalCount;
    if (auto* bar = mProgress_Reverse.Get()) {
        auto* fill = bar->mFillImage.Get();
        bar->SetFillAmount(BattleScreenRules::GoalProgress(mGoalCount, *counts, fill ? fill->FillAmount() : 0));
    }
    // Each talisman is set again from the new count, not just the one that may have changed, so
    // the display does not depend on earlier calls.
    for (std::size_t i = 0; i < mUIEffect_Talismans.size(); ++i)
        if (auto* effect = mUIEffect_Talismans[i].Get())
            effect->SetEffectFactor(BattleScreenRules::TalismanLit(i, mGoalCount, *counts) ? 0 : 0.9f);
    // A pulse that is still active is left alone, so goals in quick succession do not restart it.
    if (auto* pulse = mAnim_MonsterCount.Get(); pulse && !pulse->IsActiveAndEnabled())
        ExtensionComponents::StartUIAnimation(this, pulse, false);
    // The count is held at the total, so later calls answer true again: with a total of 30, the
    // 31st call goes to 31, then back to 30.
    if (mGoalCount >= total) {
        mGoalCount = total;
        return true;
    }
    return false;
}

// Counts a kill according to the mode. Stages and wave-type daily dungeons show the monsters left
// and can earn a summon, versus battles only show the monsters left, and other modes ignore the
// call.
void BattleRootPanel::DieMonster() {
    auto record = Record();
    if (!record) return;
    bool waveDungeon = false;
    // A reverse daily dungeon stays false here; its progress is the goal count of UpdateGoalCount.
    if (auto* dungeon = dynamic_cast<DailyDungeonBattleInfo*>(record.get())) waveDungeon = !dungeon->IsReverse;
    if (record->Type == StageType::Stage || waveDungeon) {
        ++mCurrentDieMonsterCount;
        if (auto* text = mText_MonsterRemainCount.Get())
            text->text = std::to_string(mMaxDieMonsterCount - mCurrentDieMonsterCount);
        if (auto* pulse = mAnim_MonsterCount.Get(); pulse && !pulse->IsActiveAndEnabled())
            ExtensionComponents::StartUIAnimation(this, pulse, false);
        // Tested after the kill is added, so the kill that meets the condition earns the summon
        // itself. The record is raised before the bottom bar is told to update, and also when
        // there is no bar.
        if (BattleScreenRules::EarnsSummon(mCurrentDieMonsterCount, DataManager::GameSettings().GetCreateTileCondition)) {
            ++record->SummonCount;
            if (auto* bottom = mBottomController.Get()) bottom->UpdateTileCount();
        }
    } else if (record->Type == StageType::PVP) {
        ++mCurrentDieMonsterCount;
        if (auto* text = mText_PVPMonsterRemainCount.Get())
            text->text = std::to_string(mMaxDieMonsterCount - mCurrentDieMonsterCount);
    }
}

// Adds up the clear counts of the monster groups in the round's stage row. A group listed twice
// counts twice, and an id without a row adds nothing. The total is 0 outside a versus battle or
// when the round has no row.
int BattleRootPanel::PVPRoundTotal(int round) {
    auto* versus = dynamic_cast<PVPBattleInfo*>(Record().get());
    if (!versus) return 0;
    int row = BattleScreenRules::PVPRoundRow(round, versus->StageProtoData.size());
    if (row < 0) return 0;
    int total = 0;
    const auto& groups = DataManager::PVP_MonsterGroups();
    for (int id : versus->StageProtoData[static_cast<std::size_t>(row)].MonsterGroupID)
        if (const MonsterGroupPVPProto* group = groups.Find(id)) total += group->ClearCount;
    return total;
}

engine::Coroutine BattleRootPanel::CoWaitUpdatePVPRound(int wave) {
    return StartCoroutine(CoUpdatePVPRound(engine::Ref<BattleRootPanel>(this), wave));
}

// Resets the counter for a new round. DieMonster shows the maximum less the kills, so both numbers
// are replaced together, before any wait; a kill between the two would otherwise mix the old round
// with the new.
engine::Routine BattleRootPanel::CoUpdatePVPRound(engine::Ref<BattleRootPanel> self, int index) {
    auto* panel = self.Get();
    if (!panel) co_return;
    panel->mCurrentDieMonsterCount = 0;
    int total = PVPRoundTotal(index);
    panel->mMaxDieMonsterCount = total;
    if (auto* text = panel->mText_PVPMonsterRemainCount.Get()) text->text = std::to_string(total);
    if (auto* text = panel->mText_PVPWave.Get()) text->text = StringTable::GetStringFormatKey(StringConstants::PVP_ROUND, index);
    if (auto* text = panel->mText_PVPMonsterTotalCount.Get()) text->text = "/" + std::to_string(total);
    // The texts are already set; this only makes whoever awaits the routine wait one more frame.
    co_await engine::NextFrame();
}
