// The merge tab as a player meets it: its bottom bar, with the grade button, the price and Merge,
// clear of the card list and pressed through the hit test.
#include <gtest/gtest.h>

#include "DeckFixture.h"
#include "tests/support/HitTest.h"

using namespace HitTest;

namespace {

class SynthesisTabLayoutTest : public DeckEditingTest {
protected:
    CardSettingSynthesisDialog* OpenTab() {
        page = engine::Instantiate(engine::Resources::Load(CardTemplates::MAIN_CARD_SETTING_DIALOG));
        auto* dialog = page->GetComponent<MainCardSettingDialog>();
        dialog->Open(1);
        Frames(2);
        return dynamic_cast<CardSettingSynthesisDialog*>(dialog->mSettingDeckDialogs[1].Get());
    }
    static engine::Rect RectOf(const engine::GameObject& o) { return o.GetComponent<engine::RectTransform>()->ScreenRect(); }
    static bool Overlap(engine::Rect a, engine::Rect b) {
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
    }
};

TEST_F(SynthesisTabLayoutTest, TheBottomBarLiesClearOfTheListAndItsButtonsTakeTheirTouches) {
    auto* tab = OpenTab();
    ASSERT_TRUE(tab);
    engine::GameObject& root = tab->gameObject();
    engine::GameObject* bar = FindControlObject(root, CardSettingSynthesisDialog::BAR_NAME);
    ASSERT_TRUE(bar);
    engine::Rect list = RectOf(tab->mScrollView->gameObject());
    for (const char* part : {"Bar", "Counts", "FirstSlot", "SecondSlot"})
        EXPECT_FALSE(Overlap(list, RectOf(*FindControlObject(root, part)))) << part;
    for (const char* control : {"ButtonSort", "Button_Synthesis"}) {
        engine::GameObject* button = FindControlObject(*bar, control);
        ASSERT_TRUE(button) << control;
        EXPECT_TRUE(Reaches(*button)) << control << " is covered by " << ReachedAt(CentreOf(*button));
    }
    // The price shown is the bar's, not a card slot's own price text.
    ASSERT_TRUE(tab->mText_Price);
    EXPECT_TRUE(IsWithin(tab->mText_Price->gameObject(), *bar));
    EXPECT_FALSE(tab->mText_Price->text.empty());
    // The grade button turns from Normal to Rare when pressed there.
    const int grade = tab->mButtonSort->CurrentIndex;
    engine::UiInput::Tap(CentreOf(*FindControlObject(*bar, "ButtonSort")));
    Frames(1);
    EXPECT_NE(tab->mButtonSort->CurrentIndex, grade);
}

}  // namespace
