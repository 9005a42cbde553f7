// The daily dungeon's weekday list: one slot per weekday (slot k shows weekday k, Sunday first),
// each filled at opening from the last level row of its weekday. A tap on the slot of today
// opens the start popup with that weekday's level rows; any other slot, or a weekday without
// rows, only tells that it cannot be played today. Today is the device's local date
// (engine::DateTime::Now, which tests fix), read at opening for the slots and again at each tap,
// so a list left open over midnight still opens only the new day's dungeon.
//
//   co_await registry->PopupDailyDungeon()->OpenPopup();
#pragma once
#include <map>
#include <memory>
#include <vector>

#include "data/StageRows.h"
#include "engine/Ref.h"
#include "framework/WindowBase.h"
#include "framework/WindowResult.h"

class DailyDungeonSlot;

class PopupDailyDungeon : public WindowBase {
public:
    using Result = std::shared_ptr<WindowResult<>>;

    void Awake() override;
    Type WindowType() const override { return Type::Popup; }
    void Close() override;
    void OnBackButton() override { Close(); }

    Result OpenPopup();
    void OnClickDungeon(DailyDungeonSlot* slot);
    void OnClickHelp();

    std::vector<engine::Ref<DailyDungeonSlot>> mSlots;
    // Weekday -> that weekday's rows, in table order.
    std::map<int, std::vector<DailyDungeonProto>> mDic_ProtoDatas;

private:
    // Stacks the slots top down by the height each asks for, as a vertical layout would.
    void LayoutSlots();

    Result mResult;
};
