// The lobby's popup registry with every window of every folder registered, as the game has it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "backend/PopupConsent.h"
#include "backend/StandInPopup.h"
#include "backend/TitlePopupTemplates.h"
#include "battle_screens/PopupLevelUp.h"
#include "cards/CardWindows.h"
#include "lobby/ChapterSelectPopup.h"
#include "lobby/PopupAutoClear.h"
#include "lobby/PopupAutoClearResult.h"
#include "lobby/StageStartPopup.h"
#include "lobby/LobbyTitleTemplates.h"
#include "lobby/MainScene.h"
#include "lobby/MainWindowLinker.h"
#include "lobby/PopupHelp.h"
#include "lobby/PopupMailBox.h"
#include "lobby/PopupBuyItem.h"
#include "lobby/PopupNotice.h"
#include "modes/ModeStandIns.h"
#include "modes/ModesTitleTemplates.h"
#include "modes/PopupInfiniteWaveRankReward.h"
#include "modes/PopupNickname.h"
#include "modes/PopupPVP.h"
#include "modes/PopupPVPRank.h"
#include "modes/PopupPVPRankReward.h"
#include "modes/PopupPVPRecord.h"
#include "modes/PopupRank.h"
#include "modes/PopupSeasonRewards.h"
#include "store/StoreStandIns.h"
#include "tests/backend/PopupFixture.h"

using namespace engine;

namespace {

class MainWindowLinkerTest : public PopupTest {
protected:
    MainWindowLinkerTest() {
        RegisterLobbyTitleTemplates();
        RegisterModesTitleTemplates();
        RegisterLevelUpTemplate();
        RegisterCardTemplates();
        RegisterStoreTemplates();
        RegisterModeTemplates();
        RegisterMainSceneTemplates();
        auto canvas = GameObject::Create("MainCanvas");
        canvas->AddComponent<RectTransform>()->Stretch();
        auto registryObject = GameObject::Create("MainWindowLinker", canvas.get());
        registryObject->AddComponent<RectTransform>()->Stretch();
        registry = registryObject->AddComponent<MainWindowLinker>();
    }
    MainWindowLinker* registry = nullptr;
};

// A window whose screen is not built, as a stand-in of this test's own.
class ProbeStandIn : public StandInPopup {
public:
    // Passes on the base class's opening step, so the test receives the result that closing the
    // window completes.
    Result OpenPopup() { return OpenStandIn(); }
};

// Pairs the name a window's object must carry with the registry method that serves it.
struct Served {
    const char* name;
    std::function<WindowBase*(MainWindowLinker&)> get;
};
// One token yields both the expected name and the method called, so the two cannot drift apart.
// The spelled-out return type turns the various window pointers into the common base, which the
// table needs.
#define SERVED(Name) {#Name, [](MainWindowLinker& r) -> WindowBase* { return r.Name(); }}

const std::vector<Served>& AllServed() {
    // Built on the first call and shared afterwards, so handing out a reference is sound for the
    // rest of the run.
    static const std::vector<Served> served = {
        SERVED(PopupAgreementService), SERVED(PopupPrivacy), SERVED(PopupLevelUp), SERVED(PopupReverseStart),
        SERVED(PopupStageStart), SERVED(PopupPrepareReverse), SERVED(PopupPrepareStage), SERVED(PopupAutoClear),
        SERVED(PopupAutoClearResult), SERVED(PopupHelp), SERVED(PopupMailBox), SERVED(PopupNotice),
        SERVED(PopupApplySynergy), SERVED(PopupAskShamanUpgrade), SERVED(PopupBook), SERVED(PopupBuyUpgradeBead),
        SERVED(PopupNewSkin), SERVED(PopupPVPDeckSetting), SERVED(PopupSelectSkinColor), SERVED(PopupSetSynergy),
        SERVED(PopupShamanUpgradeResult), SERVED(PopupSkinStats), SERVED(PopupSynthesisResult),
        SERVED(PopupUpgradeAndInfo), SERVED(PopupUserProfile), SERVED(PopupAdsPot), SERVED(PopupBellStore),
        SERVED(PopupBuyItem), SERVED(PopupGotcha), SERVED(PopupHeartRecharge), SERVED(PopupHiddenFailStore),
        SERVED(PopupHiddenPackage), SERVED(PopupLobbyPackage), SERVED(PopupPVPTicketRecharge), SERVED(PopupPotInfo),
        SERVED(PopupProbability), SERVED(PopupStore), SERVED(InfiniteWavePanel), SERVED(PopupAchievement),
        SERVED(PopupCoupon), SERVED(PopupCouponGetItem), SERVED(PopupDailyDungeon), SERVED(PopupDailyDungeonStart),
        SERVED(PopupDailyQuest), SERVED(PopupDailyReward), SERVED(PopupGrowQuest), SERVED(PopupInfiniteWaveRankReward),
        SERVED(PopupInfiniteWaveReward), SERVED(PopupLanguage), SERVED(PopupNickname), SERVED(PopupPVP),
        SERVED(PopupPVPRank), SERVED(PopupPVPRankReward), SERVED(PopupPVPRecord), SERVED(PopupPVPReward),
        SERVED(PopupProducers), SERVED(PopupRank), SERVED(PopupSetting), SERVED(PopupSocial),
        SERVED(PopupSpecialDailyReward), SERVED(PopupSpecialDailyRewardGetItem)};
    return served;
}

}  // namespace

TEST_F(MainWindowLinkerTest, EveryServedWindowIsMadeOnceUnderTheRegistryFromItsOwnTemplate) {
    // The literal count guards the table itself: dropping an entry by accident fails here instead
    // of quietly testing less. Adding a window means raising this number and the one for the
    // children below.
    ASSERT_EQ(AllServed().size(), 61u);
    for (const auto& served : AllServed()) {
        // Cleared for each window, so an error is reported against the window that caused it.
        log.Clear();
        WindowBase* first = served.get(*registry);
        ASSERT_NE(first, nullptr) << served.name;
        EXPECT_EQ(first->gameObject().Name(), served.name);
        EXPECT_EQ(first->gameObject().Parent(), &registry->gameObject()) << served.name;
        // The second request has to give the very same object, which shows that the registry kept
        // the first one.
        EXPECT_EQ(served.get(*registry), first) << served.name << " is made again";
        EXPECT_EQ(log.Count(LogLevel::Error), 0) << served.name;
    }
    // One child for each served window; a duplicate, or two getters sharing a window, would change
    // the number.
    EXPECT_EQ(registry->gameObject().Children().size(), 61u);
}

TEST_F(MainWindowLinkerTest, TheLanguageWindowIsTheSettingLanguagePopupAndSharedWindowsArePlacedAlike) {
    // The typed pointer is part of the check: the getter must return the settings' language class,
    // although the object keeps the name PopupLanguage.
    PopupSettingLanguage* language = registry->PopupLanguage();
    ASSERT_TRUE(language);
    EXPECT_EQ(language->gameObject().Name(), "PopupLanguage");
    // From "Prefab/UI/" and from "Prefab/UI/Main/": the same place, scale and size under the registry.
    for (WindowBase* window : std::vector<WindowBase*>{registry->PopupGotcha(), registry->PopupHelp()}) {
        ASSERT_TRUE(window);
        auto* rect = window->gameObject().GetComponent<RectTransform>();
        EXPECT_EQ(rect->AnchoredPosition(), (Vector2{0, 0}));
        // With stretched anchors a zero size difference means exactly as large as the parent,
        // which the width comparison below confirms.
        EXPECT_EQ(rect->sizeDelta, (Vector2{0, 0}));
        EXPECT_EQ(window->gameObject().transform().localScale, Vector3::One());
        EXPECT_EQ(rect->GetRect().width, registry->gameObject().GetComponent<RectTransform>()->GetRect().width);
    }
}

TEST_F(MainWindowLinkerTest, AStandInOpensWithItsNameAndIsDoneWhenClosed) {
    // The template is registered under its full path but requested by its bare name, so the
    // registry has to add the folder itself.
    RegisterStandInTemplate<ProbeStandIn>("Prefab/UI/Main/PopupStandInProbe");
    Ref<ProbeStandIn> made;
    auto* standIn = registry->GetLoadedPrefab<ProbeStandIn>("PopupStandInProbe", made);
    ASSERT_TRUE(standIn);
    auto result = standIn->OpenPopup();
    EXPECT_EQ(TextOf(standIn, "Text_Title"), "PopupStandInProbe");
    EXPECT_EQ(manager->TopWindow(), standIn);
    EXPECT_FALSE(result->IsDone);
    ASSERT_TRUE(Tap("PopupStandInProbe/Button_Close"));
    EXPECT_TRUE(result->IsDone);
    // Opened a second time to cover the other way out: the first closing went through the button,
    // this one goes through the back key. Each opening is checked on its own result.
    auto again = standIn->OpenPopup();
    Back();
    EXPECT_TRUE(again->IsDone);
    EXPECT_EQ(manager->WindowCount(), 0);
}

TEST(MainWindowLinkerMissing, AMissingTemplateOrComponentIsAnErrorAndGivesNone) {
    // Without the fixture there is no engine or log capture yet, so both are made here before the
    // first object.
    engine::Engine eng;
    engine::LogCapture log;
    Log::SetEchoLevel(99);
    auto object = GameObject::Create("MainWindowLinker");
    auto* registry = object->AddComponent<MainWindowLinker>();
    Ref<PopupRank> rank;
    EXPECT_EQ(registry->GetLoadedPrefab<PopupRank>("NoSuchWindow", rank), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Prefab/UI/Main/NoSuchWindow"));
    // This template exists but its root carries no PopupRank, so loading gets past the lookup and
    // fails at the component instead.
    Resources::RegisterTemplate("Prefab/UI/Main/NotARank", [](GameObject& root) { root.AddComponent<RectTransform>(); });
    // The first error is cleared, so the next check can only be met by a message from the second
    // attempt.
    log.Clear();
    EXPECT_EQ(registry->GetLoadedPrefab<PopupRank>("NotARank", rank), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "NotARank has no component"));
    // Neither failure may leave anything behind, including the root made from the template that
    // lacked the component.
    EXPECT_TRUE(object->Children().empty());
}
