// The two small popups of a shaman upgrade. PopupAskShamanUpgrade shows one track's value now and
// after its next level with the bead cost and, confirmed, sends the bead-paid upgrade; its answer
// is true once the upgrade succeeded. PopupShamanUpgradeResult shows a track before and after an
// upgrade won by a video (its reply already applied). The hit points shown are the battle's rule
// at the Heart level each box shows; the percent boxes carry the skin bonus in both popups.
//
//   auto upgraded = registry->PopupAskShamanUpgrade()->OpenPopup(ShamanUpgradeType::Heart);
//   co_await upgraded;   // upgraded->Value
#pragma once
#include <memory>

#include "backend/RequestEnums.h"
#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Text.h"
#include "framework/WindowBase.h"
#include "framework/WindowResult.h"

// One box: the track's icon and the value it shows.
struct ShamanUpgradeIconInfo {
    engine::Ref<engine::Image> Image_Icon;
    engine::Ref<engine::Text> Text_Count;
};

// The value texts of a track at a level (0: never raised): hit points as the battle counts them,
// or "+ x%" with the skin bonus. None-row levels add nothing.
std::string ShamanTrackText(ShamanUpgradeType type, int level);
// The beads the track's next level costs; the int maximum for a type outside the four.
int ShamanNextLevelBeads(ShamanUpgradeType type);
// The player's level of a track (0: never raised).
int ShamanTrackLevel(ShamanUpgradeType type);
// No row for the track's next level: the track is at its maximum (also when a row is missing).
bool ShamanTrackAtMax(ShamanUpgradeType type);

class PopupAskShamanUpgrade : public WindowBase {
public:
    using Result = std::shared_ptr<WindowResult<bool>>;

    void Awake() override;
    Type WindowType() const override { return Type::Popup; }
    void Close() override;
    void OnBackButton() override { Close(); }

    Result OpenPopup(ShamanUpgradeType type);
    // Done when the popup closes, for openers that want no answer (the lobby tutorial).
    std::shared_ptr<WindowResult<>> Closed() const { return mClosed; }
    void OnClickUpgrade();
    // Starts the upgrade (unless one runs) and hands it over to be waited on.
    engine::Coroutine WaitUpgrade();
    int GetNeedBead() const { return ShamanNextLevelBeads(mCurrentType); }
    ShamanUpgradeType Type() const { return mCurrentType; }

    ShamanUpgradeIconInfo mCurrentInfo, mNextInfo;
    engine::Ref<engine::Text> mText_NeedBead;

private:
    static engine::Routine CoUpgrade(engine::Ref<PopupAskShamanUpgrade> self, ShamanUpgradeType type);

    ShamanUpgradeType mCurrentType = ShamanUpgradeType::Heart;
    Result mResult;
    std::shared_ptr<WindowResult<>> mClosed;
    engine::Coroutine mUpgrade;
};

class PopupShamanUpgradeResult : public WindowBase {
public:
    using Result = std::shared_ptr<WindowResult<>>;

    void Awake() override;
    Type WindowType() const override { return Type::Popup; }
    void Close() override;
    void OnBackButton() override { Close(); }

    Result OpenPopup(ShamanUpgradeType type);

    ShamanUpgradeIconInfo mBeforeInfo, mCurrentInfo;

private:
    ShamanUpgradeType mCurrentType = ShamanUpgradeType::Heart;
    Result mResult;
};
