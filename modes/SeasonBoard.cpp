/*
 * Runs one season board for either mode, with the differences held in Settings. CoLoad reads the
 * board, fills the list and own row, renews the stored reset time in the save and runs the
 * previous-season check; UpdateCountdown then works each frame from the season end and stored time
 * that were left behind. The timing decisions themselves are made in SeasonBoardRules.
 */
#include "modes/SeasonBoard.h"

#include <memory>

#include "backend/LiveSaveRecords.h"
#include "backend/UserManager.h"
#include "data/DataManager.h"
#include "lobby/MainWindowLinker.h"
#include "modes/PopupInfiniteWaveRankReward.h"
#include "modes/PopupPVPRankReward.h"
#include "modes/SeasonBoardRules.h"
#include "modes/SeasonCalls.h"

namespace {

constexpr int kTopCount = 100;

int RankInitMinutes() { return DataManager::GameSettings().RankInitTime; }

}  // namespace

SeasonBoard::Settings SeasonBoard::PVP() {
    Settings settings;
    settings.Statistic = "PVP";
    settings.NeedsEntryList = true;
    // A member pointer names the field, not a value, so StoredReset can apply it to whichever save
    // is current.
    settings.StoredResetTime = &GameSaveData::PVPRankInitTime;
    settings.IsPreviousSeasonDue = [] {
        auto* model = UserManager::Instance.Get();
        // Without a user model nothing counts as due, and no popup opens.
        return model && SeasonBoardRules::IsPVPRewardDue(model->PVPRankRewardData);
    };
    settings.OpenPreviousSeason = [](int version) {
        auto* linker = MainWindowLinker::Instance.Get();
        if (auto* popup = linker ? linker->PopupPVPRankReward() : nullptr) popup->OpenPopup(version);
    };
    return settings;
}

SeasonBoard::Settings SeasonBoard::InfiniteWave() {
    Settings settings;
    settings.Statistic = "InfiniteWave";
    settings.StoredResetTime = &GameSaveData::InfiniteWaveRankInitTime;
    settings.IsPreviousSeasonDue = [] {
        auto* model = UserManager::Instance.Get();
        return model && SeasonBoardRules::IsInfiniteWaveRewardDue(model->InfiniteWaveRankReward);
    };
    settings.OpenPreviousSeason = [](int version) {
        auto* linker = MainWindowLinker::Instance.Get();
        if (auto* popup = linker ? linker->PopupInfiniteWaveRankReward() : nullptr) popup->OpenPopup(version);
    };
    return settings;
}

void SeasonBoard::Setup(Settings settings, engine::Ref<LeaderBoardRankScrollView> list,
                        engine::Ref<LeaderBoardRankListCell> ownRow, engine::Ref<engine::Text> countdown) {
    mSettings = std::move(settings);
    mList = std::move(list);
    mOwnRow = std::move(ownRow);
    mText_RemainTime = std::move(countdown);
}

// Points into the current save, so writing through it changes the save. Fetch it anew for each use
// instead of keeping it; it is null without a save or a configured field.
std::optional<engine::DateTime>* SeasonBoard::StoredReset() const {
    auto* save = LiveSaveRecords::CurrentGameSave();
    if (!save || !mSettings.StoredResetTime) return nullptr;
    return &(save->*mSettings.StoredResetTime);
}

engine::Routine SeasonBoard::CoLoad() {
    engine::Ref<SeasonBoard> self(this);
    // The countdown is hidden and the version 0 until an answer arrives; after a failed read both
    // stay so.
    if (auto* text = mText_RemainTime.Get()) text->gameObject().SetActive(false);
    mVersion = 0;
    auto answer = std::make_shared<std::optional<LeaderBoardAnswer>>();
    co_await SeasonCalls::CoReadLeaderBoard(LeaderBoardRequest(mSettings.Statistic, kTopCount), false,
                                            mSettings.NeedsEntryList, answer);
    if (!self || !*answer) co_return;
    const LeaderBoardAnswer& board = **answer;
    mVersion = board.Version;

    const auto shown = SeasonBoardRules::ShownEntries(board.Entries);
    auto* model = UserManager::Instance.Get();
    // The own row is searched in the filtered entries, so a player whose value is 0 gets null
    // here.
    if (auto* own = mOwnRow.Get()) own->UpdateContent(SeasonBoardRules::OwnEntry(shown, model ? model->ID : ""));
    if (auto* list = mList.Get()) list->SetCellData(shown);

    const auto now = engine::DateTime::Now();
    if (auto* stored = StoredReset()) {
        auto renewed = SeasonBoardRules::RenewStoredReset(*stored, board.NextReset, now, RankInitMinutes());
        *stored = renewed.Stored;
        // The flag is cleared only here, when an earlier stored window has passed; the countdown
        // can only set it.
        if (renewed.ClearFlag) mIsInitTime = false;
    }
    mLoaded = true;

    // Kept once set, so later loads do not move the season end.
    if (!mRemainTime && board.NextReset) mRemainTime = board.NextReset->ToLocalTime();
    if (auto* text = mText_RemainTime.Get()) text->gameObject().SetActive(mRemainTime.has_value());
    if (mSeasonChecked) co_return;
    // Set before the popup is opened, so the check runs once. A failed load returns earlier and
    // leaves it for the next one.
    mSeasonChecked = true;
    if (mSettings.IsPreviousSeasonDue && mSettings.IsPreviousSeasonDue() && mSettings.OpenPreviousSeason)
        mSettings.OpenPreviousSeason(mVersion);
}

void SeasonBoard::UpdateCountdown() {
    // Until a load has supplied the season end there is nothing to count down to.
    if (!mRemainTime) return;
    auto* stored = StoredReset();
    auto countdown = SeasonBoardRules::CountdownAt(*mRemainTime, engine::DateTime::Now(),
                                                   stored ? *stored : std::nullopt, mIsInitTime, RankInitMinutes());
    mIsInitTime = countdown.IsInitTime;
    if (auto* text = mText_RemainTime.Get()) text->text = std::move(countdown.Text);
}
