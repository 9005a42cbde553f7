// One pre-battle item of the start popups: its icon, the count held, a status word (buy, use,
// equipped) and a selection frame. The popup selects it for the battle or, when none is held,
// opens the purchase popup for it.
#pragma once
#include <optional>

#include "data/StoreRows.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Text.h"

class ItemSlot : public engine::Component {
public:
    void Awake() override;

    // Shows the row with the count held, unselected.
    void Setup(const ItemProto& proto);
    void SetupText();
    // Flips the selection.
    void OnClickItem();
    // Opens the purchase popup for the row, then shows the new count; the selection stays.
    engine::Routine CoWaitBuy();

    bool IsUse() const { return mIsUse; }
    const ItemProto* ProtoData() const { return mProtoData ? &*mProtoData : nullptr; }
    int ItemCount() const { return mItemCount; }

    engine::Ref<engine::Image> mImage;
    engine::Ref<engine::Text> mText_Count;
    engine::Ref<engine::Text> mText_Status;
    engine::Ref<engine::GameObject> mObj_Select;

private:
    void ReadCount();

    std::optional<ItemProto> mProtoData;
    int mItemCount = 0;
    bool mIsUse = false;
    engine::Coroutine mIconLoad;
};
