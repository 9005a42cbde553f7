// A plain store popup with the gem packs (in table order) and gold offers filled at creation,
// and a reusable list of store rows whose cells name their row's purchase. No screen of the game
// opens the popup or fills the list; they stand ready for one that would.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "data/StoreRows.h"
#include "engine/Ref.h"
#include "engine/Text.h"
#include "framework/WindowBase.h"
#include "framework/WindowResult.h"
#include "store/StoreCurrencySlots.h"
#include "widgets/ReuseCell.h"
#include "widgets/ReuseScroller.h"

class PopupStore : public WindowBase {
public:
    using Result = std::shared_ptr<WindowResult<>>;

    void Awake() override;
    Type WindowType() const override { return Type::Popup; }
    Result OpenPopup();
    void Close() override;
    void OnBackButton() override { Close(); }

    std::vector<engine::Ref<GemSlot>> mGemSlots;
    std::vector<engine::Ref<GoldSlot>> mGoldSlots;

private:
    Result mResult;
};

// A store row in a list: its purchase button carries the row's store product id (InAppID).
class StoreListCell : public ReuseCell, public IReuseCell<StoreProto> {
public:
    void Awake() override;
    void UpdateContent(const StoreProto& row) override;
    // The purchase of the row's product, as a gem pack.
    void OnClickBuy();
    const std::string& ProductID() const { return mProductID; }

    engine::Ref<engine::Text> mText_Name;

private:
    std::string mProductID;
    std::string mProductName;
};

class StoreScrollView : public ReuseScroller<StoreProto> {};
