// The upgrade confirmation and result popups over the sample tables: hit points by the battle's
// rule at the level each box shows, percent boxes with the skin bonus, and the bead-paid upgrade
// answering true only once it succeeded.
#include <gtest/gtest.h>

#include "battle/StatusHelper.h"
#include "cards/CardStandIns.h"
#include "cards/ShamanUpgradePopups.h"
#include "tests/lobby/StageSelectFixture.h"

using nlohmann::json;

namespace {

class ShamanUpgradePopupsTest : public StageSelectTest {
protected:
    ShamanUpgradePopupsTest() {
        RegisterCardTemplates();
        ask = registry->PopupAskShamanUpgrade();
        result = registry->PopupShamanUpgradeResult();
        // Upgrade levels start from zero here, which is why the Attacker and Tanker tests can
        // treat level 1 as the next one.
        model->ShamanUpgradeData = {};
        model->HasSkin = {{1, {{1, true}}}};
    }
    static const ShamanUpgradeProto& Row(int level) { return *DataManager::ShamanUpgrades().Find(level); }
    // The battle's hit points at a Heart level, for the skins the player holds now.
    int BattleHp(int heart) {
        // The level is swapped in the shared model because the hit point rule takes no arguments,
        // and the kept copy is put back before returning so the popup under test still sees the
        // level the test set. The result also reflects the skins held at that moment.
        const ShamanUpgradeData kept = model->ShamanUpgradeData;
        model->ShamanUpgradeData.Heart = heart;
        const int hp = StatusHelper::GetShamanHpStats();
        model->ShamanUpgradeData = kept;
        return hp;
    }
    static std::string Count(const ShamanUpgradeIconInfo& box) {
        // A missing text gives a readable mismatch instead of a null dereference.
        return box.Text_Count ? box.Text_Count->text : "<no box>";
    }
    PopupAskShamanUpgrade* ask = nullptr;
    PopupShamanUpgradeResult* result = nullptr;
};

TEST_F(ShamanUpgradePopupsTest, HeartBoxesShowTheBattlesHitPointsAtTheLevelsShownWithOneToThreeSkins) {
    ASSERT_TRUE(ask);
    ASSERT_TRUE(result);
    for (int skins = 1; skins <= 3; ++skins) {
        SCOPED_TRACE(skins);
        model->HasSkin.clear();
        // Just skin 1 carries true; the others are there to raise the number of skins held.
        for (int i = 1; i <= skins; ++i) model->HasSkin[i] = {{1, i == 1}};
        model->ShamanUpgradeData.Heart = 2;
        ask->OpenPopup(ShamanUpgradeType::Heart);
        EXPECT_EQ(Count(ask->mCurrentInfo), std::to_string(BattleHp(2)));
        EXPECT_EQ(Count(ask->mNextInfo), std::to_string(BattleHp(3)));
        // The price comes from the row of the level being bought: at Heart 2 that is row 3.
        EXPECT_EQ(TextOf(ask, "Text_NeedBead"), std::to_string(Row(3).NeedBead));
        ask->Close();
        result->OpenPopup(ShamanUpgradeType::Heart);
        // The result popup is opened on a level already reached, so with Heart still at 2 it
        // compares 2 with 1, where the question popup compared 2 with 3.
        EXPECT_EQ(Count(result->mCurrentInfo), std::to_string(BattleHp(2)));
        EXPECT_EQ(Count(result->mBeforeInfo), std::to_string(BattleHp(1)));
        result->Close();
    }
}

TEST_F(ShamanUpgradePopupsTest, PercentBoxesCarryTheSkinBonusInBothPopups) {
    model->HasSkin = {{1, {{1, true}}}, {2, {{1, false}}}};   // one skin beyond the first
    ask->OpenPopup(ShamanUpgradeType::Attacker);
    // Attacker is at level 0, so this 1% is the skin bonus alone; the next box adds the same 1 to
    // the buff of row 1.
    EXPECT_EQ(Count(ask->mCurrentInfo), "+ 1%");
    EXPECT_EQ(Count(ask->mNextInfo), engine::Format("+ {0}%", Row(1).BuffAttacker + 1));
    EXPECT_EQ(TextOf(ask, "Text_NeedBead"), std::to_string(Row(1).NeedBead));
    ask->Close();

    model->ShamanUpgradeData.Helper = 1;
    result->OpenPopup(ShamanUpgradeType::Helper);
    EXPECT_EQ(Count(result->mBeforeInfo), "+ 1%");
    EXPECT_EQ(Count(result->mCurrentInfo), engine::Format("+ {0}%", Row(1).BuffHelper + 1));
    result->Close();
}

TEST_F(ShamanUpgradePopupsTest, AConfirmedUpgradeAnswersTrueOnlyOnceItSucceeded) {
    model->Currency.UpgradeBead = 5;
    backend->responders["ShamanUpgradeWithBead"] = [](const json&) { return ScriptedBackend::Refusal(50019); };
    auto refused = ask->OpenPopup(ShamanUpgradeType::Tanker);
    // The refusal leaves the result pending and the level at 0, so the upgrade can be tried again
    // without a new opening.
    ask->OnClickUpgrade();
    Frames(5);
    EXPECT_FALSE(refused->IsDone) << "the popup stays after a refusal";
    EXPECT_EQ(model->ShamanUpgradeData.Tanker, 0);

    backend->responders["ShamanUpgradeWithBead"] = [](const json& body) {
        EXPECT_EQ(body["type"], 2);
        return json{{"ShamanUpgradeData", {{"Heart", 0}, {"Attacker", 0}, {"Tanker", 1}, {"Helper", 0}}},
                    {"UpgradeBead", 3},
                    {"Achievement", json::object()}};
    };
    engine::Coroutine upgrade = ask->WaitUpgrade();
    Frames(5);
    EXPECT_TRUE(upgrade.IsDone());
    // This is the result handed out by the first opening; the retry completes it with true, though
    // it bears the name of the refused try.
    ASSERT_TRUE(refused->IsDone);
    EXPECT_TRUE(refused->Value);
    EXPECT_EQ(model->ShamanUpgradeData.Tanker, 1);
    EXPECT_EQ(model->Currency.UpgradeBead, 3);

    auto closed = ask->OpenPopup(ShamanUpgradeType::Tanker);
    ask->Close();
    EXPECT_TRUE(closed->IsDone);
    EXPECT_FALSE(closed->Value) << "closed before an upgrade";
}

}  // namespace
