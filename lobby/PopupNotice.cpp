/*
 * Switches the notice popup between its list and one notice's text, with one of the two shown at a
 * time. OpenPopup starts on the list, a cell's press swaps in the text, and OnClickCloseDesc swaps
 * back.
 */
#include "lobby/PopupNotice.h"

#include <algorithm>

#include "data/DataManager.h"
#include "framework/ControlLookup.h"
#include "framework/StringTable.h"

void PopupNotice::Awake() {
    WindowBase::Awake();
    auto& root = gameObject();
    mScrollView = FindControl<NoticeScrollView>(root, "ScrollView");
    mText_Desc = FindControl<engine::Text>(root, "Text_Desc");
    mObj_DescInfo = FindControlRef(root, "Obj_DescInfo");
}

PopupNotice::Result PopupNotice::OpenPopup() {
    Open();
    // Brings back the list in case the popup was last closed on a notice's text.
    OnClickCloseDesc();
    mResult = WindowResult<>::Make();
    return mResult;
}

std::vector<NoticeProto> PopupNotice::ListedNotices() {
    std::vector<NoticeProto> rows;
    for (const auto& [id, row] : DataManager::Notices()) {
        // Ends the walk instead of skipping the row: versions "1.0", "1.1", "0", "1.2" in table
        // order list as 1.1, 1.0, and "1.2" is not reached.
        if (row.AOS_Version.size() == 1) break;
        rows.push_back(row);
    }
    std::reverse(rows.begin(), rows.end());
    return rows;
}

void PopupNotice::OnClickCloseDesc() {
    if (auto* list = mScrollView.Get()) {
        list->gameObject().SetActive(true);
        list->SetCellData(ListedNotices());
    }
    if (auto* desc = mObj_DescInfo.Get()) desc->SetActive(false);
}

void PopupNotice::OnClickUpdate(NoticeListCell* cell) {
    if (!cell) return;
    if (auto* list = mScrollView.Get()) list->gameObject().SetActive(false);
    if (auto* desc = mObj_DescInfo.Get()) desc->SetActive(true);
    if (auto* text = mText_Desc.Get()) text->text = StringTable::GetString(cell->ProtoData().AOS_Desc);
}

void PopupNotice::Close() {
    WindowBase::Close();
    if (auto result = std::move(mResult)) result->Done();
}
