/*
 * Fills two reward tables from the parallel rank and reward arrays of the game settings. Awake
 * collects the template's rows once; each OpenPopup counts the rows that the arrays can fill,
 * writes those and hides the others. The result handed out by OpenPopup stays pending until Close
 * completes it.
 */
#include "modes/PopupSeasonRewards.h"

#include <algorithm>
#include <cstdint>

#include "data/DataManager.h"
#include "engine/Format.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "framework/ControlLookup.h"
#include "framework/ResourceManager.h"

namespace SeasonRewardRows {

std::string RankText(int min, int max) {
    return min == max ? std::to_string(min) : engine::Format("{0} ~ {1}", {min, max});
}

// SIZE_MAX marks that no array was seen, so an empty list gives 0 rows. Lengths 5, 5 and 4 give 4,
// which makes an index below the answer valid in each listed array.
size_t FilledRows(std::initializer_list<const std::vector<int>*> arrays) {
    size_t rows = SIZE_MAX;
    for (const auto* array : arrays) rows = std::min(rows, array->size());
    return rows == SIZE_MAX ? 0 : rows;
}

}  // namespace SeasonRewardRows

namespace {

// A row that has no text of this name is left as it is.
void SetText(engine::GameObject& row, const char* name, const std::string& text) {
    if (auto label = FindControl<engine::Text>(row, name)) label->text = text;
}

// The rows "RewardInfo_0", "RewardInfo_1", ... up to the first missing one.
std::vector<engine::Ref<engine::GameObject>> RowsOf(engine::GameObject& root) {
    std::vector<engine::Ref<engine::GameObject>> rows;
    // The numbering must have no gap: with RewardInfo_0, RewardInfo_1 and RewardInfo_3 the search
    // stops at 2, and the last row is neither filled nor hidden.
    for (int i = 0;; ++i) {
        auto row = FindControlRef(root, "RewardInfo_" + std::to_string(i));
        if (!row) break;
        rows.push_back(row);
    }
    return rows;
}

// Shows the first `filled` rows, filling each with `fill(row, i)`; hides the rest.
template <typename Fill>
void ShowRows(const std::vector<engine::Ref<engine::GameObject>>& rows, size_t filled, Fill fill) {
    for (size_t i = 0; i < rows.size(); ++i) {
        auto* row = rows[i].Get();
        if (!row) continue;
        // Set on both sides of the limit, so a row hidden by an earlier opening comes back when
        // the arrays have grown. The fill runs only below the limit, which is what lets the
        // callers index their arrays unchecked.
        row->SetActive(i < filled);
        if (i < filled) fill(*row, i);
    }
}

}  // namespace

void PopupPVPReward::Awake() {
    WindowBase::Awake();
    mRewardInfo = RowsOf(gameObject());
}

PopupPVPReward::Result PopupPVPReward::OpenPopup() {
    Open();
    const auto& s = DataManager::GameSettings();
    // List here each array that the fill below indexes: one left out could be shorter than the
    // count.
    const size_t filled = SeasonRewardRows::FilledRows(
        {&s.PVPRewardRankMin, &s.PVPRewardRankMax, &s.PVPGemRewards, &s.PVPBellRewards});
    ShowRows(mRewardInfo, filled, [&s](engine::GameObject& row, size_t i) {
        SetText(row, "Text_Rank", SeasonRewardRows::RankText(s.PVPRewardRankMin[i], s.PVPRewardRankMax[i]));
        SetText(row, "Text_Gem", std::to_string(s.PVPGemRewards[i]));
        SetText(row, "Text_Bell", std::to_string(s.PVPBellRewards[i]));
    });
    RenewWindowResult(mResult);
    return mResult;
}

void PopupPVPReward::Close() {
    WindowBase::Close();
    // The move empties mResult before Done runs, so a second Close finds nothing left to complete.
    if (auto result = std::move(mResult)) result->Done();
}

void PopupInfiniteWaveReward::Awake() {
    WindowBase::Awake();
    mRewardInfo = RowsOf(gameObject());
}

PopupInfiniteWaveReward::Result PopupInfiniteWaveReward::OpenPopup() {
    Open();
    const auto& s = DataManager::GameSettings();
    // Three arrays bound this table, since it has a single reward per rank range.
    const size_t filled = SeasonRewardRows::FilledRows(
        {&s.InfiniteWaveRewardRankMin, &s.InfiniteWaveRewardRankMax, &s.InfiniteWaveRewards});
    auto* resources = ResourceManager::Instance.Get();
    const std::string gem = resources ? resources->CurrencyGem : std::string("CurrencyGem");
    ShowRows(mRewardInfo, filled, [&s, &gem](engine::GameObject& row, size_t i) {
        SetText(row, "Text_Rank", SeasonRewardRows::RankText(s.InfiniteWaveRewardRankMin[i], s.InfiniteWaveRewardRankMax[i]));
        SetText(row, "Text_Reward", std::to_string(s.InfiniteWaveRewards[i]));
        if (auto image = FindControl<engine::Image>(row, "Image_Currency")) image->sprite = gem;
    });
    RenewWindowResult(mResult);
    return mResult;
}

void PopupInfiniteWaveReward::Close() {
    WindowBase::Close();
    if (auto result = std::move(mResult)) result->Done();
}
