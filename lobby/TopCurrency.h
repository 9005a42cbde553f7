// The lobby's top bar: gems (free and paid), gold and hearts with the time to the next heart.
// The gem and gold buttons lead to the store page, the heart button to the heart recharge.
#pragma once
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Text.h"
#include "framework/CanvasBehaviour.h"

class TopCurrency : public CanvasBehaviour {
public:
    static constexpr float GEM_STORE_POSITION = 0.1f;
    static constexpr float GOLD_STORE_POSITION = 0.0f;

    void Awake() override;
    void Update() override;

    void OnClickGem();
    void OnClickGold();
    void OnClickRechargeHeart();

    // The heart timer's text: the time to the next heart while below the maximum, else "00:00";
    // a remainder below zero (the recharge is due) reads "00:00".
    static std::string HeartTimerText(int hearts, int maxHearts, float remainSeconds);

private:
    engine::Routine CoWaitRechargeHeart();

    engine::Ref<engine::Text> mText_Cash, mText_Gold, mText_Heart, mText_TimeHeart;
};
