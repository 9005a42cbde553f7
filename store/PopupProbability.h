// The drop rates of every chest type: one row per chest (the gift chest left out), ordered by
// chest type, with the chance of each card grade. Opened from the pots popup and the settings.
#pragma once
#include <memory>

#include "data/StoreRows.h"
#include "engine/Ref.h"
#include "engine/Text.h"
#include "framework/WindowBase.h"
#include "framework/WindowResult.h"
#include "widgets/ReuseCell.h"
#include "widgets/ReuseScroller.h"

class ProbabilityListCell : public ReuseCell, public IReuseCell<ChestProto> {
public:
    void Awake() override;
    // Normal and Rare "100%" when the chest holds any, else "0%"; Unique and Legend their percent.
    void UpdateContent(const ChestProto& row) override;

    engine::Ref<engine::Text> mText_Name;
    engine::Ref<engine::Text> mText_Normal;
    engine::Ref<engine::Text> mText_Rare;
    engine::Ref<engine::Text> mText_Unique;
    engine::Ref<engine::Text> mText_Legend;
};

class ProbabilityScrollView : public ReuseScroller<ChestProto> {};

class PopupProbability : public WindowBase {
public:
    using Result = std::shared_ptr<WindowResult<>>;

    void Awake() override;
    Type WindowType() const override { return Type::Popup; }
    Result OpenPopup();
    void Close() override;
    void OnBackButton() override { Close(); }

    engine::Ref<ProbabilityScrollView> mScrollView;

private:
    Result mResult;
};

// Every chest row but the gift chest, by chest type; rows of one type in table order.
std::vector<ChestProto> ProbabilityRows();
