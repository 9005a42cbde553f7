/*
 * Moves a timer and a bar value side by side: each full period adds one elixir, and every change
 * of the count ends in Refresh, which brings the bar back in line with it.
 */
#include "battle_screens/BattleElixir.h"

#include <cmath>

float BattleElixir::CreateDelayTime(float baseDelay, float synergyDecrease, float itemDecrease, bool isSpeedUp) {
    float delay = (isSpeedUp ? baseDelay * 0.5f : baseDelay) - synergyDecrease - itemDecrease;
    // NaN fails every comparison, so it is tested on its own to land on the minimum too.
    return std::isnan(delay) || delay < MIN_CREATE_DELAY_TIME ? MIN_CREATE_DELAY_TIME : delay;
}

bool BattleElixir::Tick(float deltaTime) {
    float delay = mDelayTime > 0 ? mDelayTime : MIN_CREATE_DELAY_TIME;
    mBarValue += deltaTime / delay;
    mTimer += deltaTime;
    if (mTimer < delay) return false;
    mTimer = 0;
    ++mCount;
    bool full = mCount > MAX_ELIXIR_COUNT;
    if (full) mCount = MAX_ELIXIR_COUNT;
    Refresh();
    return full;
}

void BattleElixir::Spend(int count) {
    mCount -= count;
    if (mCount < 0) mCount = 0;
    Refresh();
}

bool BattleElixir::Refund(int count) {
    if (count <= 0) return false;
    mCount += count;
    bool full = mCount > MAX_ELIXIR_COUNT;
    if (full) mCount = MAX_ELIXIR_COUNT;
    Refresh();
    return full;
}

void BattleElixir::Reset(int count) {
    mCount = count < 0 ? 0 : count > MAX_ELIXIR_COUNT ? MAX_ELIXIR_COUNT : count;
    Refresh();
}

void BattleElixir::Refresh() {
    float whole = std::floor(mBarValue);
    // Spending 2 at a bar of 5.4 leaves a count of 3; the bar drops by 5 - 3 to 3.4, keeping its
    // progress.
    if (static_cast<float>(mCount) < whole) mBarValue -= whole - static_cast<float>(mCount);
    else mBarValue = static_cast<float>(mCount);
}
