// The result popups over the sample tables with the scripted backend: a stand-in for the chest
// reveal that records the chests it was shown, and readers of the reward cells.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "battle_screens/BattleResultPopup.h"
#include "battle_screens/PopupLevelUp.h"
#include "framework/EventManager.h"
#include "framework/GameEvent.h"
#include "tests/battle_screens/BattlePopupFixture.h"
#include "units/UnitScreens.h"

class RecordingReveal : public engine::Component, public DefeatPopups {
public:
    std::vector<int> chests;
    std::shared_ptr<WindowResult<bool>> OpenContinueGame() override { return nullptr; }
    std::shared_ptr<WindowResult<>> OpenGotcha(const ChestData& chest) override {
        chests.push_back(chest.ID);
        auto r = WindowResult<>::Make();
        r->Done();
        return r;
    }
    std::shared_ptr<WindowResult<>> OpenHiddenFailStore(bool) override { return nullptr; }
};

class ResultPopupTest : public BattlePopupTest {
protected:
    ResultPopupTest() {
        RegisterLevelUpTemplate();
        reveal = engine::GameObject::Create("Reveal", &manager->gameObject())->AddComponent<RecordingReveal>();
        UnitScreens::Popups.Set(reveal, reveal);
        model->Currency.Heart = 10;
        model->Level = 3;
    }
    ~ResultPopupTest() override { UnitScreens::Reset(); }

    // "Gold 250", "Heart 1", "Card 1000001x3", "Chest 103x1" for each shown cell, in order.
    static std::vector<std::string> Cells(const BattleResultPopup& popup) {
        std::vector<std::string> cells;
        for (const auto& ref : popup.mRewardSlot) {
            const StageRewardSlot* slot = ref.Get();
            if (!slot || !slot->gameObject().ActiveSelf()) continue;
            const std::string kind(engine::EnumName(slot->Type()));
            if (slot->Type() == RewardItemType::Card) {
                const auto& card = slot->mCardSlot->Data();
                cells.push_back(kind + " " + std::to_string(card ? card->ID : 0) + "x" +
                                std::to_string(card ? card->CardPiece : 0));
            } else {
                const auto* text = slot->mOtherInfo.Text_Count.Get();
                cells.push_back(kind + " " + (text ? text->text.substr(2) : std::string("?")));
            }
        }
        return cells;
    }
    void VideoWatched() { EventManager::performNewCommonEvent(GAME_EVENT::ADS_FINISH_REWARD_DOUBLE); }
    // Frames until the star routine and the reward routine are done.
    bool Settled(BattleResultPopup* popup) {
        return RunUntil([&] { return !popup->IsLocked() && !popup->IsApplyingRewards(); }, 400);
    }

    RecordingReveal* reveal = nullptr;
};
