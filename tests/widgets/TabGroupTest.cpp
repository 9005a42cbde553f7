/*
 * Checks a tab bar that keeps one toggle on, remembers the current index and raises an event when
 * the tab changes. The fixture fills the list of toggles while the bar is inactive, activates it
 * and then records each event. Tests select tabs by index, silently or by tapping a toggle, and
 * compare the recorded events with the toggles' states.
 */
#include <vector>

#include "../engine/EngineFixture.h"
#include "engine/Toggle.h"
#include "widgets/TabGroup.h"

using engine::GameObject;
using engine::Toggle;

namespace {
// Four tabs under one bar, set up as a screen template would.
class TabGroupTest : public EngineTest {
protected:
    TabGroupTest() {
        bar = GameObject::Create("TabBar");
        bar->SetActive(false);
        tabs = bar->AddComponent<TabGroup>();
        for (int i = 0; i < 4; ++i) {
            auto tab = GameObject::Create("Tab" + std::to_string(i), bar.get());
            toggles.push_back(tab->AddComponent<Toggle>());
            tabs->mToggles.emplace_back(toggles.back());
        }
        bar->SetActive(true);
        // CurrentIndex is read inside the callback to capture what a listener sees at that moment,
        // which differs from the value after SelectTab returns.
        tabs->OnTab.AddListener([this](int index) {
            raised.push_back(index);
            currentSeen.push_back(tabs->CurrentIndex());
        });
    }
    int OnCount() const {
        int n = 0;
        for (auto* t : toggles) n += t->IsOn() ? 1 : 0;
        return n;
    }
    engine::GameObjectPtr bar;
    TabGroup* tabs;
    std::vector<Toggle*> toggles;
    std::vector<int> raised, currentSeen;
};
}  // namespace

// The event is raised before the index is updated, so listeners can still read the tab being left:
// -1 for the first selection, then 3. Selecting the current tab again raises nothing.
TEST_F(TabGroupTest, SelectingATabRaisesItOnceWhileTheOldOneIsStillCurrent) {
    EXPECT_EQ(tabs->CurrentIndex(), -1);
    tabs->SelectTab(3);
    tabs->SelectTab(1);
    tabs->SelectTab(1);  // already current
    EXPECT_EQ(raised, (std::vector<int>{3, 1}));
    EXPECT_EQ(currentSeen, (std::vector<int>{-1, 3}));
    EXPECT_EQ(tabs->CurrentIndex(), 1);
    EXPECT_TRUE(toggles[1]->IsOn());
    EXPECT_EQ(OnCount(), 1);
}

// The silent selection also moves the current index, so selecting tab 1 afterwards counts as no
// change. A tap goes through the toggle and still raises the event.
TEST_F(TabGroupTest, SilentSelectionRecordsTheTabWithoutRaising) {
    tabs->SelectTabWithoutCallback(1);
    EXPECT_EQ(tabs->CurrentIndex(), 1);
    tabs->SelectTab(1);
    EXPECT_TRUE(raised.empty());
    toggles[2]->Click();  // a tap on another tab
    EXPECT_EQ(raised, (std::vector<int>{2}));
}

TEST_F(TabGroupTest, NoSelectionOrTapLeavesEveryTabOff) {
    tabs->SelectTab(2);
    raised.clear();
    // Covers both ends: -1 lies below the range and 4 is the first index past the four tabs. Such
    // an index must neither raise an event nor switch off the current tab.
    for (int index : {-1, 4, 99}) {
        tabs->SelectTab(index);
        EXPECT_TRUE(toggles[2]->IsOn()) << index;
        EXPECT_EQ(OnCount(), 1) << index;
    }
    toggles[2]->Click();  // tapping the current tab does not switch it off
    EXPECT_TRUE(toggles[2]->IsOn());
    EXPECT_TRUE(raised.empty());
    EXPECT_EQ(tabs->CurrentIndex(), 2);
}

TEST_F(TabGroupTest, OnlyTheFirstTabsStayUsable) {
    // The count is a limit, not an index: 2 leaves tabs 0 and 1 usable. Going from 0 up to 4 also
    // shows that disabled tabs are enabled again.
    for (int count : {0, 2, 4}) {
        tabs->InteractableTab(count);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(toggles[i]->interactable, i < count) << count << " " << i;
    }
    tabs->InteractableTab(1);
    EXPECT_FALSE(toggles[3]->Click());
}

// Each index out of range returns null and logs one error, and the valid lookup logs none, which
// makes two in total.
TEST_F(TabGroupTest, AskingForAMissingTabIsAnError) {
    engine::LogCapture log;
    EXPECT_EQ(tabs->GetToggleAtIndex(2), toggles[2]);
    EXPECT_EQ(tabs->GetToggleAtIndex(4), nullptr);
    EXPECT_EQ(tabs->GetToggleAtIndex(-1), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2);
}
