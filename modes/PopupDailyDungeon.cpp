/*
 * Groups the dungeon rows by weekday, gives each slot the row it shows and, on a tap, passes the
 * whole weekday's rows on to the start popup. OpenPopup rebuilds mDic_ProtoDatas and
 * OnClickDungeon looks the tapped weekday up in it, so taps depend on an earlier opening. The
 * result handed out at opening is completed by Close.
 */
#include "modes/PopupDailyDungeon.h"

#include "data/DataManager.h"
#include "engine/DateTime.h"
#include "engine/RectTransform.h"
#include "framework/ControlLookup.h"
#include "framework/StringConstants.h"
#include "framework/ToastManager.h"
#include "lobby/MainWindowLinker.h"
#include "lobby/PopupHelp.h"
#include "modes/DailyDungeonSlot.h"
#include "modes/PopupDailyDungeonStart.h"

namespace {

void OpenHelp(bool isFirst) {
    auto* registry = MainWindowLinker::Instance.Get();
    if (auto* help = registry ? registry->PopupHelp() : nullptr) help->OpenPopup(HelpType::DailyDungeon, isFirst);
}

}  // namespace

void PopupDailyDungeon::Awake() {
    WindowBase::Awake();
    mSlots = FindControlArray<DailyDungeonSlot>(gameObject(), "Slots");
}

PopupDailyDungeon::Result PopupDailyDungeon::OpenPopup() {
    Open();
    OpenHelp(true);
    // Without the clear, each reopening would append every row a second time.
    mDic_ProtoDatas.clear();
    for (const auto& [id, row] : DataManager::DailyDungeons()) mDic_ProtoDatas[static_cast<int>(row.Day)].push_back(row);
    for (std::size_t k = 0; k < mSlots.size(); ++k) {
        auto* slot = mSlots[k].Get();
        if (!slot) continue;
        auto rows = mDic_ProtoDatas.find(static_cast<int>(k));
        // The pointer leads into mDic_ProtoDatas, so it is taken only after all rows are pushed,
        // and it holds until the next opening clears the map.
        slot->Setup(rows == mDic_ProtoDatas.end() || rows->second.empty() ? nullptr : &rows->second.back());
    }
    LayoutSlots();
    RenewWindowResult(mResult);
    return mResult;
}

void PopupDailyDungeon::LayoutSlots() {
    float top = 0;
    bool first = true;
    for (auto& each : mSlots) {
        auto* slot = each.Get();
        auto* rect = slot ? slot->gameObject().GetComponent<engine::RectTransform>() : nullptr;
        if (!rect) continue;
        if (first) {   // from the top of the slots' parent
            auto* parent = slot->gameObject().Parent();
            auto* list = parent ? parent->GetComponent<engine::RectTransform>() : nullptr;
            // Positions count from the parent's middle, so its top edge is at half its height.
            // With a parent 600 high and slots of 200 and 100, top starts at 300: the first slot
            // is centred at 200 and moves top to 100, the second is centred at 50.
            top = list ? list->sizeDelta.y / 2 : 0;
            first = false;
        }
        const float height = slot->LayoutHeight();
        rect->SetAnchoredPosition({rect->AnchoredPosition().x, top - height / 2});
        top -= height;
    }
}

void PopupDailyDungeon::OnClickDungeon(DailyDungeonSlot* slot) {
    const DailyDungeonProto* row = slot ? slot->ProtoData() : nullptr;
    const int today = static_cast<int>(engine::DateTime::Now().DayOfWeek());
    auto rows = row ? mDic_ProtoDatas.find(static_cast<int>(row->Day)) : mDic_ProtoDatas.end();
    if (!row || static_cast<int>(row->Day) != today || rows == mDic_ProtoDatas.end()) {
        if (auto* toast = ToastManager::Instance.Get()) toast->Show(StringConstants::CANT_PLAY_TODAY);
        return;
    }
    auto* registry = MainWindowLinker::Instance.Get();
    // Hands over all of the weekday's rows, not just the last one the slot shows, since the start
    // popup offers each as a level.
    if (auto* start = registry ? registry->PopupDailyDungeonStart() : nullptr) start->OpenPopup(rows->second);
}

void PopupDailyDungeon::OnClickHelp() { OpenHelp(false); }

void PopupDailyDungeon::Close() {
    WindowBase::Close();
    if (auto result = std::move(mResult)) result->Done();
}
