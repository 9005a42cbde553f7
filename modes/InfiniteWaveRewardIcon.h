// What one side of an endless-wave milestone shows: its reward icon (the shared currency
// sprites, or the card's or chest's art from its bundle), whether the player has reached it and
// whether that side is taken (a milestone without a claim record counts as not taken).
#pragma once
#include <string>

#include "data/StageRows.h"
#include "data/TableEnums.h"
#include "engine/Image.h"
#include "engine/Routine.h"

namespace InfiniteWaveRewardIcon {

inline constexpr float LOCKED_FACTOR = 0.9f;
inline constexpr float CURRENCY_ICON_SIZE = 60;
inline constexpr float ART_ICON_SIZE = 80;

// One side of a milestone row.
struct Side {
    RewardItemType type = RewardItemType::None;
    int value = 0;
    std::string bundle, resource;
};
Side NormalSide(const InfiniteWaveProtoData& row);
Side PassSide(const InfiniteWaveProtoData& row);

bool Reached(const InfiniteWaveProtoData& row);
bool IsNormalTaken(int milestoneId);
bool IsPassTaken(int milestoneId);
bool HasPass();

// Sets the icon for the side's reward; card and chest art loads on `owner` (the load before is
// stopped). Returns the icon size the reward asks for, 0 for a kind that leaves the icon as it was.
float ShowIcon(engine::Component* owner, engine::Image* icon, const Side& side, engine::Coroutine& load);

}  // namespace InfiniteWaveRewardIcon
