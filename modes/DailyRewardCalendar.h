// What the two login calendars share: a window of day slots filled from a reward table and a
// counter of days taken, and the claim of the day from the daily reset's reward record (the
// counter, the day's mark and animation, the wallet's totals, the cards).
//
// Closing the calendar hides it at once; while the day's claim still runs (its animation, cards,
// chests, the special day's double offer) the result is done when the claim ends, so that the
// login job waiting on it goes on only once the day is settled.
#pragma once
#include <memory>
#include <vector>

#include "backend/ResponseQuests.h"
#include "data/QuestRows.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "framework/WindowBase.h"
#include "framework/WindowResult.h"
#include "modes/DailyRewardSlot.h"

class DailyRewardCalendar : public WindowBase {
public:
    using Result = std::shared_ptr<WindowResult<>>;

    void Awake() override;
    Type WindowType() const override { return Type::Popup; }
    void Close() override;
    void OnBackButton() override { Close(); }

    // Whether the day's claim of the last opening still runs.
    bool IsClaiming() const { return !mClaim.IsDone(); }

    std::vector<engine::Ref<DailyRewardSlot>> mRewardSlots;

protected:
    // Opens the window and fills a slot per row, the first `counter` days checked; slots beyond
    // the table's rows are hidden. Starts `claim` when there is one.
    Result OpenCalendar(const std::vector<DailyRewardProto>& rows, int counter, engine::Routine claim);

    // The claim's first steps: `counter` (the player's days taken) set from the record, the day
    // just taken checked and animated, then the wallet's totals and the record's cards applied.
    static engine::Routine CoClaimDay(engine::Ref<DailyRewardCalendar> self, DailyRewardMembers record,
                                      bool special);
    // Called by the claim routine at its end.
    void ClaimEnded();

private:
    Result mResult;
    engine::Coroutine mClaim;
};

// Every row of a calendar's table, in table order.
template <typename Table>
std::vector<DailyRewardProto> CalendarRows(const Table& table) {
    std::vector<DailyRewardProto> rows;
    rows.reserve(table.size());
    for (const auto& [id, row] : table) rows.push_back(row);
    return rows;
}
