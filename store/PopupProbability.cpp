/*
 * Turns the chest table into a scrolling list of drop chances. Opening the popup collects the
 * wanted rows, sorts them and hands them to the scroll view, whose cells each write one row as
 * text. The rows are built anew on each opening, so a change in the table shows the next time.
 * Closing completes the result that the opener waits on.
 */
#include "store/PopupProbability.h"

#include <algorithm>

#include "data/DataManager.h"
#include "engine/Format.h"
#include "framework/ControlLookup.h"
#include "framework/StringTable.h"

void ProbabilityListCell::Awake() {
    ReuseCell::Awake();
    auto& root = gameObject();
    mText_Name = FindControl<engine::Text>(root, "Text_Name");
    mText_Normal = FindControl<engine::Text>(root, "Text_Normal");
    mText_Rare = FindControl<engine::Text>(root, "Text_Rare");
    mText_Unique = FindControl<engine::Text>(root, "Text_Unique");
    mText_Legend = FindControl<engine::Text>(root, "Text_Legend");
}

void ProbabilityListCell::UpdateContent(const ChestProto& row) {
    if (auto* name = mText_Name.Get()) name->text = StringTable::GetString(row.Name);
    if (auto* normal = mText_Normal.Get()) normal->text = row.NormalCardCount != 0 ? "100%" : "0%";
    if (auto* rare = mText_Rare.Get()) rare->text = row.RareCardCount != 0 ? "100%" : "0%";
    if (auto* unique = mText_Unique.Get()) unique->text = engine::Format("{0}%", {row.UniqueCardPercent});
    if (auto* legend = mText_Legend.Get()) legend->text = engine::Format("{0}%", {row.LegendCardPercent});
}

std::vector<ChestProto> ProbabilityRows() {
    std::vector<ChestProto> rows;
    for (const auto& [id, row] : DataManager::Chests())
        if (row.ChestType != ChestType::CreateGift) rows.push_back(row);
    // A stable sort keeps rows of one type in the order the table gave them; a plain sort could
    // mix them.
    std::stable_sort(rows.begin(), rows.end(), [](const ChestProto& a, const ChestProto& b) {
        return static_cast<int>(a.ChestType) < static_cast<int>(b.ChestType);
    });
    return rows;
}

void PopupProbability::Awake() {
    WindowBase::Awake();
    mScrollView = FindControl<ProbabilityScrollView>(gameObject(), "ScrollView");
}

PopupProbability::Result PopupProbability::OpenPopup() {
    Open();
    RenewWindowResult(mResult);
    if (auto* list = mScrollView.Get()) list->SetCellData(ProbabilityRows());
    return mResult;
}

void PopupProbability::Close() {
    WindowBase::Close();
    // The move empties mResult before Done runs, so a second Close finds nothing to complete.
    if (auto result = std::move(mResult)) result->Done();
}
