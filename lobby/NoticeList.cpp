/*
 * Fills a notice cell with its version title and, on a press, passes the cell itself to the
 * PopupNotice found above it.
 */
#include "lobby/NoticeList.h"

#include "framework/ControlLookup.h"
#include "framework/StringConstants.h"
#include "framework/StringTable.h"
#include "lobby/PopupNotice.h"

void NoticeListCell::Awake() {
    ReuseCell::Awake();
    mText_Name = FindControl<engine::Text>(gameObject(), "Text_Name");
}

void NoticeListCell::UpdateContent(const NoticeProto& row) {
    // PopupNotice reads this row back through ProtoData when the cell is pressed.
    mProtoData = row;
    if (auto* text = mText_Name.Get())
        text->text = StringTable::GetStringFormatKey(StringConstants::NOTICE_FORMAT, row.AOS_Version);
}

void NoticeListCell::OnClick() {
    if (auto* popup = GetComponentInParent<PopupNotice>()) popup->OnClickUpdate(this);
}
