// The mailbox's list: one mail a cell (icon, name, text, time left). No source fills it yet, so
// the list stays empty and its cells show nothing.
#pragma once
#include "backend/PlayerRecords.h"
#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/Text.h"
#include "widgets/ReuseCell.h"
#include "widgets/ReuseScroller.h"

class PopupMailListCell : public ReuseCell, public IReuseCell<MailData> {
public:
    void Awake() override;
    void UpdateContent(const MailData&) override {}

private:
    engine::Ref<engine::Image> mImage_Icon;
    engine::Ref<engine::Text> mText_Name;
    engine::Ref<engine::Text> mText_Desc;
    engine::Ref<engine::Text> mText_RemainTime;
};

class PopupMailScrollView : public ReuseScroller<MailData> {};
