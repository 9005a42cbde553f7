// The battle scene's one access point to its popups: each getter hands out the popup of its name,
// made from its template on first use ("Prefab/UI/Battle/<name>", or "Prefab/UI/<name>" for the
// five the lobby shares), parented under the registry's object and kept for the life of
// "BattleScene". Callers then open the popup themselves:
//
//   if (auto* pause = BattleWindowLinker::Instance->PopupPause()) co_await pause->OpenPopup();
//
// A missing template, or one without the popup's component, logs an error naming it and the
// getter gives null: the caller skips that popup.
//
// The registry is also the battle flows' popups (BattlePopups of battle/BattleScreenSeams.h) and
// the shaman's defeat popups (DefeatPopups of units/UnitScreens.h), installed when it is created. The popups of the store and the card screens (the chest reveal,
// the hidden failure offer, the heart recharge, the card info) have their getters defined by
// those folders (store/, cards/ *BattleWindowLinks.cpp), as the lobby's registry does; the battle
// screens open them through BattleScreenHooks.
#pragma once
#include <memory>
#include <string>

#include "battle/BattleScreenSeams.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "framework/CanvasBehaviour.h"
#include "framework/WindowLinking.h"
#include "units/UnitScreens.h"

class PopupChangeBattleUpgrade;
class PopupContinueGame;
class PopupDailyDungeonResult;
class PopupGotcha;
class PopupHeartRecharge;
class PopupHiddenFailStore;
class PopupInfiniteWaveResult;
class PopupLevelUp;
class PopupPause;
class PopupPVPResult;
class PopupPVPRound;
class PopupPVPStartInfo;
class PopupReverseResult;
class PopupStageResult;
class PopupUpgradeAndInfo;

class BattleWindowLinker : public CanvasBehaviour, public BattlePopups, public DefeatPopups {
public:
    static constexpr const char* DEFAULT_FOLDER = "Prefab/UI/Battle/";
    static constexpr const char* SHARED_FOLDER = "Prefab/UI/";

    static inline engine::Ref<BattleWindowLinker> Instance;

    // Only sets Instance (and installs the flows' face): the registry stays outside the behaviour
    // tree, so the popups under it are switched by nobody but themselves.
    void Awake() override;
    void OnDestroy() override;

    template <typename T>
    T* GetLoadedPrefab(const std::string& path, engine::Ref<T>& variable, const std::string& resourcesPath = "") {
        return LoadLinkedWindow("BattleWindowLinker", gameObject(), resourcesPath.empty() ? DEFAULT_FOLDER : resourcesPath,
                                path, variable);
    }

    ::PopupStageResult* StageResult();
    ::PopupInfiniteWaveResult* InfiniteWaveResult();
    ::PopupPause* PopupPause();
    ::PopupLevelUp* PopupLevelUp();
    ::PopupReverseResult* PopupReverseResult();
    ::PopupDailyDungeonResult* PopupDailyDungeonResult();
    ::PopupContinueGame* PopupContinueGame();
    ::PopupChangeBattleUpgrade* PopupChangeBattleUpgrade();
    ::PopupPVPResult* PopupPVPResult();
    ::PopupPVPStartInfo* PopupPVPStartInfo();
    ::PopupPVPRound* PopupPVPRound();
    // Store windows (store/StoreBattleWindowLinks.cpp).
    ::PopupHiddenFailStore* PopupHiddenFailStore();
    ::PopupGotcha* PopupGotcha();
    ::PopupHeartRecharge* PopupHeartRecharge();
    // Card windows (cards/CardBattleWindowLinks.cpp).
    ::PopupUpgradeAndInfo* PopupUpgradeAndInfo();

    // ---- the battle flows' popups ----
    std::shared_ptr<WindowResult<>> OpenStageResult(BattleFinishType finishType, int starCount,
                                                    std::shared_ptr<ResponseBattleEnd> response) override;
    std::shared_ptr<WindowResult<>> OpenReverseResult(BattleFinishType finishType, int talismanCount,
                                                      std::shared_ptr<ResponseReverseBattleEnd> response) override;
    std::shared_ptr<WindowResult<>> OpenDailyDungeonResult(BattleFinishType finishType, int talismanCount) override;
    std::shared_ptr<WindowResult<>> OpenInfiniteWaveResult() override;
    std::shared_ptr<WindowResult<>> OpenPVPResult(std::shared_ptr<ResponseEndPVPBattle> response,
                                                  PVPResultType resultType) override;
    std::shared_ptr<WindowResult<>> OpenPVPStartInfo() override;
    std::shared_ptr<WindowResult<>> OpenPVPRound(int wave) override;
    std::shared_ptr<WindowResult<>> OpenChangeBattleUpgrade() override;

    // ---- the shaman's defeat (the units' face) ----
    std::shared_ptr<WindowResult<bool>> OpenContinueGame() override;
    std::shared_ptr<WindowResult<>> OpenGotcha(const ChestData& chest) override;
    std::shared_ptr<WindowResult<>> OpenHiddenFailStore(bool isStage) override;

    // Whether the pause popup is showing (board taps are ignored while it is).
    static bool IsPausePopupShowing();

private:
    engine::Ref<::PopupStageResult> mStageResult;
    engine::Ref<::PopupInfiniteWaveResult> mInfiniteWaveResult;
    engine::Ref<::PopupPause> mPopupPause;
    engine::Ref<::PopupHiddenFailStore> mPopupHiddenFailStore;
    engine::Ref<::PopupGotcha> mPopupGotcha;
    engine::Ref<::PopupLevelUp> mPopupLevelUp;
    engine::Ref<::PopupReverseResult> mPopupReverseResult;
    engine::Ref<::PopupDailyDungeonResult> mPopupDailyDungeonResult;
    engine::Ref<::PopupHeartRecharge> mPopupHeartRecharge;
    engine::Ref<::PopupContinueGame> mPopupContinueGame;
    engine::Ref<::PopupUpgradeAndInfo> mPopupUpgradeAndInfo;
    engine::Ref<::PopupChangeBattleUpgrade> mPopupChangeBattleUpgrade;
    engine::Ref<::PopupPVPResult> mPopupPVPResult;
    engine::Ref<::PopupPVPStartInfo> mPopupPVPStartInfo;
    engine::Ref<::PopupPVPRound> mPopupPVPRound;
};

// The getter body of one popup: `Getter` is its name, `Type` its component and template name,
// `Variable` the field that keeps it.
#define BRACKMOOR_BATTLE_WINDOW_LINK(Getter, Type, Variable, Folder) \
    ::Type* BattleWindowLinker::Getter() { return GetLoadedPrefab<::Type>(#Type, Variable, Folder); }
