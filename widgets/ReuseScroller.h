// The recycling scroll list for items of type T. A screen's list fixes the item type and names its
// cell template; its cells derive from ReuseCell and implement IReuseCell<T>:
//
//   class StoreListCell : public ReuseCell, public IReuseCell<StoreProto> {
//       void UpdateContent(const StoreProto& item) override { ... }
//   };
//   class StoreScrollView : public ReuseScroller<StoreProto> {};
//
// The list keeps its own copy of the items; owners that edit it in place reload afterwards.
#pragma once
#include <functional>
#include <vector>

#include "widgets/ReuseScrollerBase.h"

template <typename T>
class ReuseScroller : public ReuseScrollerBase {
public:
    // An item is selected when this is set and answers true.
    std::function<bool(const T&)> IsSelectedFunc;
    bool IsSelected(const T& item) const { return IsSelectedFunc && IsSelectedFunc(item); }

    const std::vector<T>& CellData() const { return cellData; }
    // Replaces the items and, once set up, reloads and goes back to the start.
    void SetCellData(std::vector<T> data) {
        cellData = std::move(data);
        if (HasInit()) ReloadData(false, false);
    }
    std::vector<T>& EditCellData() { return cellData; }

protected:
    ReuseScroller() = default;

    int DataCount() const override { return static_cast<int>(cellData.size()); }
    bool CarriesContent(const engine::GameObject& cell) const override {
        return cell.GetComponent<IReuseCell<T>>() != nullptr;
    }
    void UpdateContentAt(engine::GameObject& cell, int dataIndex) override {
        if (auto* content = cell.GetComponent<IReuseCell<T>>()) content->UpdateContent(cellData[dataIndex]);
    }
    bool IsSelectedAt(int dataIndex) const override { return IsSelected(cellData[dataIndex]); }

private:
    std::vector<T> cellData;
};
