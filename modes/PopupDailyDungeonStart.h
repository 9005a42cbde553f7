// The start popup of one weekday's daily dungeon: a tab per level row (tabs beyond the rows are
// hidden), the selected level's reward preview and the start. The start checks the account
// level, today's plays and the hearts in that order, keeps the dungeon's battle record as the
// next battle, sends the start and loads the battle scene; a refused start puts the record that
// was there before back, so the card screens never read a battle that did not start.
//
//   registry->PopupDailyDungeonStart()->OpenPopup(rowsOfToday);
#pragma once
#include <memory>
#include <vector>

#include "data/StageRows.h"
#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Text.h"
#include "framework/WindowBase.h"
#include "framework/WindowResult.h"
#include "widgets/TabGroup.h"

class PopupDailyDungeonStart : public WindowBase {
public:
    using Result = std::shared_ptr<WindowResult<>>;
    static constexpr float CURRENCY_ICON_SIZE = 80;
    static constexpr float CHEST_ICON_SIZE = 100;

    void Awake() override;
    Type WindowType() const override { return Type::Popup; }
    void Close() override;
    void OnBackButton() override { Close(); }

    Result OpenPopup(std::vector<DailyDungeonProto> list);
    void OnValueChangedTab(int index);
    void OnClickStart();

    int CurrentLevelIndex() const { return mCurrentLevelIndex; }
    const std::vector<DailyDungeonProto>& ProtoDatas() const { return mList_ProtoDatas; }

    engine::Ref<engine::Text> mText_Title;
    engine::Ref<TabGroup> mTabGroup;
    engine::Ref<engine::Image> mImage_Item;
    engine::Ref<engine::Text> mText_ItemCount;

private:
    engine::Routine CoDailyDungeonBattleStart();

    int mCurrentLevelIndex = 0;
    std::vector<DailyDungeonProto> mList_ProtoDatas;
    Result mResult;
    engine::Coroutine mStart;       // the start under way; presses meanwhile do nothing
    engine::Coroutine mImageLoad;
};
