/*
 * Looks up the icon and text controls of a mail cell by object name, once the base cell's Awake
 * has run.
 */
#include "lobby/MailList.h"

#include "framework/ControlLookup.h"

void PopupMailListCell::Awake() {
    ReuseCell::Awake();
    auto& root = gameObject();
    mImage_Icon = FindControl<engine::Image>(root, "Image_Icon");
    mText_Name = FindControl<engine::Text>(root, "Text_Name");
    mText_Desc = FindControl<engine::Text>(root, "Text_Desc");
    mText_RemainTime = FindControl<engine::Text>(root, "Text_RemainTime");
}
