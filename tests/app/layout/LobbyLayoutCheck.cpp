// The layout check of the lobby (tests/support/LayoutCheck.h): the scene as the game builds it with
// every folder's real pages and windows, on the reference portrait screen and on a tablet-shaped
// one. Each page the bottom bar leads to is shown, tab by tab, with the bars over it; each window
// of the lobby's registry is opened over it in turn. Every control of what shows must take a
// finger at its centre.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "backend/PopupConsent.h"
#include "backend/PopupSelectLogin.h"
#include "backend/StandInPopup.h"
#include "backend/TitlePopupTemplates.h"
#include "battle_screens/PopupLevelUp.h"
#include "cards/CardWindows.h"
#include "engine/Screen.h"
#include "lobby/ChapterSelectPopup.h"
#include "lobby/LobbyHooks.h"
#include "lobby/LobbyTitleTemplates.h"
#include "lobby/PopupAutoClear.h"
#include "lobby/PopupAutoClearResult.h"
#include "lobby/PopupBuyItem.h"
#include "lobby/PopupHelp.h"
#include "lobby/PopupMailBox.h"
#include "lobby/PopupNotice.h"
#include "lobby/StageStartPopup.h"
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
#include "tests/lobby/LobbySceneFixture.h"
#include "tests/support/LayoutCheck.h"
#include "widgets/TabGroup.h"

using namespace engine;

namespace {

// One screen size to run the checks at. It is the test parameter, and ShapeName turns it into the
// suffix of each test's name.
struct ScreenShape {
    int width, height;
};

// The lobby's own fixture is already a gtest fixture, so the parameter comes from
// WithParamInterface; TestWithParam would bring in a second testing::Test base.
class LobbyLayoutCheck : public LobbySceneTest, public testing::WithParamInterface<ScreenShape> {
protected:
    // The order matters. The screen is sized and the templates are registered before EnterLobby,
    // so the scene comes up at the tested shape with the shipped pages. The base fixture is fully
    // built before this body runs, which is why these registrations and cleared hooks replace what
    // it set up.
    LobbyLayoutCheck() {
        Screen::width = GetParam().width;
        Screen::height = GetParam().height;
        // The safe area is the whole screen, so no edge is kept free: for 768x1024 it runs from 0,
        // 0 over the full 768 by 1024.
        Screen::safeArea = {0, 0, static_cast<float>(Screen::width), static_cast<float>(Screen::height)};
        // The shipped pages and windows of every folder, over the stand-in pages the lobby's fixture made.
        RegisterModesTitleTemplates();
        RegisterLevelUpTemplate();
        RegisterCardTemplates();
        RegisterStoreTemplates();
        RegisterModeTemplates();
        // The stand-in pages' hooks speak to stand-in pages only.
        LobbyHooks::StoreNextTab = nullptr;
        LobbyHooks::StoreOpenAt = nullptr;
        LobbyHooks::StoreScrollTo = nullptr;
        LobbyHooks::CardSettingNextTab = nullptr;
        LobbyHooks::CardSettingOpenTab = nullptr;
        // Each window's first help seen: the help is checked as a window of its own.
        save.HelpDatas[HelpType::Lobby] = true;
        for (HelpType type : {HelpType::CardSetting, HelpType::Synthesis, HelpType::Synergy, HelpType::ShamanPass,
                              HelpType::Stage})
            save.HelpDatas[type] = true;
        closeAtOnce = true;
        EnterLobby();
        RunEntry();
        // Lets the entry settle before a test body looks at the scene.
        Frames(60);
    }
    // The screen's size is static and outlives the fixture, so it goes back to the reference shape
    // for whatever test runs next in the process. This body runs before the base fixture's
    // destructor, so the base already sees the reference size.
    ~LobbyLayoutCheck() override {
        Screen::width = static_cast<int>(Screen::kReferenceWidth);
        Screen::height = static_cast<int>(Screen::kReferenceHeight);
        Screen::safeArea = Screen::ReferenceRect();
    }

    // The page and the bars over it, each of the page's tabs in turn.
    void CheckPage(MainSwipeType type, std::vector<std::string>& faults) {
        // A missing page fails the test but leaves only CheckPage, since the assertion returns
        // from the function it stands in; the caller goes on to the next page. The enum's value
        // serves both as the index into PAGE_NAMES and as the button number.
        MainDialogBase* page = panel->Page(type);
        ASSERT_TRUE(page) << MainRootPanel::PAGE_NAMES[static_cast<int>(type)];
        panel->OnClickBottomButtons(static_cast<int>(type));
        Frames(90);  // the strip moves the page onto the screen
        auto* tabs = page->GetComponentInChildren<TabGroup>();
        // A page without a tab group still gets one pass, as it stands. With a group of three
        // toggles the loop runs for tabs 0, 1 and 2.
        int count = tabs ? tabs->ToggleCount() : 1;
        for (int tab = 0; tab < count; ++tab) {
            if (tabs) {
                tabs->SelectTab(tab);
                Frames(30);
            }
            // Collected afresh for each tab, so that repeats are dropped within a tab but a fault
            // present on two tabs is reported for both.
            std::vector<std::string> found;
            layout_check::CheckControlsUnder(page->gameObject(), found);
            layout_check::CheckListsThroughTheirLength(page->gameObject(), found, [this] { Frames(2); });
            // The page itself was checked above, so the strip is left out here and what remains
            // are the bars. It is recognised by its name alone: under another name it would be
            // checked along with them.
            for (auto& child : panel->gameObject().Children())
                if (child->Name() != "MainSwiper") layout_check::CheckControlsUnder(*child, found);
            // The tab number is added after the repeats are dropped. A fault "X" found twice on
            // the second tab becomes one entry, "X (tab 1)".
            for (auto& f : layout_check::Distinct(found))
                faults.push_back(f + (tabs ? " (tab " + std::to_string(tab) + ")" : ""));
        }
    }
};

// Each window of the lobby's registry, opened as the game opens it, with rows of the shipped tables
// where it shows one.
struct Served {
    const char* name;
    // A plain function pointer, so an entry's lambda can capture nothing; the rows it needs come
    // from the functions below. It returns null when the registry has no such window.
    WindowBase* (*open)(MainWindowLinker&);
};
// Name serves as both the label and the registry's getter, and call is pasted after the window
// pointer. Its arguments are therefore evaluated when the window is opened, not when the table is
// built. A null window skips the call and is returned, so the test can report it by name.
#define OPENS(Name, call)                                   \
    {#Name, [](MainWindowLinker& r) -> WindowBase* {        \
         auto* w = r.Name();                                \
         if (w) w->call;                                    \
         return w;                                          \
     }}

// The table must have at least one row, as begin() is dereferenced unchecked. The result refers
// into the table and is valid only as long as the table is.
template <typename T>
const auto& FirstRow(const T& table) {
    return table.begin()->second;
}
// Stage 1001 must be in the loaded tables, because the result of Find is dereferenced directly.
const StageProto& Stage() { return *DataManager::AllStages().Find(1001); }
CardData Card() { return CardData(1000001, 1); }
// Both card maps use the same key, 1000001, so the count in one and the card in the other belong
// together.
ChestData Chest() {
    ChestData chest;
    chest.ID = 104;
    chest.GetGold = 10;
    chest.GetCards[1000001] = 1;
    chest.Cards[1000001] = Card();
    return chest;
}

const std::vector<Served>& AllServed() {
    // Built once and shared by the runs at both shapes. It keeps only names and function pointers,
    // so no row or window of one test is carried into the next.
    static const std::vector<Served> served = {
        OPENS(PopupAgreementService, OpenPopup()),
        OPENS(PopupPrivacy, OpenPopup()),
        OPENS(PopupLevelUp, OpenPopup()),
        OPENS(PopupReverseStart, OpenPopup(FirstRow(DataManager::AllReverses()))),
        OPENS(PopupStageStart, OpenPopup(Stage())),
        OPENS(PopupPrepareReverse, OpenPopup()),
        OPENS(PopupPrepareStage, OpenPanel()),
        OPENS(PopupAutoClear, OpenPopup(Stage())),
        OPENS(PopupAutoClearResult, OpenPopup(ResponseStageAutoClear{})),
        OPENS(PopupHelp, OpenPopup(HelpType::Lobby, false)),
        OPENS(PopupMailBox, OpenPopup()),
        OPENS(PopupNotice, OpenPopup()),
        OPENS(PopupApplySynergy, OpenPopup(FirstRow(DataManager::Synergies()), 0)),
        OPENS(PopupAskShamanUpgrade, OpenPopup(ShamanUpgradeType::Heart)),
        OPENS(PopupBook, OpenPopup()),
        OPENS(PopupBuyUpgradeBead, OpenPopup()),
        OPENS(PopupNewSkin, OpenPopup(FirstRow(DataManager::CharacterSkins()).ID)),
        OPENS(PopupPVPDeckSetting, OpenPopup()),
        OPENS(PopupSelectSkinColor, OpenPopup(FirstRow(DataManager::CharacterSkins()))),
        OPENS(PopupSetSynergy, OpenPopup(FirstRow(DataManager::Synergies()))),
        OPENS(PopupShamanUpgradeResult, OpenPopup(ShamanUpgradeType::Heart)),
        OPENS(PopupSkinStats, OpenPopup()),
        OPENS(PopupSynthesisResult, OpenPopup(Card(), Card(), {Card()})),
        OPENS(PopupUpgradeAndInfo, OpenPopup(Card())),
        OPENS(PopupUserProfile, OpenPopup()),
        OPENS(PopupAdsPot, OpenPopup()),
        OPENS(PopupBellStore, OpenPopup()),
        OPENS(PopupBuyItem, OpenPopup(FirstRow(DataManager::Items()))),
        OPENS(PopupGotcha, OpenPopup(Chest())),
        OPENS(PopupHeartRecharge, OpenPopup()),
        OPENS(PopupHiddenFailStore, Open()),
        OPENS(PopupHiddenPackage, Open()),
        OPENS(PopupLobbyPackage, Open()),
        OPENS(PopupPVPTicketRecharge, OpenPopup()),
        OPENS(PopupPotInfo, OpenPopup(*DataManager::Stores().Find(11))),
        OPENS(PopupProbability, OpenPopup()),
        OPENS(PopupStore, OpenPopup()),
        OPENS(InfiniteWavePanel, OpenPanel()),
        OPENS(PopupAchievement, OpenPopup()),
        OPENS(PopupCoupon, OpenPopup()),
        OPENS(PopupCouponGetItem, OpenPopup(nullptr)),
        OPENS(PopupDailyDungeon, OpenPopup()),
        OPENS(PopupDailyDungeonStart, OpenPopup({FirstRow(DataManager::DailyDungeons())})),
        OPENS(PopupDailyQuest, OpenPopup()),
        OPENS(PopupDailyReward, OpenPopup(nullptr)),
        OPENS(PopupGrowQuest, OpenPopup()),
        OPENS(PopupInfiniteWaveRankReward, OpenPopup(1)),
        OPENS(PopupInfiniteWaveReward, OpenPopup()),
        OPENS(PopupLanguage, OpenPopup()),
        OPENS(PopupNickname, OpenPopup()),
        OPENS(PopupPVP, OpenPopup()),
        OPENS(PopupPVPRank, OpenPopup()),
        OPENS(PopupPVPRankReward, OpenPopup(1)),
        OPENS(PopupPVPRecord, OpenPopup()),
        OPENS(PopupPVPReward, OpenPopup()),
        OPENS(PopupProducers, OpenPopup()),
        OPENS(PopupRank, OpenPopup()),
        OPENS(PopupSetting, OpenPopup()),
        OPENS(PopupSocial, OpenPopup()),
        OPENS(PopupSpecialDailyReward, OpenPopup(nullptr)),
        OPENS(PopupSpecialDailyRewardGetItem, OpenPopup(FirstRow(DataManager::SpecialDailyRewards())))};
    return served;
}

// gtest allows only letters, digits and underscores in this suffix and needs it to be unique: 720
// by 1280 gives "720x1280".
std::string ShapeName(const testing::TestParamInfo<ScreenShape>& info) {
    return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
}

}  // namespace

TEST_P(LobbyLayoutCheck, EveryControlOfEveryPageTakesATouchAtItsCentre) {
    std::vector<std::string> faults;
    // Faults from all five pages are gathered before the one expectation, so a single run reports
    // them together.
    for (auto type : {MainSwipeType::Store, MainSwipeType::CardSetting, MainSwipeType::Main, MainSwipeType::Challenge,
                      MainSwipeType::ShamanPass})
        CheckPage(type, faults);
    EXPECT_TRUE(faults.empty()) << layout_check::Report(faults);
}

TEST_P(LobbyLayoutCheck, EveryControlOfEveryLobbyWindowTakesATouchAtItsCentre) {
    auto* registry = MainWindowLinker::Instance.Get();
    ASSERT_TRUE(registry);
    std::vector<std::string> faults;
    for (const auto& served : AllServed()) {
        WindowBase* window = served.open(*registry);
        // Unlike the assertion in CheckPage, this one ends the whole test: later windows are not
        // opened, and the faults gathered so far are not reported.
        ASSERT_TRUE(window) << served.name;
        Frames(3);
        layout_check::CheckControlsUnder(window->gameObject(), faults);
        layout_check::CheckListsThroughTheirLength(window->gameObject(), faults, [this] { Frames(2); });
        // Closed, with two frames to take effect, so that the next window is checked over the
        // lobby and not over this one.
        window->Close();
        Frames(2);
    }
    // Windows can yield the same fault text; each text is reported once.
    faults = layout_check::Distinct(faults);
    EXPECT_TRUE(faults.empty()) << layout_check::Report(faults);
}

// The title's login chooser and the global message's three layouts (one button, yes and no, a price
// on yes), each shown over the lobby.
TEST_P(LobbyLayoutCheck, EveryControlOfTheLoginAndTheGlobalMessagesTakesATouchAtItsCentre) {
    std::vector<std::string> faults;
    auto* login = Spawn<PopupSelectLogin>(TitlePopupTemplates::SELECT_LOGIN);
    ASSERT_TRUE(login);
    login->OpenPopup();
    Frames(3);
    layout_check::CheckControlsUnder(login->gameObject(), faults);
    login->Close();
    // The overload of Open picks the layout: one label, two labels, or a currency with a price of
    // 100 and a label for no.
    const std::vector<std::function<void()>> layouts = {
        [&] { globalPopup->Open("Title", "Text", "OK", true); },
        [&] { globalPopup->Open("Title", "Text", "Yes", "No", true); },
        [&] { globalPopup->Open("Title", "Text", CurrencyType::Gem, 100, "No", true); }};
    for (const auto& open : layouts) {
        open();
        Frames(3);
        layout_check::CheckControlsUnder(globalPopup->gameObject(), faults);
        // All three layouts use the same popup object, so each is closed before the next is
        // opened.
        globalPopup->Close(true);
        Frames(2);
    }
    EXPECT_TRUE(faults.empty()) << layout_check::Report(faults);
}

// Two shapes and three tests make six runs, each with a fixture and lobby of its own. The width is
// 0.5625 of the height on the first shape and 0.75 on the second, so a layout that fits one may
// still fail on the other.
INSTANTIATE_TEST_SUITE_P(Screens, LobbyLayoutCheck, testing::Values(ScreenShape{720, 1280}, ScreenShape{768, 1024}),
                         ShapeName);
