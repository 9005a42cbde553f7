// The card book: the grid by class, greyed unowned cards, the pooled figures and the collection
// reward against the game's backend in this process.
#include <gtest/gtest.h>

#include "CardScreenFixture.h"
#include "engine/BundleTemplates.h"
#include "engine/Skeleton.h"
#include "framework/BundleNames.h"
#include "framework/StringTable.h"

namespace {

// The figures of the battle objects' bundle the book previews.
void RegisterFigures() {
    for (const auto& [id, row] : DataManager::Animals())
        engine::BundleTemplates::Register(BundleNames::Battle_Prefab, row.ResourcesName, [](engine::GameObject& root) {
            root.AddComponent<engine::Skeleton>();
        });
}

class PopupBookTest : public CardBackendTest {
protected:
    PopupBookTest() {
        engine::BundleTemplates::Reset();
        RegisterFigures();
        book = registry->PopupBook();
    }
    ~PopupBookTest() override { engine::BundleTemplates::Reset(); }

    // Searches the cells the grid has at present, so a card of another tab gives null; callers run
    // a frame after changing tab.
    PopupBookListCell* CellOf(int id) {
        for (ReuseCell* cell : book->mScrollView->Cells())
            if (auto* c = dynamic_cast<PopupBookListCell*>(cell); c && c->Data().ID == id) return c;
        return nullptr;
    }
    // Counts hidden figures as well as the shown one, which is how a test sees whether a figure
    // was reused or built again.
    int Figures() const { return static_cast<int>(book->mSpineParent->Children().size()); }
    // Sets the backend and the model alike, so the button's state and the backend's answer to a
    // claim rest on the same count.
    void NewCards(int count) {
        Server("TestSetUserData", {{"key", "NewGetCardCount"}, {"value", std::to_string(count)}});
        model->NewGetCardCount = count;
    }

    PopupBook* book = nullptr;
};

}  // namespace

// The first tab lists every animal, held or not. Tabs 1 to 3 show class values 0 to 2, hence tab -
// 1, and tab 4 shows skill cards.
TEST_F(PopupBookTest, TheGridListsEachClassHighestGradeFirstAndGreysWhatIsNotHeld) {
    Hold(1000001, 4, 0);
    book->OpenPopup();
    Frames(1);
    const auto& all = book->mScrollView->CellData();
    ASSERT_EQ(all.size(), DataManager::Animals().size());
    EXPECT_EQ(all.front().GradeType(), GradeType::Legend);
    for (int tab = 1; tab <= 3; ++tab) {
        book->OnValueChangedTab(tab);
        for (const CardData& card : book->mScrollView->CellData())
            EXPECT_EQ(static_cast<int>(card.AnimalProto()->ClassType), tab - 1);
    }
    book->OnValueChangedTab(4);
    for (const CardData& card : book->mScrollView->CellData()) EXPECT_EQ(card.SkillProto()->UseType, SkillUseType::Card);
    book->OnValueChangedTab(1);
    Frames(1);
    PopupBookListCell* held = CellOf(1000001);
    PopupBookListCell* missing = CellOf(1000002);
    ASSERT_TRUE(held && missing);
    EXPECT_EQ(held->Data().Level, 4) << "a held card is the player's own record";
    EXPECT_FLOAT_EQ(held->mGrayScales.front()->EffectFactor(), 0);
    // A card that is not held stays in the grid and is greyed by 0.9, where a held one has 0.
    EXPECT_FLOAT_EQ(missing->mGrayScales.front()->EffectFactor(), 0.9f);
}

// Figures load over a few frames and are then kept under the parent. A second tap on the same card
// must find the kept one, so the child count stays 1.
TEST_F(PopupBookTest, ASecondTapReusesThePooledFigureAndASkillHidesTheSelection) {
    book->OpenPopup();
    book->OnValueChangedTab(2);
    Frames(1);
    PopupBookListCell* attacker = CellOf(2000001);
    ASSERT_TRUE(attacker);
    book->OnClickCard(*attacker);
    Frames(3);
    ASSERT_NE(book->CurrentSoul(), nullptr);
    EXPECT_EQ(Figures(), 1);
    EXPECT_EQ(book->CurrentSoul()->transform().localScale.x, PopupBook::PREVIEW_SCALE);
    book->OnClickCard(*attacker);
    Frames(3);
    EXPECT_EQ(Figures(), 1) << "the pooled figure is shown again";
    EXPECT_TRUE(book->CurrentSoul()->ActiveSelf());
    EXPECT_TRUE(Shown(book, "Attacker"));

    book->OnValueChangedTab(4);
    Frames(1);
    // A skill has no battle figure, so the empty marker replaces the class mark and the figure's
    // parent is hidden.
    auto* skill = dynamic_cast<PopupBookListCell*>(book->mScrollView->Cells().front());
    book->OnClickCard(*skill);
    EXPECT_FALSE(Shown(book, "Attacker"));
    EXPECT_TRUE(Shown(book, "Obj_Empty"));
    EXPECT_FALSE(Shown(book, "SpineParent"));
}

// Both taps come without a frame between them, so the first load is still pending when the second
// starts. Whatever order they finish in, the last tapped card decides which figure is active.
TEST_F(PopupBookTest, TappingBWhileALoadsEndsWithB) {
    book->OpenPopup();
    book->OnValueChangedTab(2);
    Frames(1);
    book->OnClickCard(*CellOf(2000001));
    book->OnClickCard(*CellOf(2000003));  // before A's figure has loaded
    Frames(4);
    ASSERT_NE(book->CurrentSoul(), nullptr);
    EXPECT_EQ(book->CurrentCard()->ID, 2000003);
    EXPECT_EQ(book->CurrentSoul()->Name(), DataManager::Animals().Find(2000003)->ResourcesName);
    for (auto& child : book->mSpineParent->Children()) {
        if (child.get() != book->CurrentSoul()) EXPECT_FALSE(child->ActiveSelf());
    }
    // Closing hands the shown figure back to the pool under its card id.
    book->Close();
    EXPECT_EQ(book->PooledCount(2000003), 1u);
}

// Tests both sides of the limit: one card fewer gets a toast and an off button, exactly the limit
// gets the reward.
TEST_F(PopupBookTest, TheClaimAtTheConditionSendsAndOneFewerIsRefused) {
    const GameSettingProto& settings = DataManager::GameSettings();
    NewCards(settings.CardGainCondition - 1);
    book->OpenPopup();
    EXPECT_TRUE(Shown(book, "Obj_OffGetButton"));
    EXPECT_FALSE(Shown(book, "Obj_OnGetButton"));
    book->OnClickGetReward();
    EXPECT_EQ(ToastText(), StringTable::GetString(50015));

    NewCards(settings.CardGainCondition);
    // The count changed while the book was open, so the book has to be told to read it again.
    book->RefreshDatas();
    EXPECT_TRUE(Shown(book, "Obj_OnGetButton"));
    EXPECT_TRUE(book->mShiny_Progress->IsPlaying());
    // Read from the backend before the claim, so the reward can be checked as an exact sum.
    const int gems = static_cast<int>(StoredNumber("FC", true));
    book->OnClickGetReward();
    // The count drops to 0 when the answer is applied, so waiting for that makes the balance and
    // the texts ready to read.
    ASSERT_TRUE(Until([&] { return model->NewGetCardCount == 0; }));
    EXPECT_EQ(model->Currency.FreeCash, gems + settings.CardGainReward);
    EXPECT_TRUE(Shown(book, "Obj_OffGetButton"));
    EXPECT_EQ(TextOf(book, "Text_Rewards"), "0 / " + std::to_string(settings.CardGainCondition));
}

// The shipped settings are loaded as text, one value is replaced, and the tables are built from
// the result. With a count and a condition of 0 the bar's share would be 0 / 0, so it has to show
// full without a division.
TEST_F(PopupBookTest, AConditionOfZeroShowsAFullBarWithoutDividing) {
    DataAssets assets;
    const std::string folder = std::string(BRACKMOOR_SOURCE_DIR) + "/assets/bundles/GameDatas";
    ASSERT_TRUE(DataManager::LoadDataAssets(folder, assets).ok);
    std::string& settings = assets["gamesetting"];
    const auto at = settings.find("CardGainCondition,");
    ASSERT_NE(at, std::string::npos);
    // Replaces from the key up to the end of its line, leaving the other settings as they are.
    settings.replace(at, settings.find('\n', at) - at, "CardGainCondition,0");
    ASSERT_TRUE(DataManager::LoadProtoData(assets).ok) << DataManager::LastOutcome().Describe();
    NewCards(0);
    book->OpenPopup();
    EXPECT_FLOAT_EQ(book->mProgress_Rewards->mFillImage->FillAmount(), 1);
    EXPECT_EQ(TextOf(book, "Text_Rewards"), "0 / 0");
    // The backend refuses a reward that asks for no new cards.
    book->OnClickGetReward();
    EXPECT_TRUE(Until([&] { return globalPopup->IsCanvasActive(); }));
    EXPECT_EQ(model->NewGetCardCount, 0);
    // The tables are static and outlive this test, so the real ones are loaded again; otherwise
    // later tests would run with a condition of 0.
    ASSERT_TRUE(DataManager::StaticLoadProtoData(folder).ok);
}
