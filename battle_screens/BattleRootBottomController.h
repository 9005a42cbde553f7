// The bar along the bottom of the battle screen and the owner of the player's elixir: the count
// and its bar, the hand of five cards from the battle's deck, three class-upgrade buttons (shown
// only in reverse-type battles) and the summon count with its build and recall buttons. The panel
// opens it during the mode's set-up; a tapped card shows its overlay on the map (events 37 and 38),
// summons at once in reverse-type battles and with automatic placement (event 40), and is paid
// when the panel accepts its summon or skill (events 40 and 44, handed over by the panel so a
// refused event is ignored by both whatever the order of their handlers). Recalls refund (52), unit upgrades spend
// (54). The card taps are BottomBarCards.cpp, the class upgrades and the build and recall buttons
// BottomBarUpgrades.cpp.
#pragma once
#include <array>
#include <memory>
#include <vector>

#include "backend/CardData.h"
#include "battle_screens/BattleElixir.h"
#include "cards/slot/CardSlot.h"
#include "engine/Animator.h"
#include "engine/Button.h"
#include "engine/Ref.h"
#include "engine/Text.h"
#include "engine/Vector.h"
#include "framework/DialogBase.h"
#include "framework/EnumList.h"
#include "framework/EventRecords.h"
#include "widgets/ProgressBar.h"

class BattleRootPanel;

class BattleRootBottomController : public DialogBase {
public:
    static constexpr int MAX_ELIXIR_COUNT = BattleElixir::MAX_ELIXIR_COUNT;
    static constexpr int HAND_SIZE = 5;

    class ClassTypeUpgrade : public EnumList<ClassType, int> {};

    // The argument of CREATE_COMPLETE_ANIMAL for a summon placed without a tap on the map.
    struct SummonData {
        SummonData(std::shared_ptr<const CardData> data, engine::Vector3 position)
            : Data(std::move(data)), Position(position) {}
        std::shared_ptr<const CardData> Data;
        engine::Vector3 Position;
    };

    void Awake() override;
    void Update() override;

    void Open(bool isTutorial);
    void OnOffCreateTiles(bool isOn);
    void UpdateTileCount();
    void UpdateCreateTileCount();
    void SetupTimeScale();
    void DoubleSpeedElixir();
    void BattleStart() { StopAllCoroutines(); }
    void InitForTutorial();
    void OnOffSelectedCard(int index);
    void UseToSoulCount(int count);

    // The panel hands over a summon (event 40) or a player's skill (event 44) it accepted: the
    // selected card is paid and cooled down, the selection cleared.
    void CompleteSummon();
    void CompleteSkill();

    void OnClickCard(int index);
    void OnClickUpgrade(int index);
    void OnClickCreateTiles();
    void OnClickRecallTiles();

    const ClassTypeUpgrade& ClassUpgrade() const { return mClassUpgrade; }
    bool IsSpeedUp() const { return mIsSpeedUp; }
    int CurrentElixir() const { return mElixir.Count(); }
    const BattleElixir& Elixir() const { return mElixir; }
    int LastSelectedIndex() const { return mLastSelectedIndex; }
    const std::vector<int>& SettingTeam() const { return mList_SettingTeam; }
    CardSlot* Slot(int index) const;

    std::array<engine::Ref<CardSlot>, HAND_SIZE> mCardSlot;
    std::array<engine::Ref<engine::Text>, 3> mText_UpgradeElixir;
    std::array<engine::Ref<engine::Button>, 3> mButton_Upgrade;
    engine::Ref<engine::Text> mText_CreateCount;
    engine::Ref<engine::Text> mText_Elixir;
    engine::Ref<ProgressBar> mProgress_Elixir;
    engine::Ref<engine::GameObject> mObj_ElixirMax;
    engine::Ref<engine::Animator> mAnim_SoulFullEffect;
    engine::Ref<BattleRootPanel> mRootPanel;

protected:
    void RegisterEventHandlers() override;

private:
    void FindControls();
    void SetupTeamSetting();
    void SetupElixirInfo();
    void RaiseFull();
    void StopFullEffect();
    float BaseDelay() const;
    // The card of a slot and its price (cost less the synergy discount); null for an empty slot.
    const CardData* SlotCard(int index) const;
    int Price(const CardData& card) const;
    bool IsReverse() const;

    void RecallSelf(std::shared_ptr<Event_CommonEventArg> record);
    // Event 5: the tutorial's summon costs its card's full elixir and starts no cool-down.
    void TutorialCreateAnimal(std::shared_ptr<Event_CommonEventArg> record);
    void EventBattleUpgradeSummon(std::shared_ptr<Event_CommonEventArg> record);

    std::vector<int> mList_SettingTeam;
    int mLastSelectedIndex = -1;
    BattleElixir mElixir;
    float mSoulDecrease = 0;
    ClassTypeUpgrade mClassUpgrade;
    bool mIsSpeedUp = false;
};
