// The help rows as a list: one cell per row with its name and its whole text.
#pragma once
#include "data/QuestRows.h"
#include "engine/Ref.h"
#include "engine/Text.h"
#include "widgets/ReuseCell.h"
#include "widgets/ReuseScroller.h"

class PopupHelpListCell : public ReuseCell, public IReuseCell<HelpProto> {
public:
    void Awake() override;
    void UpdateContent(const HelpProto& row) override;

private:
    engine::Ref<engine::Text> mText_Name;
    engine::Ref<engine::Text> mText_Desc;
};

class PopupHelpScrollView : public ReuseScroller<HelpProto> {};
