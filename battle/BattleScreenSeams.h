// What the battle flows ask of the battle screens (battle_screens/, above this folder): the root
// panel with its bottom bar (BattleRootPanel, BattleRootBottomController) and the battle's popup
// linker (BattleWindowLinker), as two faces that those screens implement and install here when they
// are created; and the lobby's tutorial overlay as a hook. An empty entry answers as if the screen
// were not there: a routine that is already over, no popup, no count. So the flows run headless
// without screens, and tests fake them.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "backend/PlayerRecords.h"
#include "backend/ResponseBattles.h"
#include "battle/SeamSlot.h"
#include "data/TableEnums.h"
#include "engine/Routine.h"
#include "engine/Vector.h"
#include "framework/WindowResult.h"

class CardData;

// How a battle ended, as the result popups show it.
enum class BattleFinishType { Clear = 0, Fail = 1 };

// BattleRootPanel with its bottom bar. Routines are started on the screen and handed back.
class BattleScreen {
public:
    virtual ~BattleScreen() = default;

    // Each mode's set-up of the panels (see the screens for what each shows).
    virtual engine::Coroutine CoWaitStageInitialized(bool isTutorial) = 0;
    virtual engine::Coroutine CoWaitReverseInitialized() = 0;
    virtual engine::Coroutine CoWaitDailyDungeonInitialized() = 0;
    virtual engine::Coroutine CoWaitInfiniteWaveInitialized() = 0;
    virtual engine::Coroutine CoWaitPVPInitialized() = 0;
    // The start banner (and, for reverse-type records, the play-time countdown).
    virtual engine::Coroutine BattleStart() = 0;
    // The boss banner (mAnim_ShowBoss).
    virtual engine::Coroutine ShowBoss() = 0;
    // Doubled elixir and the speed-up banner.
    virtual engine::Coroutine SpeedUp() = 0;
    // One more goal arrival; true once the count has reached the last threshold.
    virtual bool UpdateGoalCount() = 0;
    virtual void SetupWave(int wave) = 0;
    virtual void MarkWavePoints(const std::vector<engine::Vector3Int>& cells) = 0;
    virtual void OnOffCreateTiles(bool isOn) = 0;
    virtual void UpdateCreateTileCount() = 0;
    virtual engine::Coroutine CoWaitUpdatePVPRound(int wave) = 0;
    virtual void SetupQuickly() = 0;

    // The battle tutorial's steps.
    virtual void InitForTutorial() = 0;
    // The drag-to-move hint; none when an animal already stands on its cell.
    virtual std::optional<engine::Coroutine> MoveSummon() = 0;
    virtual engine::Coroutine CoWaitTutorial() = 0;
    virtual void OnClickQuickly() = 0;

    // What the screen shows or holds.
    virtual const CardData* LastCard() const = 0;
    virtual bool IsMoveSummon() const = 0;
    virtual bool IsInvincibleShaman() const = 0;
    virtual bool IsSpeedUp() const = 0;
    virtual int ClassUpgradeLevel(ClassType type) const = 0;
    virtual int CurrentElixir() const = 0;
};

// BattleWindowLinker's popups. Each answers with the popup's window result (done when it closes).
class BattlePopups {
public:
    virtual ~BattlePopups() = default;
    virtual std::shared_ptr<WindowResult<>> OpenStageResult(BattleFinishType finishType, int starCount,
                                                            std::shared_ptr<ResponseBattleEnd> response) = 0;
    virtual std::shared_ptr<WindowResult<>> OpenReverseResult(BattleFinishType finishType, int talismanCount,
                                                              std::shared_ptr<ResponseReverseBattleEnd> response) = 0;
    virtual std::shared_ptr<WindowResult<>> OpenDailyDungeonResult(BattleFinishType finishType, int talismanCount) = 0;
    virtual std::shared_ptr<WindowResult<>> OpenInfiniteWaveResult() = 0;
    virtual std::shared_ptr<WindowResult<>> OpenPVPResult(std::shared_ptr<ResponseEndPVPBattle> response,
                                                          PVPResultType resultType) = 0;
    virtual std::shared_ptr<WindowResult<>> OpenPVPStartInfo() = 0;
    virtual std::shared_ptr<WindowResult<>> OpenPVPRound(int wave) = 0;
    // The one-time notice of battle upgrades; it sets the local save's IsOpenBattleUpgradePopup.
    virtual std::shared_ptr<WindowResult<>> OpenChangeBattleUpgrade() = 0;
};

struct BattleScreens {
    static inline SeamSlot<BattleScreen> Screen;
    static inline SeamSlot<BattlePopups> Popups;
    // The lobby's tutorial overlay, by tutorial detail step (WelcomeBattle 1, SelectTanker 11, ...).
    static inline std::function<std::shared_ptr<WindowResult<>>(int detailStep)> OpenTutorialPopup;

    static void Reset() {
        Screen = {};
        Popups = {};
        OpenTutorialPopup = nullptr;
    }
};
