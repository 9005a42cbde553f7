// One chest by picture and name, for a reward that is a chest alone.
//
//   slot->Setup(*DataManager::Chests().Find(chestId));
//
// Controls by name: "Image_Chest", "Text_Name".
#pragma once
#include <optional>

#include "data/StoreRows.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Text.h"

class SuccessiveFailRewardSlot : public engine::Component {
public:
    void Awake() override;
    void Setup(const ChestProto& proto);
    const ChestProto* ProtoData() const { return mProtoData ? &*mProtoData : nullptr; }

    engine::Ref<engine::Image> mImage_Chest;
    engine::Ref<engine::Text> mText_Name;

private:
    std::optional<ChestProto> mProtoData;
    engine::Coroutine mIconLoad;
};
