/*
 * Lists the player's versus records, newest first, and draws each as a row with result, points,
 * cards, age and skin. OpenPopup sorts a copy of the model's records and hands it to the scroll
 * view, whose cells are filled through UpdateContent. Cells are reused for different records, so
 * each fill must overwrite or clear what the last one left.
 */
#include "modes/PopupPVPRecord.h"

#include <algorithm>
#include <memory>

#include "backend/UserManager.h"
#include "engine/Enum.h"
#include "framework/BundleImageLoading.h"
#include "framework/BundleNames.h"
#include "framework/ControlLookup.h"
#include "framework/StringConstants.h"
#include "framework/StringTable.h"

namespace {
// The order must match the numeric values of PVPResultType, because UpdateContent compares a
// badge's index with the result cast to int.
const char* const kBadges[] = {"Type_Win", "Type_Lose", "Type_Draw"};
constexpr engine::Color kGreen{0, 1, 0, 1}, kRed{1, 0, 0, 1};
}  // namespace

void PVPRecordListCell::Awake() {
    ReuseCell::Awake();
    auto& root = gameObject();
    mImage_Skin = FindControl<engine::Image>(root, "Image_Skin");
    mText_Nickname = FindControl<engine::Text>(root, "Text_Nickname");
    mText_Point = FindControl<engine::Text>(root, "Text_Point");
    mText_GetPoint = FindControl<engine::Text>(root, "Text_GetPoint");
    mText_PlayInfo = FindControl<engine::Text>(root, "Text_PlayInfo");
    mText_Time = FindControl<engine::Text>(root, "Text_Time");
    // Emptied first, so that running Awake again does not append a second set and shift the
    // indexes.
    mType.clear();
    for (const char* badge : kBadges) mType.push_back(FindControlRef(root, badge));
    CardSlots = FindControlArray<CardSlot>(root, "CardSlots");
}

std::string PVPRecordListCell::AgeText(engine::DateTime playTime, engine::DateTime now) {
    // The play time is converted to local time, so `now` must be local as well.
    const engine::TimeSpan span = now - playTime.ToLocalTime();
    // The largest unit that reaches 1 is used, cut to a whole number: 26 hours give 1 day, 90
    // minutes give 1 hour, and 30 seconds give 0 minutes.
    if (span.TotalDays() >= 1) return StringTable::GetStringFormatKey(StringConstants::DAY_BEFORE, span.Days());
    if (span.TotalHours() >= 1) return StringTable::GetStringFormatKey(StringConstants::HOUR_BEFORE, span.Hours());
    return StringTable::GetStringFormatKey(StringConstants::MINUTE_BEFORE, span.Minutes());
}

void PVPRecordListCell::UpdateContent(const PVPRecordData& record) {
    // All slots are emptied first, or a record with fewer cards would keep cards of the row shown
    // here before.
    for (auto& slot : CardSlots)
        if (auto* s = slot.Get()) s->SetupData(CardSlotType::PVP, nullptr, false);
    const int result = static_cast<int>(record.ResultType);
    // A result of 1 turns on the second badge and turns the others off; a value without a badge
    // turns all of them off.
    for (size_t i = 0; i < mType.size(); ++i)
        if (auto* badge = mType[i].Get()) badge->SetActive(static_cast<int>(i) == result);
    if (auto* text = mText_Nickname.Get()) text->text = record.Nickname;
    if (auto* text = mText_Point.Get()) text->text = std::to_string(record.Point);
    if (auto* text = mText_GetPoint.Get()) text->text = std::to_string(record.GetPoint);
    if (auto* text = mText_PlayInfo.Get()) {
        text->text = std::string(engine::EnumName(record.ResultType));
        text->color = record.ResultType == PVPResultType::Win    ? kGreen
                      : record.ResultType == PVPResultType::Lose ? kRed
                                                                  : engine::Color::White();
    }
    size_t i = 0;
    // Cards fill the slots in the container's order, and those beyond the last slot are left out.
    // A missing slot still uses up its index, so the cards after it keep their places.
    for (const auto& [id, card] : record.UseCards) {
        if (i >= CardSlots.size()) break;
        if (auto* slot = CardSlots[i].Get()) slot->SetupData(CardSlotType::PVP, std::make_shared<CardData>(card), true);
        ++i;
    }
    if (auto* text = mText_Time.Get()) text->text = AgeText(record.PlayTime, engine::DateTime::Now());
    if (auto* image = mImage_Skin.Get())
        ExtensionComponents::LoadImageAsync(this, image, BundleNames::Card,
                                            record.Skin.empty() ? std::string(kDefaultSkin) : record.Skin);
}

void PopupPVPRecord::Awake() {
    WindowBase::Awake();
    mScrollView = FindControl<PVPRecordScrollView>(gameObject(), "ScrollView");
}

std::vector<PVPRecordData> PopupPVPRecord::NewestFirst(const std::map<int, PVPRecordData>& records) {
    std::vector<PVPRecordData> sorted;
    for (const auto& [key, record] : records) sorted.push_back(record);
    // The map yields its records by rising key, and the stable sort keeps that order for equal
    // times: keys 1 at 10:00, 2 at 12:00 and 3 at 12:00 come out as 2, 3, 1.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const PVPRecordData& a, const PVPRecordData& b) { return a.PlayTime > b.PlayTime; });
    return sorted;
}

PopupPVPRecord::Result PopupPVPRecord::OpenPopup() {
    Open();
    if (auto* list = mScrollView.Get()) {
        list->gameObject().SetActive(true);
        auto* model = UserManager::Instance.Get();
        // Without a model an empty list is set, which replaces the rows of an earlier opening.
        list->SetCellData(model ? NewestFirst(model->PVPRecordData) : std::vector<PVPRecordData>{});
    }
    RenewWindowResult(mResult);
    return mResult;
}

void PopupPVPRecord::Close() {
    WindowBase::Close();
    if (auto result = std::move(mResult)) result->Done();
}
