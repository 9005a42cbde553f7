// The layout check of the battle (tests/support/LayoutCheck.h): a stage battle as the game builds
// it, on the reference portrait screen and on a tablet-shaped one. The battle screen while it plays,
// then each window of the battle's registry opened over it in turn: every control of what shows
// must take a finger at its centre.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/brackmoor/BattleScreenWiring.h"
#include "backend/PlayerModelServices.h"
#include "battle_screens/PopupChangeBattleUpgrade.h"
#include "battle_screens/PopupContinueGame.h"
#include "battle_screens/PopupDailyDungeonResult.h"
#include "battle_screens/PopupInfiniteWaveResult.h"
#include "battle_screens/PopupLevelUp.h"
#include "battle_screens/PopupPVPResult.h"
#include "battle_screens/PopupPVPRound.h"
#include "battle_screens/PopupPVPStartInfo.h"
#include "battle_screens/PopupPause.h"
#include "battle_screens/PopupReverseResult.h"
#include "battle_screens/PopupStageResult.h"
#include "cards/CardWindows.h"
#include "engine/CanvasGroup.h"
#include "engine/Screen.h"
#include "store/StoreStandIns.h"
#include "tests/battle_screens/BattleScreenFixture.h"
#include "tests/support/LayoutCheck.h"

namespace {

struct ScreenShape {
    int width, height;
};

class BattleLayoutCheck : public testing::TestWithParam<ScreenShape> {
protected:
    BattleLayoutCheck() {
        engine::Screen::width = GetParam().width;
        engine::Screen::height = GetParam().height;
        engine::Screen::safeArea = {0, 0, static_cast<float>(GetParam().width), static_cast<float>(GetParam().height)};
        h = std::make_unique<ScreenHarness>();
        // The battle's roads to its windows, as the game wires them.
        WireBattleScreens();
        // The windows the battle shares with the lobby, from their own folders.
        RegisterLevelUpTemplate();
        RegisterCardTemplates();
        RegisterStoreTemplates();
    }
    ~BattleLayoutCheck() override {
        h.reset();
        PlayerModelServices::Reset();
        engine::Screen::width = static_cast<int>(engine::Screen::kReferenceWidth);
        engine::Screen::height = static_cast<int>(engine::Screen::kReferenceHeight);
        engine::Screen::safeArea = engine::Screen::ReferenceRect();
    }
    std::unique_ptr<ScreenHarness> h;
};

// Each window of the battle's registry, opened as the battle opens it (its own road where it has one).
struct Served {
    const char* name;
    std::function<WindowBase*(BattleWindowLinker&)> open;
};
template <typename Window>
Served Opens(const char* name, Window* (BattleWindowLinker::*get)(), std::function<void(BattleWindowLinker&)> open) {
    return {name, [get, open](BattleWindowLinker& r) -> WindowBase* {
                open(r);
                return (r.*get)();
            }};
}

ChestData Chest() {
    ChestData chest;
    chest.ID = 104;
    chest.GetGold = 10;
    chest.GetCards[1000001] = 1;
    chest.Cards[1000001] = CardData(1000001, 1);
    return chest;
}

std::string ShapeName(const testing::TestParamInfo<ScreenShape>& info) {
    return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
}

}  // namespace

TEST_P(BattleLayoutCheck, EveryControlOfTheBattleAndItsWindowsTakesATouchAtItsCentre) {
    h->Start(h->Stage());
    ASSERT_TRUE(h->UntilPlaying());
    std::vector<std::string> faults;
    layout_check::CheckControlsUnder(h->Panel()->gameObject(), faults);

    auto* registry = BattleWindowLinker::Instance.Get();
    ASSERT_TRUE(registry);
    using R = BattleWindowLinker;
    const Served served[] = {
        Opens("StageResult", &R::StageResult,
              [](R& r) { r.OpenStageResult(BattleFinishType::Clear, 3, std::make_shared<ResponseBattleEnd>()); }),
        Opens("InfiniteWaveResult", &R::InfiniteWaveResult, [](R& r) { r.OpenInfiniteWaveResult(); }),
        Opens("PopupPause", &R::PopupPause, [](R& r) { r.PopupPause()->OpenPopup(); }),
        Opens("PopupLevelUp", &R::PopupLevelUp, [](R& r) { r.PopupLevelUp()->OpenPopup(); }),
        Opens("PopupReverseResult", &R::PopupReverseResult,
              [](R& r) { r.OpenReverseResult(BattleFinishType::Clear, 3, std::make_shared<ResponseReverseBattleEnd>()); }),
        Opens("PopupDailyDungeonResult", &R::PopupDailyDungeonResult,
              [](R& r) { r.OpenDailyDungeonResult(BattleFinishType::Clear, 3); }),
        Opens("PopupContinueGame", &R::PopupContinueGame, [](R& r) { r.OpenContinueGame(); }),
        Opens("PopupChangeBattleUpgrade", &R::PopupChangeBattleUpgrade, [](R& r) { r.OpenChangeBattleUpgrade(); }),
        Opens("PopupPVPResult", &R::PopupPVPResult,
              [](R& r) { r.OpenPVPResult(std::make_shared<ResponseEndPVPBattle>(), PVPResultType::Win); }),
        Opens("PopupPVPStartInfo", &R::PopupPVPStartInfo, [](R& r) { r.OpenPVPStartInfo(); }),
        Opens("PopupPVPRound", &R::PopupPVPRound, [](R& r) { r.OpenPVPRound(1); }),
        Opens("PopupHiddenFailStore", &R::PopupHiddenFailStore, [](R& r) { r.OpenHiddenFailStore(true); }),
        Opens("PopupGotcha", &R::PopupGotcha, [](R& r) { r.OpenGotcha(Chest()); }),
        Opens("PopupHeartRecharge", &R::PopupHeartRecharge, [](R& r) { r.PopupHeartRecharge()->OpenPopup(); }),
        Opens("PopupUpgradeAndInfo", &R::PopupUpgradeAndInfo,
              [](R& r) { r.PopupUpgradeAndInfo()->OpenPopup(CardData(1000001, 1)); })};
    for (const auto& window : served) {
        WindowBase* w = window.open(*registry);
        ASSERT_TRUE(w) << window.name;
        // Shown on top and taking touches (a result takes none while its stars light up).
        auto* windows = WindowManager::Instance.Get();
        auto* group = w->GetComponent<engine::CanvasGroup>();
        EXPECT_TRUE(h->RunUntil([&] { return windows->TopWindow() == w && group->blocksRaycasts; }, 60 * 5))
            << window.name << " never came on top taking touches";
        layout_check::CheckControlsUnder(w->gameObject(), faults);
        w->Close();
        h->Frames(2);
    }
    EXPECT_TRUE(faults.empty()) << layout_check::Report(faults);
}

INSTANTIATE_TEST_SUITE_P(Screens, BattleLayoutCheck, testing::Values(ScreenShape{720, 1280}, ScreenShape{768, 1024}),
                         ShapeName);
