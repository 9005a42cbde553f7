// The card slot over the sample tables: each use's layout, the level block, the battle cost and
// range line, the grey-out, and the cool-downs on the fixed clock.
#include <cmath>
#include <memory>
#include <string>

#include "battle/ModeBattleInfos.h"
#include "cards/slot/CardSlotList.h"
#include "cards/slot/CardSlotTemplate.h"
#include "data/UpgradeGold.h"
#include "engine/Time.h"
#include "framework/ResourceManager.h"
#include "tests/battle/BattleFixture.h"

namespace {

// Fills one card slot, built from the registered template, with made-up cards and reads back its
// texts, sprites, fill and active flags. SetupData picks the layout from the slot type, and the
// same slot is often set up several times in a row, which also shows that nothing of the earlier
// use remains where it should not. In battle the order matters: the battle info is set first, then
// the slot is filled, then a cool-down is started and frames are stepped. The last test puts three
// such slots in a deck row.
class CardSlotTest : public BattleTest {
protected:
    // Each sprite gets its own short name so that a test can tell which one was chosen. The
    // template has to be registered before its path is loaded.
    CardSlotTest() {
        auto* resources = managers->AddComponent<ResourceManager>();
        resources->EmptyGradeBG = "empty_bg";
        resources->GradeBGs[GradeType::Normal] = "bg_normal";
        resources->GradeBGs[GradeType::Rare] = "bg_rare";
        resources->ClassTypes[ClassType::Attacker] = "class_attacker";
        resources->CardCanUpgrade = "can";
        resources->CardCantUpgrade = "cant";
        CardSlotTemplate::Register();
        object = engine::Instantiate(engine::Resources::Load(CardSlotTemplate::PATH));
        slot = object->GetComponent<CardSlot>();
    }

    // Returns a shared pointer to a new card each time, so two cards with equal values can still
    // be told apart by address.
    static std::shared_ptr<const CardData> Card(int id, int level, int pieces, bool isBuy = false, float percent = 0) {
        auto card = std::make_shared<CardData>();
        card->ID = id;
        card->Level = level;
        card->CardPiece = pieces;
        card->IsBuy = isBuy;
        card->Percent = percent;
        return card;
    }
    // A missing control gives a readable text in the failure message instead of a null access.
    std::string Text(const engine::Ref<engine::Text>& text) { return text ? text->text : "<none>"; }
    // Looks at the object's own flag and not at its parents, and a null reference counts as not
    // shown.
    bool Shown(const engine::Ref<engine::GameObject>& object) { return object && object->ActiveSelf(); }
    // The same test for a component, made on its game object. A reference to a game object itself
    // takes the plain overload above.
    template <typename T>
    bool Shown(const engine::Ref<T>& control) {
        return control && control->gameObject().ActiveSelf();
    }
    std::string FillSprite() { return slot->mProgress_CardPiece->mFillImage->sprite; }
    float Fill() { return slot->mProgress_CardPiece->mFillImage->FillAmount(); }

    engine::GameObjectPtr object;
    CardSlot* slot = nullptr;
};

// Normal card 1000001: the level-2 row needs 1 piece, the level-3 row 2.
TEST_F(CardSlotTest, TheLevelBlockShowsWhetherTheCardCanBeUpgraded) {
    struct Case {
        const char* name;
        int level, pieces;
        std::string text, sprite;
        float fill;
        bool arrow, shine;
    };
    // The need is that of the next row. At level 2 it is 2 pieces, so 1 piece fills 1/2 = 0.5. At
    // level 1 it is 1, so 3 pieces show 3/1 while the fill stops at 1. Level 30 has no next row:
    // it shows MAX with a full bar, no arrow, but still the shine.
    const Case cases[] = {
        {"pieces equal the need", 2, 2, "2/2", "can", 1, true, true},
        {"one piece short", 2, 1, "1/2", "cant", 0.5f, false, false},
        {"more than needed", 1, 3, "3/1", "can", 1, true, true},
        {"the top level", 30, 7, "MAX", "", 1, false, true},
    };
    for (const Case& c : cases) {
        object->SetActive(true);
        // Cleared so that a sprite left by the previous case cannot pass for one set in this
        // round.
        slot->mProgress_CardPiece->mFillImage->sprite.clear();
        slot->SetupData(CardSlotType::CardListCell, Card(1000001, c.level, c.pieces), true);
        EXPECT_EQ(Text(slot->mText_CardPieceCount), c.text) << c.name;
        EXPECT_EQ(FillSprite(), c.sprite) << c.name;
        EXPECT_FLOAT_EQ(Fill(), c.fill) << c.name;
        EXPECT_EQ(Shown(slot->mObj_UpgradeArrow), c.arrow) << c.name;
        EXPECT_EQ(slot->mShinyProgress->IsPlaying(), c.shine) << c.name;
        EXPECT_EQ(Text(slot->mText_Level), std::to_string(c.level)) << c.name;
        // The point cost stays at 3 whatever the card's level.
        EXPECT_EQ(Text(slot->mText_NeedPoint), "3") << c.name;
    }
}

TEST_F(CardSlotTest, AnEmptySlotShowsTheEmptyFrameAndTouchesNothingElse) {
    // Fills the slot first, so that the empty setup below has earlier content it could wrongly
    // change.
    slot->SetupData(CardSlotType::TeamSetting, Card(2000001, 4, 0), true);
    ASSERT_TRUE(slot->IsActive());
    EXPECT_EQ(slot->mImage_BG->sprite, "bg_normal");
    // Equal in value to the card above but a separate object, so the pointer comparison proves
    // that the slot took the new one.
    auto kept = Card(2000001, 4, 0);
    slot->SetupData(CardSlotType::TeamSetting, kept, false);
    EXPECT_FALSE(slot->IsActive());
    EXPECT_EQ(slot->mImage_BG->sprite, "empty_bg");
    EXPECT_TRUE(slot->mImage_BG->gameObject().ActiveInHierarchy()) << "the empty frame is seen, not hidden with the face";
    EXPECT_EQ(slot->Data(), kept);
    EXPECT_EQ(Text(slot->mText_Level), "4");
    // An empty slot may come without a card, and then the old one must not be kept.
    slot->SetupData(CardSlotType::Battle, nullptr, false);
    EXPECT_EQ(slot->Data(), nullptr);
}

TEST_F(CardSlotTest, TheOtherUsesWriteTheirOwnTexts) {
    // With no pieces the reward shows its chance. With 4 pieces, as in the next setup, the count
    // takes its place although the percent is still set.
    slot->SetupData(CardSlotType::StagePreviewReward, Card(1000001, 1, 0, false, 12.5f), true);
    EXPECT_EQ(Text(slot->mText_CardPieceCount), "12.5%");
    slot->SetupData(CardSlotType::StagePreviewReward, Card(1000001, 1, 4, false, 12.5f), true);
    EXPECT_EQ(Text(slot->mText_CardPieceCount), "X 4");
    slot->SetupData(CardSlotType::Gotcha, Card(1000001, 1, 9), true);
    EXPECT_EQ(Text(slot->mText_CardPieceCount), "X 9");

    slot->SetupData(CardSlotType::SynergySetting, Card(1000001, 5, 0), true);
    EXPECT_EQ(Text(slot->mText_Level), "Lv.5");

    // Daily summon: 3 Normal pieces at 20 gold; once bought only the sold mark shows.
    slot->SetupData(CardSlotType::DailySummon, Card(1000001, 1, 3), true);
    EXPECT_EQ(Text(slot->mText_GetCount), "x3");
    // The price is for all pieces together: 3 x 20 = 60.
    EXPECT_EQ(Text(slot->mText_Price), "60");
    EXPECT_FALSE(Shown(slot->mObj_BuySuccess));
    // Sets up the same slot again, so the price and count shown a moment ago have to be hidden.
    slot->SetupData(CardSlotType::DailySummon, Card(1000001, 1, 3, true), true);
    EXPECT_TRUE(Shown(slot->mObj_BuySuccess));
    EXPECT_FALSE(Shown(slot->mText_Price));
    // The count is hidden through its parent, so the text's own active flag would not show it.
    EXPECT_FALSE(slot->mText_GetCount->gameObject().Parent()->ActiveSelf());

    // Upgrade: the next row's gold (no discount skin held), "MAX" at the top level.
    slot->SetupData(CardSlotType::Upgrade, Card(1000001, 1, 0), true);
    // A card at level 1 pays the gold of the level 2 row.
    EXPECT_EQ(Text(slot->mText_Price), "25");
    slot->SetupData(CardSlotType::Upgrade, Card(1000001, 30, 0), true);
    EXPECT_EQ(Text(slot->mText_Price), "MAX");
    EXPECT_EQ(Text(slot->mText_CardPieceCount), "MAX");
}

TEST_F(CardSlotTest, TheUpgradePriceCarriesTheDiscountOfEveryColourOfTheSkin) {
    const CharacterSkinProto* skin = UpgradeGold::DiscountSkin();
    ASSERT_NE(skin, nullptr);
    // Two colours are owned, so the discount counts twice, whichever of them is worn.
    model->HasSkin[skin->ID] = {{1, false}, {2, true}};
    slot->SetupData(CardSlotType::Upgrade, Card(1000001, 3, 0), true);  // the step to 4: 225 gold
    // The discount is rounded up before it is taken off. With a Value of 0.01, for example, 0.01 x
    // 2 x 225 = 4.5 becomes 5 and the price 220. The factors are floats, as a change of type could
    // shift the rounding.
    const int expected = 225 - static_cast<int>(std::ceil(skin->Value * 2.0f * 225.0f));
    EXPECT_EQ(Text(slot->mText_Price), std::to_string(expected));
    // A skill's description names its target count.
    slot->SetupData(CardSlotType::Upgrade, Card(1002, 1, 0), true);
    // "[#" opens a placeholder in the description, so finding none means that the count was filled
    // in.
    EXPECT_EQ(Text(slot->mText_Desc).find("[#"), std::string::npos) << Text(slot->mText_Desc);
}

TEST_F(CardSlotTest, InBattleTheCostCarriesTheSynergyDiscountAndOnlyRangedAnimalsShowTheirRange) {
    // Any stage will do, as only the synergies added to its battle info matter here.
    auto stage = *DataManager::AllStages().begin();
    auto info = std::make_shared<StageBattleInfo>(stage.second);
    SynergyProto synergy;
    // The synergy names this card alone, which is why the Tanker further down keeps its full cost.
    synergy.CardIDs = {2000001};
    synergy.BuffType1 = SynergyBuffType::ElixirCountDecrease;
    synergy.BuffValues1 = {1.5f};
    info->ApplySynergies = {synergy};
    // Has to come before the slot is filled, since the cost text is written during the setup.
    game->SetBattleInfo(info);

    slot->SetupData(CardSlotType::Battle, Card(2000001, 1, 0), true);  // Attacker, cost 3, range 2
    // 3 - 1.5 = 1.5 is shown as 2, so the fraction is not simply cut off.
    EXPECT_EQ(Text(slot->mText_NeedPoint), "2");
    EXPECT_TRUE(Shown(slot->mText_AttackRange));
    // Compares only the end, because a label stands before the number.
    EXPECT_TRUE(Text(slot->mText_AttackRange).ends_with(": 2"));
    EXPECT_TRUE(Shown(slot->mImage_ClassType));
    EXPECT_EQ(slot->mImage_ClassType->sprite, "class_attacker");

    slot->SetupData(CardSlotType::Battle, Card(1000001, 1, 0), true);  // Tanker
    EXPECT_EQ(Text(slot->mText_NeedPoint), "3");
    EXPECT_FALSE(Shown(slot->mText_AttackRange));
    EXPECT_TRUE(Shown(slot->mImage_ClassType));

    // A skill has neither class nor range, so both marks left by the animal before it must go.
    slot->SetupData(CardSlotType::Battle, Card(1001, 1, 0), true);  // a skill card
    EXPECT_FALSE(Shown(slot->mText_AttackRange));
    EXPECT_FALSE(Shown(slot->mImage_ClassType));
    EXPECT_FALSE(Shown(slot->mObj_Selected));
}

TEST_F(CardSlotTest, GreyingTouchesEveryListedEffect) {
    // Fixes the number of effects, so that the loops below cannot pass on an empty or shortened
    // list.
    ASSERT_EQ(slot->mGrayScales.size(), 2u);
    // The argument says whether the card is usable: false greys it to 0.9 and true brings it back
    // to 0. The icon carries its own flag and has to follow.
    slot->UpdateGrayScales(false);
    for (auto& effect : slot->mGrayScales) EXPECT_FLOAT_EQ(effect->EffectFactor(), 0.9f);
    EXPECT_TRUE(slot->mImage_Icon->greyed);
    slot->UpdateGrayScales(true);
    for (auto& effect : slot->mGrayScales) EXPECT_FLOAT_EQ(effect->EffectFactor(), 0);
    EXPECT_FALSE(slot->mImage_Icon->greyed);
}

// 2 s of summon cool-down (1 s in a reverse battle); skill 1002 cools for 5 s.
TEST_F(CardSlotTest, CoolDownsRunOnTheGameClock) {
    struct Case {
        const char* name;
        bool reverse, isSkill;
        int cardId;
        int framesToEnd;
    };
    // The frame counts follow from 60 frames per second: 2 s = 120, 1 s = 60 and 5 s = 300.
    const Case cases[] = {
        {"summon", false, false, 1000001, 120},
        {"summon in a reverse battle", true, false, 1000001, 60},
        {"skill", false, true, 1002, 300},
    };
    Frames(2);  // the clock's first frames have no length
    for (const Case& c : cases) {
        // The battle info decides the length of a summon cool-down, so it is replaced before each
        // one starts. Null stands for no battle and gives the normal 2 s.
        if (c.reverse) game->SetBattleInfo(std::make_shared<ReverseBattleInfo>(DataManager::AllReverses().begin()->second));
        else game->SetBattleInfo(nullptr);
        slot->SetupData(CardSlotType::Battle, Card(c.cardId, 1, 0), true);
        slot->StartCoolDown(c.isSkill);
        EXPECT_FALSE(slot->mButton->interactable) << c.name;
        // One frame short of half. For the 60-frame case that is 29 frames, leaving 31/60 = 0.517,
        // still within the tolerance of 0.02.
        Frames(c.framesToEnd / 2 - 1);
        EXPECT_NEAR(slot->mImage_Cooldown->FillAmount(), 0.5f, 0.02f) << c.name;
        // Now two frames before the end, 118 of 120 for a summon, where the button must still be
        // locked.
        Frames(c.framesToEnd / 2 - 1);
        EXPECT_FALSE(slot->mButton->interactable) << c.name;
        // Steps just past the end, to frame 121 of 120, so that the flash is caught while it still
        // plays.
        Frames(3);
        EXPECT_TRUE(slot->mButton->interactable) << c.name;
        EXPECT_FALSE(slot->mImage_Cooldown->gameObject().ActiveSelf()) << c.name;
        EXPECT_TRUE(slot->mAnim_Cooldown->Enabled()) << c.name << ": the flash plays";
        Frames(20);
        EXPECT_FALSE(slot->mAnim_Cooldown->Enabled()) << c.name << ": the flash is over";
    }
}

TEST_F(CardSlotTest, APausedClockHoldsTheCoolDownAndASecondOneStartsOver) {
    slot->SetupData(CardSlotType::Battle, Card(1000001, 1, 0), true);
    slot->StartCoolDown(false);
    // Half of the 120 frames. The tolerance of 0.02 is a little over two frames, which leaves room
    // for first frames that have no length.
    Frames(60);
    engine::Time::SetTimeScale(0);
    // Far more frames than the cool-down had left, so only the stopped clock can keep the button
    // locked.
    Frames(300);
    EXPECT_FALSE(slot->mButton->interactable);
    EXPECT_NEAR(slot->mImage_Cooldown->FillAmount(), 0.5f, 0.02f);
    engine::Time::SetTimeScale(1);
    slot->StartCoolDown(false);
    EXPECT_FLOAT_EQ(slot->mImage_Cooldown->FillAmount(), 1);
    // The first cool-down had about 60 frames left and would have ended by now, while the second
    // needs 120. The 40 frames after this make 130 and pass its end.
    Frames(90);
    EXPECT_FALSE(slot->mButton->interactable) << "the first cool-down must not free the button";
    Frames(40);
    EXPECT_TRUE(slot->mButton->interactable);
}

TEST_F(CardSlotTest, ASkillWithoutCoolDownEndsAtOnceWithTheFlash) {
    CardData skill;
    skill.ID = 999999;  // no row: a cool-down of 0
    slot->SetupData(CardSlotType::Battle, std::make_shared<CardData>(skill), true);
    // No frame is stepped before the checks, so the button must be freed within this call and not
    // by a later update.
    slot->StartCoolDown(true);
    EXPECT_TRUE(slot->mButton->interactable);
    EXPECT_FALSE(slot->mImage_Cooldown->gameObject().ActiveSelf());
    EXPECT_TRUE(slot->mAnim_Cooldown->Enabled());
}

TEST_F(CardSlotTest, ADeckRowShowsHeldCardsAndEmptyPlaces) {
    auto row = engine::GameObject::Create("Deck");
    auto* list = row->AddComponent<CardSlotList>();
    // Keeps the slot objects for the whole test, as the list itself is given references to their
    // components.
    std::vector<engine::GameObjectPtr> slots;
    for (int i = 0; i < 3; ++i) {
        slots.push_back(engine::Instantiate(engine::Resources::Load(CardSlotTemplate::PATH), row.get()));
        list->mCardSlots.emplace_back(slots.back()->GetComponent<CardSlot>());
    }
    Hold(1000001, 3);
    // 0 marks an empty place. The last card is in the deck but not among the held ones, and it
    // must look just as empty.
    model->Decks[0] = {1000001, 0, 2000001};  // the last is not held
    list->SetupCards(0);
    EXPECT_TRUE(list->mCardSlots[0]->IsActive());
    // The level comes from the held card, as the deck stores only ids.
    EXPECT_EQ(list->mCardSlots[0]->Data()->Level, 3);
    EXPECT_FALSE(list->mCardSlots[1]->IsActive());
    EXPECT_FALSE(list->mCardSlots[2]->IsActive());
}

}  // namespace
