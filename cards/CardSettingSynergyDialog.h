// The card page's synergy tab (tab 2): every synergy of the table in a recycling list, each cell
// a SynergySlot. A tap on a synergy whose members the player all owns opens the popup that puts
// its members into the deck; a locked one gives a toast.
#pragma once
#include "cards/MainCardSettingDialog.h"
#include "cards/SynergySlot.h"
#include "data/GrowthRows.h"
#include "engine/Ref.h"
#include "engine/Signal.h"
#include "widgets/ReuseCell.h"
#include "widgets/ReuseScroller.h"

class SynergyListCell;

class SynergyScrollView : public ReuseScroller<SynergyProto> {
public:
    // Raised when a cell is tapped.
    engine::Signal<SynergyListCell&> OnSynergyClick;
};

class SynergyListCell : public ReuseCell, public IReuseCell<SynergyProto> {
public:
    void Awake() override;
    void UpdateContent(const SynergyProto& data) override;
    // The cell's button: tells the list.
    void OnClick();

    const SynergyProto& ProtoData() const { return mProtoData; }
    bool IsLock() const { return mSynergySlot && mSynergySlot->IsLock(); }

    engine::Ref<SynergySlot> mSynergySlot;

private:
    SynergyProto mProtoData;
};

class CardSettingSynergyDialog : public CardSettingDialogBase {
public:
    static constexpr const char* OBJECT_NAME = "Tab_Synergy";

    void Awake() override;
    void Open() override;
    void Close() override;
    void OnClickApplySynergy(SynergyListCell& cell);

    engine::Ref<SynergyScrollView> mScrollView;
};
