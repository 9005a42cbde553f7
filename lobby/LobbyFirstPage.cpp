/*
 * Turns the record of the last battle into the choice the lobby opens with. The record's Type
 * picks the branch, and a stage or reverse record is then cast to its own class for its fail move.
 * TakeFrom puts one weak pointer in front of For, so the same record gives its choice once and the
 * plain defaults after that.
 */
#include "lobby/LobbyFirstPage.h"

#include "battle/ModeBattleInfos.h"

namespace {

// The record whose follow-ups already ran (weakly: a new battle makes a new record).
std::weak_ptr<BattleInfoBase> gTaken;

::FailMoveType FailMoveOf(const BattleInfoBase& record) {
    if (auto* stage = dynamic_cast<const StageBattleInfo*>(&record)) return stage->FailMoveType;
    if (auto* reverse = dynamic_cast<const ReverseBattleInfo*>(&record)) return reverse->FailMoveType;
    return ::FailMoveType::Main;
}

bool IsTrialSpeed(const BattleInfoBase& record) {
    auto* wave = dynamic_cast<const InfiniteWaveBattleInfo*>(&record);
    return wave && wave->IsTrialSpeed;
}

}  // namespace

LobbyFirstPage LobbyFirstPage::For(const BattleInfoBase* record) {
    LobbyFirstPage choice;
    if (!record) return choice;
    switch (record->Type) {
        case StageType::Stage:
        case StageType::Reverse:
            switch (FailMoveOf(*record)) {
                case ::FailMoveType::Deck: choice.page = MainSwipeType::CardSetting; break;
                case ::FailMoveType::Ads: choice.adsPot = true; break;
                case ::FailMoveType::Main: break;
            }
            break;
        case StageType::InfiniteWave:
            choice.page = MainSwipeType::Challenge;
            choice.infiniteWave = true;
            choice.tripleSpeedOffer = IsTrialSpeed(*record);
            break;
        case StageType::PVP: choice.pvp = true; break;
        default: break;
    }
    // Set outside the switch, so a record whose type has no case can still lead to the store.
    choice.goToStore = record->GoToStore;
    return choice;
}

LobbyFirstPage LobbyFirstPage::TakeFrom(const std::shared_ptr<BattleInfoBase>& record) {
    // An expired gTaken also locks to null, but both ways lead to the defaults.
    if (!record || gTaken.lock() == record) return For(nullptr);
    gTaken = record;
    return For(record.get());
}

void LobbyFirstPage::ResetTaken() { gTaken.reset(); }
