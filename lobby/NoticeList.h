// The client-version notices as a list: one cell per notice, titled with its version; pressing
// a cell shows its text in the notice popup.
#pragma once
#include "data/QuestRows.h"
#include "engine/Ref.h"
#include "engine/Text.h"
#include "widgets/ReuseCell.h"
#include "widgets/ReuseScroller.h"

class NoticeListCell : public ReuseCell, public IReuseCell<NoticeProto> {
public:
    void Awake() override;
    void UpdateContent(const NoticeProto& row) override;
    const NoticeProto& ProtoData() const { return mProtoData; }
    // Bound to the cell's button: hands the cell to the notice popup above it.
    void OnClick();

private:
    engine::Ref<engine::Text> mText_Name;
    NoticeProto mProtoData;
};

class NoticeScrollView : public ReuseScroller<NoticeProto> {};
