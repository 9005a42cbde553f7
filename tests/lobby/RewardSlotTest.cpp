// The three reward slots built from their templates over the sample tables: the icon's sprite,
// size, place and count text per form and kind, the card mode, the chest background and glow.
#include <gtest/gtest.h>

#include <string>

#include "LobbyPopupFixture.h"
#include "engine/RectTransform.h"
#include "framework/ResourceManager.h"
#include "lobby/slot/RewardSlotTemplates.h"
#include "lobby/slot/StagePreviewRewardSlot.h"
#include "lobby/slot/StageRewardSlot.h"
#include "lobby/slot/SuccessiveFailRewardSlot.h"

using engine::LogLevel;
using engine::Vector2;

namespace {

constexpr int CHEST_ID = 101;   // "Store : Chest_01", a Star chest
constexpr int SKIN_ID = 2;      // "Shaman_Gold"

class RewardSlotTest : public LobbyPopupTest {
protected:
    // Each art field holds its own name as the sprite, so a test can tell which picture a slot
    // chose by comparing strings. The slots are spawned later from the templates registered at the
    // end.
    RewardSlotTest() {
        auto* art = engine::GameObject::Create("Art", &manager->gameObject())->AddComponent<ResourceManager>();
        art->CurrencyGem = "CurrencyGem";
        art->CurrencyGold = "CurrencyGold";
        art->CurrencyHeart = "CurrencyHeart";
        art->Exp = "Exp";
        art->NormalBG = "NormalBG";
        art->PotBG = "PotBG";
        RewardSlotTemplates::Register();
    }
    StagePreviewRewardSlot* Preview() {
        return Spawn<StagePreviewRewardSlot>(RewardSlotTemplates::STAGE_PREVIEW_REWARD_SLOT);
    }
    static std::string Sprite(const RewardIcon::OtherInfo& info) { return info.Image_Icon->sprite; }
    static std::string Count(const RewardIcon::OtherInfo& info) { return info.Text_Count->text; }
    static engine::RectTransform& Rect(const RewardIcon::OtherInfo& info) {
        return *info.Image_Icon->gameObject().GetComponent<engine::RectTransform>();
    }
    // Checks that the two active flags differ, which fails when both or neither are on, and
    // returns the card's flag. A failure here is recorded but does not stop the test.
    static bool CardMode(engine::Ref<CardSlot> card, const RewardIcon::OtherInfo& info) {
        EXPECT_NE(card->gameObject().ActiveSelf(), info.Object->ActiveSelf()) << "exactly one of card and icon";
        return card->gameObject().ActiveSelf();
    }
};

// The type of the amount picks the form: an int is a count and a float is a chance. So 30 reads "X
// 30", while 2.5f reads "2.5%" and 10.0f reads "10%" without a decimal.
TEST_F(RewardSlotTest, ThePreviewFormsSizeAndLabelTheIconByKind) {
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas in the table can capture nothing and get their
        // slot as a parameter.
        void (*setup)(StagePreviewRewardSlot&);
        bool card;
        std::string sprite, text;
        Vector2 size;
    };
    const Case cases[] = {
        {"count gem", [](StagePreviewRewardSlot& s) { s.Setup(RewardItemType::Gem, 30, nullptr, 0); }, false, "CurrencyGem", "X 30", {50, 50}},
        {"count heart", [](StagePreviewRewardSlot& s) { s.Setup(RewardItemType::Heart, 5, nullptr, 0); }, false, "CurrencyHeart", "X 5", {50, 50}},
        {"count chest", [](StagePreviewRewardSlot& s) { s.Setup(RewardItemType::Chest, 2, nullptr, CHEST_ID); }, false, "", "X 2", {60, 60}},
        {"count card", [](StagePreviewRewardSlot& s) { s.Setup(RewardItemType::Card, 4, std::make_shared<CardData>(1001, 4), 1001); }, true, "", "", {}},
        {"chance gold", [](StagePreviewRewardSlot& s) { s.Setup(RewardItemType::Gold, 2.5f, nullptr, 0); }, false, "CurrencyGold", "2.5%", {50, 50}},
        {"chance whole", [](StagePreviewRewardSlot& s) { s.Setup(RewardItemType::Gem, 10.0f, nullptr, 0); }, false, "CurrencyGem", "10%", {50, 50}},
        {"chance chest", [](StagePreviewRewardSlot& s) { s.Setup(RewardItemType::Chest, 0.5f, nullptr, CHEST_ID); }, false, "", "0.5%", {60, 60}},
        {"coupon gem", [](StagePreviewRewardSlot& s) { s.SetupCoupon(RewardItemType::Gem, 7, nullptr, 0); }, false, "CurrencyGem", "X 7", {70, 70}},
        {"coupon chest", [](StagePreviewRewardSlot& s) { s.SetupCoupon(RewardItemType::Chest, 1, nullptr, CHEST_ID); }, false, "", "X 1", {100, 100}},
        {"gold range", [](StagePreviewRewardSlot& s) { s.SetupGold(100, 250); }, false, "CurrencyGold", "100 ~ 250", {50, 50}},
        {"experience", [](StagePreviewRewardSlot& s) { s.SetupExp(40); }, false, "Exp", "40", {50, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh slot for each case, so that no size, text or sprite left by an earlier row can
        // satisfy a later one.
        auto* slot = Preview();
        ASSERT_TRUE(slot);
        c.setup(*slot);
        Frames(2);
        ASSERT_EQ(CardMode(slot->mCardSlot, slot->mOtherInfo), c.card);
        // In card mode the icon object is hidden, so its sprite, text and size are not compared
        // and only the card's data counts.
        if (c.card) {
            EXPECT_EQ(slot->mCardSlot->Data()->ID, 1001);
            continue;
        }
        EXPECT_EQ(Sprite(slot->mOtherInfo), c.sprite);   // the sample chest pictures are not shipped
        EXPECT_EQ(Count(slot->mOtherInfo), c.text);
        EXPECT_EQ(Rect(slot->mOtherInfo).sizeDelta, c.size);
    }
    // The log collects over the whole loop, so a single entry from the chest cases is enough here.
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Store : Chest_01")) << "the chest row's picture asked for";
}

TEST_F(RewardSlotTest, ASkinShowsTheHeartUntilItsPictureAndTheCountFormAloneResetsThePlace) {
    auto* slot = Preview();
    // Nothing runs between the setup and the next checks, so they see the slot before a frame
    // could bring the picture. The heart, the size of 92 by 136 and the offset of -30 are
    // therefore set by Setup itself.
    slot->Setup(RewardItemType::Skin, 1, nullptr, SKIN_ID);
    EXPECT_EQ(Sprite(slot->mOtherInfo), "CurrencyHeart") << "the stand-in while the picture loads";
    EXPECT_EQ(Count(slot->mOtherInfo), "X 1");
    EXPECT_EQ(Rect(slot->mOtherInfo).sizeDelta, (Vector2{92, 136}));
    EXPECT_EQ(Rect(slot->mOtherInfo).AnchoredPosition(), (Vector2{0, -30}));
    Frames(2);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Card : Shaman_Gold_S1"));

    // 5.0f is a float and selects the chance form, which leaves the offset the skin set. The int
    // 300 below selects the count form, which puts the icon back to {0, 0}. A slot reused from a
    // skin to a chance thus keeps the lowered place.
    slot->Setup(RewardItemType::Gold, 5.0f, nullptr, 0);
    EXPECT_EQ(Rect(slot->mOtherInfo).AnchoredPosition(), (Vector2{0, -30})) << "the chance form keeps the place";
    slot->Setup(RewardItemType::Gold, 300, nullptr, 0);
    EXPECT_EQ(Rect(slot->mOtherInfo).AnchoredPosition(), (Vector2{0, 0}));
    EXPECT_EQ(Sprite(slot->mOtherInfo), "CurrencyGold");
}

TEST_F(RewardSlotTest, ASkinPictureStillLoadingIsDroppedWhenTheSlotIsSetUpAgain) {
    auto* slot = Preview();
    slot->Setup(RewardItemType::Skin, 1, nullptr, SKIN_ID);
    // The second setup comes before any frame, while the skin's picture is still awaited. The
    // frames after it give a late picture the chance to overwrite the gem, which it must not do.
    slot->Setup(RewardItemType::Gem, 3, nullptr, 0);
    Frames(3);
    EXPECT_EQ(Sprite(slot->mOtherInfo), "CurrencyGem");
    EXPECT_FALSE(log.Contains(LogLevel::Message, "Shaman_Gold_S1"));
}

TEST_F(RewardSlotTest, TheSpecialDailyRewardDoublesItsCountAndKindsWithoutALayoutLeaveTheSlot) {
    auto* slot = Preview();
    SpecialDailyRewardProto gems;
    gems.ItemType = RewardItemType::Gem;
    gems.Count = 30;
    // The flag doubles the shown count, 30 to "X 60". The same row set up again without it reads
    // "X 30", so the doubling touches the text and not the row.
    slot->Setup(gems, true);
    EXPECT_EQ(Count(slot->mOtherInfo), "X 60");
    EXPECT_EQ(Rect(slot->mOtherInfo).sizeDelta, (Vector2{100, 100}));
    EXPECT_EQ(Rect(slot->mOtherInfo).AnchoredPosition(), (Vector2{0, 15}));
    slot->Setup(gems, false);
    EXPECT_EQ(Count(slot->mOtherInfo), "X 30");

    SpecialDailyRewardProto bead = gems;
    bead.ItemType = RewardItemType::UpgradeBead;
    slot->Setup(bead, false);
    // Had the chance form drawn the skin, the count would read "2%" and the sprite would no longer
    // be the gem.
    slot->Setup(RewardItemType::Skin, 2.0f, nullptr, SKIN_ID);   // the chance form has no skin
    EXPECT_EQ(Count(slot->mOtherInfo), "X 30");
    EXPECT_EQ(Sprite(slot->mOtherInfo), "CurrencyGem");
}

TEST_F(RewardSlotTest, AChestRewardGlowsOnThePotBackgroundUntilItsLastChestIsOpened) {
    auto* slot = Spawn<StageRewardSlot>(RewardSlotTemplates::STAGE_REWARD_SLOT);
    ASSERT_TRUE(slot);
    // Looks a particle up by name below the glow slot and reads its own flag, whatever the state
    // of its parents.
    auto particle = [&](const char* type) { return FindControlObject(slot->mGlowSlot->gameObject(), type)->ActiveSelf(); };
    // The last argument here is a chest type cast to int, not the row id 101 used elsewhere, and
    // the gold particle is the one that must light up.
    slot->Setup(RewardItemType::Chest, 3, nullptr, static_cast<int>(ChestType::Gold));
    EXPECT_EQ(slot->Type(), RewardItemType::Chest);
    EXPECT_FALSE(CardMode(slot->mCardSlot, slot->mOtherInfo));
    EXPECT_EQ(slot->mBackground->sprite, "PotBG");
    EXPECT_TRUE(slot->mPotEffect->ActiveSelf());
    EXPECT_TRUE(particle("Particle_Gold"));
    EXPECT_FALSE(particle("Particle_Star"));
    EXPECT_EQ(Rect(slot->mOtherInfo).sizeDelta, (Vector2{100, 100}));
    EXPECT_EQ(Count(slot->mOtherInfo), "X 3");

    // The count goes from 3 to 2 to 0. At 2 the pot background and its effect stay; at 0 both are
    // taken away, though the text still reads "X 0".
    slot->SetChestText(2);
    EXPECT_EQ(Count(slot->mOtherInfo), "X 2");
    EXPECT_EQ(slot->mBackground->sprite, "PotBG");
    EXPECT_TRUE(slot->mPotEffect->ActiveSelf());
    slot->SetChestText(0);
    EXPECT_EQ(Count(slot->mOtherInfo), "X 0");
    EXPECT_EQ(slot->mBackground->sprite, "NormalBG");
    EXPECT_FALSE(slot->mPotEffect->ActiveSelf());
}

TEST_F(RewardSlotTest, AnEarnedCurrencyOrCardReplacesTheChestLayoutAndOtherKindsChangeNothing) {
    auto* slot = Spawn<StageRewardSlot>(RewardSlotTemplates::STAGE_REWARD_SLOT);
    // The chest comes first so that the heart has a layout to undo: the pot background and its
    // effect must go, and the icon ends at 80 by 80.
    slot->Setup(RewardItemType::Chest, 1, nullptr, CHEST_ID);
    slot->Setup(RewardItemType::Heart, 4, nullptr, 0);
    EXPECT_EQ(Sprite(slot->mOtherInfo), "CurrencyHeart");
    EXPECT_EQ(Count(slot->mOtherInfo), "X 4");
    EXPECT_EQ(Rect(slot->mOtherInfo).sizeDelta, (Vector2{80, 80}));
    EXPECT_EQ(slot->mBackground->sprite, "NormalBG");
    EXPECT_FALSE(slot->mPotEffect->ActiveSelf());

    // The type is stored even for a kind the slot does not draw, so Type() changes while the count
    // stays "X 4" instead of "X 9".
    slot->Setup(RewardItemType::UpgradeBead, 9, nullptr, 0);
    EXPECT_EQ(slot->Type(), RewardItemType::UpgradeBead);
    EXPECT_EQ(Count(slot->mOtherInfo), "X 4");

    // Amount and id are both 0, so the six pieces can come only from the card data passed in.
    slot->Setup(RewardItemType::Card, 0, std::make_shared<CardData>(1001, 6), 0);
    EXPECT_TRUE(CardMode(slot->mCardSlot, slot->mOtherInfo));
    EXPECT_EQ(slot->mCardSlot->Data()->CardPiece, 6);
}

TEST_F(RewardSlotTest, TheChestSlotShowsTheRowsNameAndAsksForItsPicture) {
    auto* slot = Spawn<SuccessiveFailRewardSlot>(RewardSlotTemplates::SUCCESSIVE_FAIL_REWARD_SLOT);
    ASSERT_TRUE(slot);
    const ChestProto* chest = DataManager::Chests().Find(CHEST_ID);
    ASSERT_TRUE(chest);
    slot->Setup(*chest);
    Frames(2);
    // The row's Name is a key into the string table, so the label is compared with the looked-up
    // text. The frames before this let the picture request run far enough to log its warning.
    EXPECT_EQ(slot->mText_Name->text, StringTable::GetString(chest->Name));
    EXPECT_EQ(slot->ProtoData()->ID, CHEST_ID);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Store : Chest_01"));
}

}  // namespace
