// The player's elixir, the battle resource the bottom bar owns: a count from 0 to 10, a refill
// timer and the bar's value (its whole part follows the count, its fraction grows toward the next
// refill). Plain arithmetic, advanced by the bar once a frame with the game's frame time while
// the battle plays.
#pragma once

class BattleElixir {
public:
    static constexpr int MAX_ELIXIR_COUNT = 10;
    // The shortest time per elixir: reductions larger than the base would refill every frame or,
    // at 0 and below, divide by zero.
    static constexpr float MIN_CREATE_DELAY_TIME = 0.1f;

    // Seconds per elixir: the base (halved after the speed-up) less the synergy's and the item's
    // reductions, never below MIN_CREATE_DELAY_TIME.
    static float CreateDelayTime(float baseDelay, float synergyDecrease, float itemDecrease, bool isSpeedUp);

    // One frame of `deltaTime` game seconds. True when a refill found the elixir full (the bar
    // raises FULL_ELIXIR then, once per refill period while it stays full).
    bool Tick(float deltaTime);
    // Takes `count`; the count never goes below 0 (the tutorial's forced summons are not checked).
    void Spend(int count);
    // Gives `count` back when it is above 0; true when that reached the cap.
    bool Refund(int count);
    // Sets the count (the opening's start value) and lands the bar on it.
    void Reset(int count);

    int Count() const { return mCount; }
    float BarValue() const { return mBarValue; }
    float BarFill() const { return mBarValue / MAX_ELIXIR_COUNT; }
    float Timer() const { return mTimer; }
    float DelayTime() const { return mDelayTime; }
    void SetDelayTime(float seconds) { mDelayTime = seconds; }

private:
    // The bar's value after a change of the count (SetupElixirInfo).
    void Refresh();

    int mCount = 0;
    float mBarValue = 0;
    float mTimer = 0;
    float mDelayTime = 1;
};
