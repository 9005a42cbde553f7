// The endless-wave milestone slot and list cell over the sample milestones (row n at wave 10n):
// row 1 gives 500 gold | 50 gems, row 4 chest 103 | chest 104, row 5 50 gems | 5 beads, row 7
// 5 hearts | 150 gems, row 9 3 beads | a card.
#include <gtest/gtest.h>

#include "data/DataManager.h"
#include "engine/Resources.h"
#include "framework/ResourceManager.h"
#include "modes/InfiniteWaveRewardListCell.h"
#include "modes/InfiniteWaveRewardSlot.h"
#include "modes/InfiniteWaveTemplates.h"
#include "tests/lobby/LobbyPopupFixture.h"

using namespace engine;

namespace {

// Checks how one milestone is drawn in its two views, the slot on the window's page and the cell
// in the reward list. Both are instantiated from their templates and read the best wave, the pass
// and the claim records from the model when they are given a row. A test therefore changes the
// model first and then calls the setup method again before looking at locks, icons, amounts and
// taken marks.
class InfiniteWaveRewardTest : public LobbyPopupTest {
protected:
    InfiniteWaveRewardTest() {
        RegisterInfiniteWaveRewardTemplates();
        // Each currency sprite is named after its own field, so a test can tell from the icon's
        // sprite name which field the view picked.
        art = GameObject::Create("Art", &manager->gameObject())->AddComponent<ResourceManager>();
        art->CurrencyGem = "CurrencyGem";
        art->CurrencyGold = "CurrencyGold";
        art->CurrencyHeart = "CurrencyHeart";
        art->CurrencyBead = "CurrencyBead";
        slotObject = Instantiate(Resources::Load(InfiniteWaveTemplates::REWARD_SLOT), &manager->gameObject());
        slot = slotObject->GetComponent<InfiniteWaveRewardSlot>();
        cellObject = Instantiate(Resources::Load(InfiniteWaveTemplates::REWARD_LIST_CELL), &manager->gameObject());
        cell = cellObject->GetComponent<InfiniteWaveRewardListCell>();
    }
    // The lookup is dereferenced without a check, so the id must be a row of the sample table.
    static const InfiniteWaveProtoData& Row(int id) { return *DataManager::InfiniteWaves().Find(id); }
    void Taken(int id, bool normal, bool pass) { model->InfiniteWaveData[id] = {id, normal, pass}; }
    float Factor(const std::vector<Ref<GrayScaleEffect>>& effects, std::size_t i) { return effects.at(i)->EffectFactor(); }
    Vector2 IconSize() { return slot->mRect_Icon->sizeDelta; }

    ResourceManager* art = nullptr;
    GameObjectPtr slotObject, cellObject;
    InfiniteWaveRewardSlot* slot = nullptr;
    InfiniteWaveRewardListCell* cell = nullptr;
};

TEST_F(InfiniteWaveRewardTest, TheSlotGreysAndLocksBySideReachAndPass) {
    // A side opens when the best wave is at least the row's wave, 10 for row 1, and the pass side
    // needs the pass as well. Holding the pass does not open an unreached normal side, as the
    // second case shows.
    struct Case {
        const char* what;
        int bestWave;
        bool pass, vip;
        bool locked;
    } cases[] = {
        {"normal side, best wave equal", 10, false, false, false},
        {"normal side, one wave short", 9, true, false, true},
        {"pass side without the pass", 10, false, true, true},
        {"pass side with the pass", 10, true, true, false},
        {"pass side with the pass, unreached", 9, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        model->MaxInfiniteWave = c.bestWave;
        model->HasInfiniteWavePayReward = c.pass;
        if (c.vip) slot->SetupVIP(Row(1));
        else slot->SetupNormal(Row(1));
        EXPECT_EQ(slot->IsLock(), c.locked);
        EXPECT_EQ(Shown(slot, "Obj_Lock"), c.locked);
        // The size is asserted before the loop indexes both effects; a locked slot greys them to
        // 0.9 and an open one resets them to 0.
        ASSERT_EQ(slot->mDisable.size(), 2u);
        for (std::size_t i = 0; i < 2; ++i) EXPECT_FLOAT_EQ(Factor(slot->mDisable, i), c.locked ? 0.9f : 0);
        EXPECT_EQ(slot->ProtoData()->ID, 1);
    }
}

TEST_F(InfiniteWaveRewardTest, TheSlotShowsEachRewardKindAndTheTakenMark) {
    // Best wave 100 and the pass unlock both sides of the rows used here, so only the kind of
    // reward varies between the cases.
    model->MaxInfiniteWave = 100;
    model->HasInfiniteWavePayReward = true;
    struct Case {
        int row;
        bool vip;
        std::string sprite, value;
        float size;
    } cases[] = {
        {1, false, "CurrencyGold", "500", 60}, {1, true, "CurrencyGem", "50", 60},
        {7, false, "CurrencyHeart", "5", 60},  {9, false, "CurrencyBead", "3", 60},
        {5, true, "CurrencyBead", "5", 60},
    };
    for (const Case& c : cases) {
        // Row and side are packed into one number for the failure message: row 5 on the pass side
        // reads 51, row 7 on the normal side 70.
        SCOPED_TRACE(c.row * 10 + c.vip);
        if (c.vip) slot->SetupVIP(Row(c.row));
        else slot->SetupNormal(Row(c.row));
        EXPECT_EQ(slot->mImage_Icon->sprite, c.sprite);
        EXPECT_EQ(TextOf(slot, "Text_Value"), c.value);
        EXPECT_TRUE(Shown(slot, "Text_Value"));
        EXPECT_EQ(IconSize(), (Vector2{c.size, c.size}));
    }
    slot->SetupNormal(Row(4));   // a chest: its art at the larger size, no amount
    EXPECT_FALSE(Shown(slot, "Text_Value"));
    EXPECT_EQ(IconSize(), (Vector2{80, 80}));

    model->InfiniteWaveData.clear();   // no claim record: not taken
    slot->SetupNormal(Row(1));
    EXPECT_FALSE(Shown(slot, "Obj_isBuyCheck"));
    Taken(1, true, false);
    slot->SetupNormal(Row(1));
    EXPECT_TRUE(Shown(slot, "Obj_isBuyCheck"));
    // The same row seen from its other side: the record has only the normal half taken, so the
    // mark must go off again.
    slot->SetupVIP(Row(1));
    EXPECT_FALSE(Shown(slot, "Obj_isBuyCheck"));
}

TEST_F(InfiniteWaveRewardTest, TheListCellShowsBothSidesAsThePageDoes) {
    // Row 5 stands at wave 50, so 50 is just reached and 49 is one short. Then the normal side
    // locks too, even with the pass held.
    struct Case {
        int bestWave;
        bool pass;
        bool normalLock, payLock;
    } cases[] = {{50, false, false, true}, {50, true, false, false}, {49, true, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bestWave * 10 + c.pass);
        model->MaxInfiniteWave = c.bestWave;
        model->HasInfiniteWavePayReward = c.pass;
        cell->UpdateContent(Row(5));
        EXPECT_EQ(cell->IsNormalLock(), c.normalLock);
        EXPECT_EQ(cell->IsPayLock(), c.payLock);
    }
    EXPECT_EQ(TextOf(cell, "Text_ConditionWave"), "50");
    EXPECT_EQ(cell->mNormalInfo.Image_Icon->sprite, "CurrencyGem");
    EXPECT_EQ(cell->mPayInfo.Image_Icon->sprite, "CurrencyBead") << "the bead sprite in the list too";
    EXPECT_EQ(cell->mPayInfo.Text_Value->text, "5");
    // Only the pass half is taken here, which would show up a cell that had swapped the two marks.
    Taken(5, false, true);
    cell->UpdateContent(Row(5));
    EXPECT_FALSE(cell->mNormalInfo.Obj_isBuyCheck->ActiveSelf());
    EXPECT_TRUE(cell->mPayInfo.Obj_isBuyCheck->ActiveSelf());
    // The cell is reused for another row, as a list does; the amount shown for row 5 has to be
    // hidden for row 4's chest.
    cell->UpdateContent(Row(4));
    EXPECT_FALSE(cell->mNormalInfo.Text_Value->gameObject().ActiveSelf()) << "a chest shows no amount";
}

}  // namespace
