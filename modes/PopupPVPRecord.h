// The player's recent versus battles, newest first: each row the opponent's skin and nickname,
// the result, the points, the cards used and how long ago it was played.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "backend/PlayerRecords.h"
#include "cards/slot/CardSlot.h"
#include "engine/DateTime.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/Text.h"
#include "framework/WindowBase.h"
#include "framework/WindowResult.h"
#include "widgets/ReuseCell.h"
#include "widgets/ReuseScroller.h"

class PVPRecordListCell : public ReuseCell, public IReuseCell<PVPRecordData> {
public:
    static constexpr const char* kDefaultSkin = "Shaman_00_S1";

    void Awake() override;
    // Cards past the cell's slots are not shown; slots past the record's cards stay empty.
    void UpdateContent(const PVPRecordData& record) override;

    // "N d ago", "N h ago" or "N min ago" for a battle played at `playTime` (universal), seen at
    // `now` (local).
    static std::string AgeText(engine::DateTime playTime, engine::DateTime now);

private:
    engine::Ref<engine::Image> mImage_Skin;
    engine::Ref<engine::Text> mText_Nickname;
    engine::Ref<engine::Text> mText_Point;
    engine::Ref<engine::Text> mText_GetPoint;
    engine::Ref<engine::Text> mText_PlayInfo;
    engine::Ref<engine::Text> mText_Time;
    std::vector<engine::Ref<engine::GameObject>> mType;   // one badge per result, in the result's order
    std::vector<engine::Ref<CardSlot>> CardSlots;
};

class PVPRecordScrollView : public ReuseScroller<PVPRecordData> {};

class PopupPVPRecord : public WindowBase {
public:
    using Result = std::shared_ptr<WindowResult<>>;

    void Awake() override;
    Type WindowType() const override { return Type::Popup; }
    Result OpenPopup();
    void Close() override;
    void OnBackButton() override { Close(); }

    // The model's records, newest first; equal times keep the model's order.
    static std::vector<PVPRecordData> NewestFirst(const std::map<int, PVPRecordData>& records);

private:
    engine::Ref<PVPRecordScrollView> mScrollView;
    Result mResult;
};
