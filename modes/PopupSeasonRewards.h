// The two season reward tables: one row per rank range of the settings with its reward, the
// versus table with gems and honour bells (`PopupPVPReward`), the endless-wave table with gems
// (`PopupInfiniteWaveReward`). The rows come from the template; a row the settings arrays are
// too short for is hidden.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "framework/WindowBase.h"
#include "framework/WindowResult.h"

namespace SeasonRewardRows {
// "7" for a single rank, "4 ~ 10" for a range.
std::string RankText(int min, int max);
// How many rows the parallel arrays fill: the shortest one's length.
size_t FilledRows(std::initializer_list<const std::vector<int>*> arrays);
}  // namespace SeasonRewardRows

class PopupPVPReward : public WindowBase {
public:
    using Result = std::shared_ptr<WindowResult<>>;

    void Awake() override;
    Type WindowType() const override { return Type::Popup; }
    Result OpenPopup();
    void Close() override;
    void OnBackButton() override { Close(); }

private:
    std::vector<engine::Ref<engine::GameObject>> mRewardInfo;   // Text_Rank, Text_Gem, Text_Bell each
    Result mResult;
};

class PopupInfiniteWaveReward : public WindowBase {
public:
    using Result = std::shared_ptr<WindowResult<>>;

    void Awake() override;
    Type WindowType() const override { return Type::Popup; }
    Result OpenPopup();
    void Close() override;
    void OnBackButton() override { Close(); }

private:
    std::vector<engine::Ref<engine::GameObject>> mRewardInfo;   // Text_Rank, Text_Reward, Image_Currency each
    Result mResult;
};
