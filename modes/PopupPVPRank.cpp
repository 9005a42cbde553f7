/*
 * Loads the versus leaderboard on opening and fills the list and the player's own row from the
 * same answer. OpenPopup returns its result without waiting for the load, so the rows appear once
 * the answer is in. OwnFirst decides the list's order and leaves the entries it is given
 * unchanged.
 */
#include "modes/PopupPVPRank.h"

#include <algorithm>
#include <optional>

#include "backend/UserManager.h"
#include "framework/ControlLookup.h"
#include "modes/SeasonBoardRules.h"
#include "modes/SeasonCalls.h"

void PopupPVPRank::Awake() {
    WindowBase::Awake();
    mScrollView = FindControl<LeaderBoardRankScrollView>(gameObject(), "ScrollView");
    mMyRankInfo = FindControl<LeaderBoardRankListCell>(gameObject(), "MyRankInfo");
}

PopupPVPRank::Result PopupPVPRank::OpenPopup() {
    Open();
    StartCoroutine(CoWaitLoadLeaderBoard());
    RenewWindowResult(mResult);
    return mResult;
}

std::vector<LeaderBoardEntry> PopupPVPRank::OwnFirst(const std::vector<LeaderBoardEntry>& entries,
                                                     const std::string& playerId) {
    auto listed = SeasonBoardRules::ShownEntries(entries);
    // The stable form keeps the others in rank order: entries a, b, c with player b become b, a,
    // c. An empty id matches nothing, so the order stays.
    std::stable_partition(listed.begin(), listed.end(), [&playerId](const LeaderBoardEntry& entry) {
        return !playerId.empty() && entry.PlayFabId == playerId;
    });
    return listed;
}

engine::Routine PopupPVPRank::CoWaitLoadLeaderBoard() {
    engine::Ref<PopupPVPRank> self(this);
    auto answer = std::make_shared<std::optional<LeaderBoardAnswer>>();
    co_await SeasonCalls::CoReadLeaderBoard(LeaderBoardRequest("PVP", 100), false, false, answer);
    // The popup may be gone after the wait, and an empty answer leaves the rows as they were.
    if (!self || !*answer) co_return;
    auto* model = UserManager::Instance.Get();
    const std::string id = model ? model->ID : "";
    if (auto* list = mScrollView.Get()) {
        list->gameObject().SetActive(true);
        list->SetCellData(OwnFirst((*answer)->Entries, id));
    }
    // Looked up in the full answer, not in the filtered list above.
    if (auto* own = mMyRankInfo.Get()) own->UpdateContent(SeasonBoardRules::OwnEntry((*answer)->Entries, id));
}

void PopupPVPRank::Close() {
    WindowBase::Close();
    if (auto result = std::move(mResult)) result->Done();
}
