// The skin colour popup over the sample settings (three colours at 100 gems): the preview starts
// at colour 1, wearing moves the worn mark, buying removes a lock and grows the buff, too few gems
// only shows a toast, and every preview figure goes back to the pool under its own name.
#include <gtest/gtest.h>

#include "cards/CardStandIns.h"
#include "cards/PopupSelectSkinColor.h"
#include "engine/BundleTemplates.h"
#include "tests/lobby/StageSelectFixture.h"
#include "tests/units/ShippedFigures.h"
#include "units/BattleFigures.h"
#include "units/ShamanManager.h"

using nlohmann::json;

namespace {

// Opens the colour popup on one skin and follows its preview, its marks and its buttons through
// wearing and buying a colour. The fixture registers the battle figures and the card templates,
// because the preview is a real figure taken from the shaman pool. It scripts both backend answers
// as complete skin tables. Arrays and clicks use an index one below the colour id, so index 1 is
// colour 2. Each test closes the popup, which hands the last preview back to the pool.
class PopupSelectSkinColorTest : public StageSelectTest {
protected:
    PopupSelectSkinColorTest() {
        // The figures the game ships: each colour's preview is a figure of the catalogue.
        EXPECT_TRUE(ShippedFigures());
        RegisterBattleFigures(ShippedFigures());
        // The pool is shared between tests, and the exact count of one pooled figure checked below
        // needs a fresh start.
        ShamanManager::Init();
        RegisterCardTemplates();
        popup = registry->PopupSelectSkinColor();
        // A copy of the row, so a test can change its buff without touching the table that other
        // tests read.
        frost = *DataManager::CharacterSkins().Find(3);   // a buff of 0.05 a colour
        // Skin 3 is owned in colours 1 and 3 and worn in 3. Colour 2 has no entry, which is what
        // makes it locked.
        model->HasSkin = {{1, {{1, false}}}, {3, {{1, false}, {3, true}}}};
        // Starts from a table with nothing worn and then sets the colour that was sent, so exactly
        // one colour is worn in the answer.
        backend->responders["ApplySkin"] = [](const json& body) {
            json skins = {{"1", {{"1", false}}}, {"3", {{"1", false}, {"3", false}}}};
            skins[body["skinId"].dump()][body["colorId"].dump()] = true;
            return json{{"SkinData", skins}};
        };
        // The bought colour joins the table as owned but not worn, and the price of 100 is taken
        // from the gems held at the request.
        backend->responders["BuySkinColor"] = [this](const json& body) {
            json skins = {{"1", {{"1", false}}}, {"3", {{"1", false}, {"3", true}}}};
            skins["3"][body["colorId"].dump()] = false;
            return json{{"SkinData", skins}, {"FreeCash", 0}, {"PayCash", model->Currency.Cash() - 100}};
        };
    }
    // Puts the shared pool and the bundle templates back, so the figures registered here do not
    // reach the next test.
    ~PopupSelectSkinColorTest() override {
        ShamanManager::Init();
        engine::BundleTemplates::Reset();
    }
    // Takes the object itself and counts a null one as not shown. Inside this class it hides the
    // form that takes a popup and a name.
    bool Shown(const engine::Ref<engine::GameObject>& object) { return object && object->ActiveSelf(); }
    std::string Figure() { return popup->mObj_Skin ? popup->mObj_Skin->Name() : ""; }

    PopupSelectSkinColor* popup = nullptr;
    CharacterSkinProto frost;
};

TEST_F(PopupSelectSkinColorTest, ASkinWornInColourThreePreviewsColourOneAndWearingTwoMovesTheMark) {
    ASSERT_TRUE(popup);
    // Adds colour 2 as owned, so all three colours count: 3 times 0.05 is the 15.00% expected
    // below.
    model->HasSkin[3][2] = false;
    popup->OpenPopup(frost);
    EXPECT_EQ(popup->LastIndex(), 0);
    EXPECT_EQ(Figure(), "Shaman_Frost_S1");
    EXPECT_TRUE(Shown(popup->mObj_Apply)) << "colour 1 is owned, not worn";
    EXPECT_FALSE(Shown(popup->mObj_Wearing));
    // The worn mark sits on index 2, colour 3, while the preview starts at colour 1. The mark and
    // the preview are independent until a colour is worn.
    EXPECT_TRUE(Shown(popup->mObj_Applys[2]));
    EXPECT_FALSE(Shown(popup->mObj_Applys[0]));
    EXPECT_EQ(popup->mImage_Colors[2]->sprite, popup->ProfileApplyBG);
    EXPECT_EQ(TextOf(popup, "Text_AddStatDesc"), "+ 15.00%");
    EXPECT_EQ(TextOf(popup, "Text_HaveColor"), "3 / 3");

    popup->OnClickColors(1);
    EXPECT_EQ(Figure(), "Shaman_Frost_S2");
    EXPECT_EQ(ShamanManager::PooledCount(), 1u) << "colour 1's figure went back";
    popup->OnClickApply();
    Frames(5);
    ASSERT_EQ(backend->Calls("ApplySkin"), 1);
    EXPECT_EQ(backend->bodies.back()["colorId"], 2);
    EXPECT_TRUE(Shown(popup->mObj_Applys[1]));
    EXPECT_FALSE(Shown(popup->mObj_Applys[2]));
    EXPECT_EQ(popup->mImage_Colors[1]->sprite, popup->ProfileApplyBG);
    EXPECT_EQ(popup->mImage_Colors[2]->sprite, popup->ProfileBG);
    EXPECT_FALSE(Shown(popup->mObj_Apply));
    EXPECT_TRUE(Shown(popup->mObj_Wearing));
    EXPECT_EQ(model->SkinName(), "Shaman_Frost_S2");
    EXPECT_EQ(TextOf(popup, "Text_AddStatDesc"), "+ 15.00%") << "the buff is unchanged";

    // Compared as a difference, because figures of earlier previews may already be in the pool by
    // now.
    const std::size_t pooled = ShamanManager::PooledCount();
    popup->Close();
    EXPECT_EQ(ShamanManager::PooledCount(), pooled + 1) << "the preview goes back on the close";
    EXPECT_FALSE(popup->mObj_Skin);
}

TEST_F(PopupSelectSkinColorTest, BuyingAColourRemovesItsLockAndGemsShortOnlyShowAToast) {
    model->Currency.FreeCash = 0;
    // One gem short of the price of 100, so the click ends in a toast before any request is made.
    model->Currency.PayCash = 99;
    popup->OpenPopup(frost);
    EXPECT_TRUE(Shown(popup->mObj_Locks[1]));
    EXPECT_EQ(TextOf(popup, "Text_AddStatDesc"), "+ 10.00%");
    popup->OnClickColors(1);
    EXPECT_EQ(TextOf(popup, "Text_SkinPrice"), "100");
    // The price text's parent is the group that is switched on and off, so the parent's state
    // tells whether buying is offered.
    EXPECT_TRUE(popup->mText_SkinPrice->gameObject().Parent()->ActiveSelf()) << "the buy group of a colour not owned";
    popup->OnClickBuy();
    Frames(2);
    EXPECT_EQ(Toast(), StringTable::GetString(50004));
    EXPECT_EQ(backend->Calls("BuySkinColor"), 0);

    // The popup is not reopened: the balance is read at the click. 150 less 100 leaves the 50
    // shown, and the third colour lifts the buff from 10% to 15%.
    model->Currency.PayCash = 150;
    popup->OnClickBuy();
    Frames(5);
    ASSERT_EQ(backend->Calls("BuySkinColor"), 1);
    EXPECT_EQ(backend->bodies.back()["skinId"], 3);
    EXPECT_EQ(backend->bodies.back()["colorId"], 2);
    EXPECT_FALSE(Shown(popup->mObj_Locks[1]));
    EXPECT_EQ(TextOf(popup, "Text_HaveColor"), "3 / 3");
    EXPECT_EQ(TextOf(popup, "Text_AddStatDesc"), "+ 15.00%");
    EXPECT_EQ(TextOf(popup, "Text_HaveGem"), "50");
    EXPECT_FALSE(popup->mText_SkinPrice->gameObject().Parent()->ActiveSelf());
    EXPECT_TRUE(Shown(popup->mObj_Apply)) << "bought, not worn";
    popup->Close();
}

// Colour 1 is owned and not worn (its wear button shows); colour 2 is not owned: its price shows
// alone, where the wear button was, and takes the player's tap.
TEST_F(PopupSelectSkinColorTest, AColourNotOwnedShowsItsPriceAloneAfterOneThatCouldBeWorn) {
    popup->OpenPopup(frost);
    ASSERT_TRUE(Shown(popup->mObj_Apply));
    popup->OnClickColors(1);
    EXPECT_FALSE(Shown(popup->mObj_Apply));
    EXPECT_FALSE(Shown(popup->mObj_Wearing));
    EXPECT_TRUE(popup->mText_SkinPrice->gameObject().Parent()->ActiveSelf());
    model->Currency.FreeCash = 0;
    model->Currency.PayCash = 0;
    // A tap by path instead of a handler call, so it fails if another object covers the button.
    // With no gems, the toast proves that the tap arrived.
    ASSERT_TRUE(Tap("PopupSelectSkinColor/Obj_Buy"));
    Frames(2);
    EXPECT_EQ(Toast(), StringTable::GetString(50004)) << "the buy button took the tap";
    popup->Close();
}

TEST_F(PopupSelectSkinColorTest, TheBuffIsWrittenWithTwoDecimals) {
    // Two owned colours at 0.015 make 0.03, which has to appear as 3.00 with both zeros kept.
    frost.Value = 0.015f;
    model->HasSkin[3] = {{1, true}, {2, false}};
    popup->OpenPopup(frost);
    EXPECT_EQ(TextOf(popup, "Text_AddStatDesc"), "+ 3.00%");
    popup->Close();
}

}  // namespace
