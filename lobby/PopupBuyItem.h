// Sells one kind of pre-battle item for gold, one piece or a bundle, and keeps the item counts and
// gold the backend answers. The start popups' item slots open it and wait for it:
//
//   co_await registry->PopupBuyItem()->OpenPopup(itemRow);
//
// Too little gold offers the way to the store instead; a purchase asks to confirm first.
#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "data/StoreRows.h"
#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Text.h"
#include "framework/WindowBase.h"
#include "framework/WindowResult.h"

class PopupBuyItem : public WindowBase {
public:
    using Result = std::shared_ptr<WindowResult<>>;

    void Awake() override;
    Type WindowType() const override { return Type::Popup; }
    void Close() override;
    void OnBackButton() override { Close(); }

    Result OpenPopup(const ItemProto& proto);
    void OnClickBuy();
    void OnClickBuyBundle();
    engine::Routine CoBuyItems(bool isBundle);

    engine::Ref<engine::Text> mText_Desc;
    std::vector<engine::Ref<engine::Image>> mImage_Item;
    engine::Ref<engine::Text> mText_Price;
    engine::Ref<engine::Text> mText_BundlePrice;
    engine::Ref<engine::Text> mText_BundleCount;

private:
    Result mResult;
    std::optional<ItemProto> mProtoData;
};
