// The opponent's shaman: its hit points, the defeat that happens once, the victory request with its
// re-sends and its final refusal, one outcome when both shamans fall together, and the cheer when
// the player loses.
#include "OpponentFixture.h"
#include "backend/NetworkManager.h"
#include "battle/BattleScreenSeams.h"
#include "battle/EnemyStatusHelper.h"

namespace {

class EnemyShamanTest : public OpponentTest {
protected:
    void SetUp() override {
        auto ui = engine::GameObject::Create("ResultUi");
        results = ui->AddComponent<FakePopups>();
        results->log = log;
        BattleScreens::Popups.Set(results, results);
        backend = std::make_shared<ScriptedBackend>();
        backend->log = log;
        backend->answers["EndPVPBattle"] = {{"GetPoint", 30}, {"GetGold", 100}};
        auto net = engine::GameObject::Create("NetworkManager");
        network = net->AddComponent<NetworkManager>();
        network->SetTransport(backend);
        networkUi = std::make_shared<ClosingUi>();
        network->SetUi(networkUi);
        mObjects = {ui, net};
        Versus(Opponent({{1000001, 1}}));
    }
    int Opened(const std::string& popup) const {
        return static_cast<int>(std::count(results->opened.begin(), results->opened.end(), popup));
    }

    std::shared_ptr<FlowLog> log = std::make_shared<FlowLog>();
    FakePopups* results = nullptr;
    std::shared_ptr<ScriptedBackend> backend;
    std::shared_ptr<ClosingUi> networkUi;
    NetworkManager* network = nullptr;
    std::vector<engine::GameObjectPtr> mObjects;
};

TEST_F(EnemyShamanTest, HitPointsComeFromTheOpponentAndHealsStopAtTheMaximum) {
    EXPECT_FLOAT_EQ(enemyShaman->MaxHp(), static_cast<float>(EnemyStatusHelper::GetShamanHpStats()));
    enemyShaman->HitDamage(100);
    EXPECT_FLOAT_EQ(enemyShaman->CurrentHp(), enemyShaman->MaxHp() - 100);
    int updates = events->shamanHp;
    enemyShaman->HitDamage(-500);
    EXPECT_FLOAT_EQ(enemyShaman->CurrentHp(), enemyShaman->MaxHp());
    EXPECT_EQ(events->shamanHp, updates + 1);
    screen->invincible = true;
    enemyShaman->HitDamage(100);
    EXPECT_FLOAT_EQ(enemyShaman->CurrentHp(), enemyShaman->MaxHp());
}

// Two lethal blows in one frame: one defeat, one FINISH_BATTLE, one victory request, made of the
// opponent's record; a blow after it changes nothing.
TEST_F(EnemyShamanTest, TwoLethalHitsInOneFrameGiveOneDefeatAndOneRequest) {
    enemyShaman->HitDamage(enemyShaman->MaxHp());
    enemyShaman->HitDamage(enemyShaman->MaxHp());
    EXPECT_EQ(enemyShaman->ActiveType(), BattleActiveType::Dead);
    EXPECT_EQ(events->finishes, 1);
    Frames(120);
    ASSERT_EQ(backend->Calls("EndPVPBattle"), 1);
    const engine::Json& body = backend->calls.front().Body;
    EXPECT_EQ(body.value("type", -1), 0);
    EXPECT_EQ(body.value("playerID", ""), "opponent");
    EXPECT_EQ(body.value("nickname", ""), "Rival");
    EXPECT_EQ(body.value("skinname", ""), Record().EnemyUserData.SkinName());
    EXPECT_EQ(body.value("point", 0), 1200);
    EXPECT_EQ(Opened("PVPResult 0"), 1);
    enemyShaman->HitDamage(-100);
    EXPECT_FLOAT_EQ(enemyShaman->CurrentHp(), 0);
}

// Answers lost on the way are sent again, each after its popup; then the result opens once. A
// refusal the server marks final ends after its popup, with no result.
TEST_F(EnemyShamanTest, TheVictoryIsSentAgainAfterFailuresAndNotAfterAFinalRefusal) {
    backend->transportFailures["EndPVPBattle"] = 2;
    enemyShaman->HitDamage(enemyShaman->MaxHp());
    Frames(300);
    EXPECT_EQ(backend->Calls("EndPVPBattle"), 3);
    EXPECT_EQ(networkUi->popups, 2);
    EXPECT_EQ(Opened("PVPResult 0"), 1);
}

TEST_F(EnemyShamanTest, AFinalRefusalOfTheVictoryOpensNoResult) {
    backend->refusals["EndPVPBattle"] = 1;
    enemyShaman->HitDamage(enemyShaman->MaxHp());
    Frames(300);
    EXPECT_EQ(backend->Calls("EndPVPBattle"), 1);
    EXPECT_EQ(networkUi->popups, 1);
    EXPECT_TRUE(results->opened.empty());
}

// Both shamans fall in one frame: the first decides the battle; one finish, one request (the
// player's loss), and the opponent cheers.
TEST_F(EnemyShamanTest, BothShamansFallingTogetherDecideTheBattleOnce) {
    engine::Trace::SetEnabled(true);
    shaman->HitDamage(shaman->MaxHp() * 2);
    enemyShaman->HitDamage(enemyShaman->MaxHp() * 2);
    Frames(300);
    engine::Trace::SetEnabled(false);
    EXPECT_EQ(events->finishes, 1);
    EXPECT_EQ(backend->Calls("EndPVPBattle"), 1);
    ASSERT_FALSE(backend->calls.empty());
    EXPECT_EQ(backend->calls.front().Body.value("type", -1), 1);
    EXPECT_EQ(enemyShaman->ActiveType(), BattleActiveType::Idle);
    EXPECT_EQ(Opened("PVPResult 1"), 1);
    bool cheered = false;
    for (const auto& line : engine::Trace::Recent()) cheered |= line.find("opponent shaman win") != std::string::npos;
    EXPECT_TRUE(cheered);
}

}  // namespace
