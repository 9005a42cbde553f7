// The growth quest's card shortcuts open the deck tab's own entry of the card: the info popup on
// the tab's lists, whose Use button places the card in the deck.
#include "cards/CardSettingDeckDialog.h"
#include "cards/PopupUpgradeAndInfo.h"
#include "modes/ModeStandIns.h"
#include "modes/PopupGrowQuest.h"
#include "tests/cards/DeckFixture.h"

namespace {

class GrowQuestCardShortcutTest : public DeckEditingTest {
protected:
    GrowQuestCardShortcutTest() {
        RegisterModeTemplates();
        for (const auto& [id, row] : DataManager::GrowQuests()) model->GrowQuests[id] = {id, 0, false};
        for (int day = 1; day <= 5; ++day) model->GrowQuestSpecialDatas[day] = false;
        model->GrowQuestDay = 1;
    }
    GrowQuestListCell* Row(PopupGrowQuest* popup, int id) {
        for (auto* cell : popup->gameObject().GetComponentsInChildren<GrowQuestListCell>())
            if (cell->gameObject().ActiveInHierarchy() && cell->ProtoData().ID == id) return cell;
        return nullptr;
    }
};

}  // namespace

TEST_F(GrowQuestCardShortcutTest, TheCardQuestsGoToShowsTheCardOnTheDeckTabAndItsUsePlacesIt) {
    auto* tab = OpenDeckTab();
    ASSERT_TRUE(tab);
    ASSERT_EQ(SlotIds(*tab), (std::vector<int>{A, B, 0, 0, 0}));
    auto* quests = registry->PopupGrowQuest();
    quests->OpenPopup();
    Frames(2);
    GrowQuestListCell* row = Row(quests, 102);   // card 1000003 in the deck
    ASSERT_TRUE(row);
    quests->OnClickMoveToQuest(row);
    Frames(2);

    auto* info = registry->PopupUpgradeAndInfo();
    ASSERT_TRUE(info->IsOpen());
    ASSERT_TRUE(info->ShownCard());
    EXPECT_EQ(info->ShownCard()->ID, C);
    EXPECT_GT(info->CurrentList().size(), 1u) << "the deck tab's list, not a bare one-card list";

    info->OnClickUse();
    Frames(3);
    EXPECT_FALSE(info->IsOpen());
    EXPECT_EQ(SlotIds(*tab), (std::vector<int>{A, B, C, 0, 0})) << "Use placed the card";
}
