/*
 * Fills one help cell from its row, whose name and text are string table keys looked up again each
 * time the cell gets new content.
 */
#include "lobby/PopupHelpList.h"

#include "framework/ControlLookup.h"
#include "framework/StringTable.h"

void PopupHelpListCell::Awake() {
    ReuseCell::Awake();
    mText_Name = FindControl<engine::Text>(gameObject(), "Text_Name");
    mText_Desc = FindControl<engine::Text>(gameObject(), "Text_Desc");
}

void PopupHelpListCell::UpdateContent(const HelpProto& row) {
    if (auto* name = mText_Name.Get()) name->text = StringTable::GetString(row.Name);
    if (auto* desc = mText_Desc.Get()) desc->text = StringTable::GetString(row.Desc);
}
