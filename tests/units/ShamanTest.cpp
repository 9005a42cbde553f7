/*
 * Drives the player's shaman through blows, heals, defeat and continue, and watches what comes
 * out: bus events, requests sent and popups opened. ShamanTest adds a scripted backend and
 * recording popups to the UnitTest bench; ShamanBackendTest then swaps the scripted backend for a
 * real one in this process, behind a counting wrapper. The later steps of a defeat run across
 * frames, so tests that look at them deal a lethal blow, step the engine and then read the counts.
 * A battle's record has to be set before its shaman and battle manager are made.
 */
#include "tests/support/ReplaysAsClaimed.h"
#include "UnitFixture.h"

#include <filesystem>
#include <unistd.h>

#include "backend/InProcessTransport.h"
#include "backend/NetworkManager.h"
#include "backend/RequestBattles.h"
#include "backend/ResponseBattles.h"
#include "battle/BattleScreenSeams.h"

namespace {

// The defeat's own popups: the continue offer answers as told; the rest close at once.
class RecordingDefeatPopups : public engine::Component, public DefeatPopups {
public:
    bool continueAnswer = false;
    std::vector<std::string> opened;
    // The result is already done when it is returned, so the defeat goes on without a player. The
    // answer is read at this moment, so a test sets continueAnswer before the lethal blow.
    std::shared_ptr<WindowResult<bool>> OpenContinueGame() override {
        opened.push_back("continue");
        auto r = WindowResult<bool>::Make();
        r->Done(continueAnswer);
        return r;
    }
    std::shared_ptr<WindowResult<>> OpenGotcha(const ChestData&) override { return Closed("gotcha"); }
    std::shared_ptr<WindowResult<>> OpenHiddenFailStore(bool isStage) override {
        return Closed(isStage ? "hidden stage" : "hidden reverse");
    }

private:
    // Notes the popup and returns a completed result, so whatever waits on it can carry on.
    std::shared_ptr<WindowResult<>> Closed(const std::string& what) {
        opened.push_back(what);
        auto r = WindowResult<>::Make();
        r->Done();
        return r;
    }
};

class ShamanTest : public UnitTest {
protected:
    // Runs after the UnitTest constructor, so it adds to a finished bench. The screens set here
    // need no undoing, since ~UnitTest resets both UnitScreens and BattleScreens.
    void SetUp() override {
        auto ui = engine::GameObject::Create("DefeatUi");
        defeatPopups = ui->AddComponent<RecordingDefeatPopups>();
        UnitScreens::Popups.Set(defeatPopups, defeatPopups);
        results = ui->AddComponent<FakePopups>();
        // The result popups and the backend write to one shared log object.
        results->log = log;
        BattleScreens::Popups.Set(results, results);
        backend = std::make_shared<ScriptedBackend>();
        backend->log = log;
        auto net = engine::GameObject::Create("NetworkManager");
        network = net->AddComponent<NetworkManager>();
        network->SetTransport(backend);
        networkUi = std::make_shared<ClosingUi>();
        network->SetUi(networkUi);
        // Holds the owning pointers; the component fields set above are raw and keep nothing
        // alive.
        mObjects = {ui, net};
    }
    // Three rows, one cell wide. The last row lies on y = 0, so the shaman stands at (0, 0) with
    // path cells at y = 1 and y = 2.
    void Stage() { Battle(StageRecord(), {"#", "#", "S"}); }
    // Twice the maximum is lethal from any hit points up to full, provided no shield takes the
    // blow.
    void Kill() { shaman->HitDamage(shaman->MaxHp() * 2); }

    std::shared_ptr<FlowLog> log = std::make_shared<FlowLog>();
    RecordingDefeatPopups* defeatPopups = nullptr;
    FakePopups* results = nullptr;
    std::shared_ptr<ScriptedBackend> backend;
    std::shared_ptr<ClosingUi> networkUi;
    NetworkManager* network = nullptr;
    std::vector<engine::GameObjectPtr> mObjects;
};

TEST_F(ShamanTest, TheShieldTakesWholeBlowsAndAHealGoesToTheHitPoints) {
    ItemProto shield;
    shield.Type = ItemType::ShamanShield;
    shield.Value = 50;
    auto record = StageRecord();
    // The item has to be in the record before Battle makes the shaman.
    record->SetupItems(shield);
    Battle(record, {"#", "S"});
    Frames(1);  // the first enable reads the shield
    ASSERT_FLOAT_EQ(shaman->MaxShield(), 50);
    EXPECT_FALSE(BattleInfoBase::IsCheckStageItems(ItemType::ShamanShield));  // used up
    float hp = shaman->MaxHp();
    shaman->HitDamage(-10);  // a heal: not into the shield, onto the (full) hit points
    EXPECT_FLOAT_EQ(shaman->CurrentShield(), 50);
    // The heal is announced even though the hit points were already full.
    EXPECT_EQ(events->shamanHp, 1);
    // The shield takes the whole blow: 50 - 120 = -70. None of the 70 beyond its strength reaches
    // the hit points.
    shaman->HitDamage(120);
    EXPECT_FLOAT_EQ(shaman->CurrentHp(), hp);
    EXPECT_FLOAT_EQ(shaman->CurrentShield(), -70);
    EXPECT_EQ(events->shamanHp, 1);  // a blow on the shield shows nothing
    // With the shield at -70, the next blow goes to the hit points in full.
    shaman->HitDamage(30);
    EXPECT_FLOAT_EQ(shaman->CurrentHp(), hp - 30);
    EXPECT_EQ(events->shamanHp, 2);
}

TEST_F(ShamanTest, StarsFollowTheShareOfHitPointsLeft) {
    Stage();
    float max = shaman->MaxHp();
    // The limits are inclusive: exactly 0.8 still earns three stars and exactly 0.5 still two,
    // while 0.799 and 0.49 fall just below and lose one.
    for (auto [share, stars] : {std::pair{0.8f, 3}, std::pair{0.799f, 2}, std::pair{0.5f, 2}, std::pair{0.49f, 1}}) {
        // Each case starts from full, which relies on a heal stopping at the maximum. For a share
        // of 0.8 the blow that follows is then a fifth of the maximum.
        shaman->HitDamage(-max);  // back to full
        shaman->HitDamage(max - max * share);
        EXPECT_EQ(shaman->GetStars(), stars) << share;
    }
}

// Up to tutorial step 4 the shaman cannot fall below 1; at step 5 it can, and no continue is offered.
TEST_F(ShamanTest, TheTutorialFloorHoldsTheShamanAtOneHitPoint) {
    Stage();
    model->TutorialStep = static_cast<TutorialStep>(4);
    Kill();
    EXPECT_FLOAT_EQ(shaman->CurrentHp(), 1);
    // A blow held at the floor raises neither a hit point event nor a finish.
    EXPECT_EQ(events->shamanHp, 0);
    EXPECT_EQ(events->finishes, 0);
    model->TutorialStep = static_cast<TutorialStep>(5);
    Kill();
    EXPECT_EQ(shaman->ActiveType(), BattleActiveType::Dead);
    EXPECT_EQ(events->finishes, 1);
    // No frame has been stepped since the blow, so the list may still be empty. If something has
    // opened, the first entry must not be the continue offer.
    EXPECT_TRUE(defeatPopups->opened.empty() || defeatPopups->opened[0] != "continue");
}

// Two lethal blows in one frame lose once; after a win, blows change nothing.
TEST_F(ShamanTest, ABattleIsLostOnceAndNeverAfterAWin) {
    Stage();
    // Marks the first failure as already recorded, which keeps the chest out of this defeat.
    model->IsFirstFail = true;
    Kill();
    // Lands before any frame is stepped, while the first defeat is still under way.
    Kill();
    Frames(30);
    EXPECT_EQ(events->finishes, 1);
    EXPECT_EQ(backend->Calls("EndBattle"), 1);
    EXPECT_EQ(results->opened.size(), 1u);
}

TEST_F(ShamanTest, AWonBattleLeavesTheShamanUntouched) {
    Stage();
    // Claims the outcome before the blow arrives, so the defeat finds the battle already decided.
    ASSERT_TRUE(battle->DecideBattle());  // the flows won
    float hp = shaman->CurrentHp();
    Kill();
    EXPECT_FLOAT_EQ(shaman->CurrentHp(), hp);
    EXPECT_EQ(events->finishes, 0);
    EXPECT_NE(shaman->ActiveType(), BattleActiveType::Dead);
}

// Every mode's losing end is sent again after each failed answer and its popup, then applied once
// and its result popup opened once.
TEST_F(ShamanTest, EachModesEndIsResentAfterFailuresThenItsResultOpensOnce) {
    // One losing mode: its record, the end call it must send and the text its result popup
    // records.
    struct Case {
        std::shared_ptr<BattleInfoBase> record;
        const char* call;
        const char* popup;
    };
    auto dungeon = std::make_shared<DailyDungeonBattleInfo>(DataManager::DailyDungeons().EntryAt(0).second);
    EnemyUserData opponent;
    opponent.ID = "opponent";
    opponent.Nickname = "Rival";
    dungeon->IsReverse = false;
    const Case cases[] = {
        {StageRecord(), "EndBattle", "StageResult 1 0"},
        {ReverseRecord(), "EndReverseBattle", "ReverseResult 1 0"},
        {std::make_shared<InfiniteWaveBattleInfo>(), "EndInfiniteWaveBattle", "InfiniteWaveResult"},
        {dungeon, "EndDailyDungeonBattle", "DailyDungeonResult 1 0"},
        {std::make_shared<PVPBattleInfo>(opponent, std::vector<int>{}), "EndPVPBattle", "PVPResult 1"},
    };
    model->IsFirstFail = true;
    // Draws the board and makes the unit managers once; the cases below replace just the record,
    // the shaman and the battle manager.
    Battle(StageRecord(), {"#", "S"});
    for (const Case& c : cases) {
        // Comes before the new BattleManager, because a manager added without a record starts no
        // flow.
        game->SetBattleInfo(c.record);
        auto figure = engine::Instantiate(engine::BundleTemplates::Load(FigureCatalogue::BUNDLE, "Shaman_Basic_S1"));
        auto* next = figure->AddComponent<ShamanController>();
        mObjects.push_back(figure);
        auto holder = engine::GameObject::Create("Battle");
        auto* fresh = holder->AddComponent<BattleManager>();
        mObjects.push_back(holder);
        // The new manager must have taken over Instance, or the defeat could reach the one from
        // the case before.
        ASSERT_EQ(BattleManager::Instance.Get(), fresh);
        // Two failures and then a success make three sends and two network popups, the counts
        // checked below.
        backend->transportFailures[c.call] = 2;
        // The popup count runs on through the cases, so each case compares against its own
        // starting value.
        int popupsBefore = networkUi->popups;
        results->opened.clear();
        next->HitDamage(next->MaxHp() * 2);
        // Five seconds at 60 steps a second, to leave room for both resends and the result.
        Frames(300);
        EXPECT_EQ(backend->Calls(c.call), 3) << c.call;
        EXPECT_EQ(networkUi->popups - popupsBefore, 2) << c.call;
        ASSERT_EQ(results->opened.size(), 1u) << c.call;
        EXPECT_EQ(results->opened[0], c.popup) << c.call;
    }
    // The versus end names the opponent and the loss.
    engine::Json body = backend->calls.back().Body;
    // The body belongs to the last call recorded, so this relies on the versus case standing last
    // in the table. The fallback values differ from the expected ones, so a missing field fails
    // too.
    EXPECT_EQ(body.value("type", -1), 1);
    EXPECT_EQ(body.value("playerID", ""), "opponent");
    EXPECT_EQ(body.value("nickname", ""), "Rival");
}

TEST_F(ShamanTest, AnEndTheServerRefusesForGoodOpensNoResult) {
    Stage();
    model->IsFirstFail = true;
    // A refusal is treated differently from a transport failure: the call is not repeated, and two
    // seconds later no result has opened.
    backend->refusals["EndBattle"] = 1;
    Kill();
    Frames(120);
    EXPECT_EQ(backend->Calls("EndBattle"), 1);
    EXPECT_TRUE(results->opened.empty());
}

TEST_F(ShamanTest, TheFirstFailureOpensItsChestOnceThenTheResult) {
    Stage();
    // With no first failure recorded, the defeat asks for the chest before it shows the result.
    model->IsFirstFail = false;
    // An empty chest is enough, since OpenGotcha here ignores the contents and records only that
    // it was opened.
    backend->answers["OpenFirstFailChest"] = {{"Chest", engine::Json::object()}};
    Kill();
    Frames(200);
    EXPECT_EQ(backend->Calls("OpenFirstFailChest"), 1);
    EXPECT_NE(std::find(defeatPopups->opened.begin(), defeatPopups->opened.end(), "gotcha"), defeatPopups->opened.end());
    ASSERT_EQ(results->opened.size(), 1u);
}

// A continued defeat saves the board and reloads the battle: no FINISH_BATTLE, no end call.
TEST_F(ShamanTest, AContinueSavesTheBoardAndRaisesNoFinish) {
    // The middle row lies on y = 1, so the animal summoned below at (0, 1) stands on a path cell,
    // with a side cell next to it.
    Battle(StageRecord(), {"#o", "#o", "So"});
    AnimalController* tanker = Summon(1000001, {0, 1, 0});
    ASSERT_NE(tanker, nullptr);
    defeatPopups->continueAnswer = true;
    Kill();
    Frames(30);
    auto record = std::dynamic_pointer_cast<StageBattleInfo>(game->NextBattleInfo);
    EXPECT_TRUE(record->IsContinueGame);
    ASSERT_TRUE(record->ContinueInfo);
    // One animal was on the board, so one entry is saved, and its second part is the card's id.
    ASSERT_EQ(record->ContinueInfo->AnimalInfo.size(), 1u);
    EXPECT_EQ(record->ContinueInfo->AnimalInfo[0].second, 1000001);
    EXPECT_EQ(events->finishes, 0);
    EXPECT_EQ(backend->Calls("EndBattle"), 0);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1);
}

TEST_F(ShamanTest, TheIdleLoopPlaysItsSecondMotionAfterTheSixthFirst) {
    Stage();
    std::vector<std::string> played;
    // Stops after 14 starts, or after 1200 steps (twenty seconds) if the loop stalls.
    for (int i = 0; i < 60 * 20 && played.size() < 14; ++i) {
        eng.Step();
        auto entry = shaman->GetComponentInChildren<engine::Skeleton>(true)->GetCurrent(0);
        std::string name = entry ? entry->Name() : "";
        // A motion counts as started while its track time is within one step of zero, 1/60 of a
        // second plus a margin for rounding. Once past that, it is not counted until it starts
        // over.
        if (entry && entry->trackTime < 1.0f / 60 + 1e-4f) played.push_back(name);
    }
    ASSERT_GE(played.size(), 13u);
    // Six first motions lead up to the first idle2 but only five to the next: 6 + 1 + 5 + 1 = 13
    // entries.
    std::vector<std::string> expected(6, "idle");
    expected.push_back("idle2");
    for (int i = 0; i < 5; ++i) expected.push_back("idle");
    expected.push_back("idle2");
    EXPECT_EQ(std::vector<std::string>(played.begin(), played.begin() + 13), expected);
}

// Forwards every call to the game's own backend and keeps the names it sent.
class CountingTransport : public Transport {
public:
    explicit CountingTransport(std::shared_ptr<Transport> inner) : mInner(std::move(inner)) {}
    // Notes the name before forwarding, so a call the backend refuses is counted as well.
    std::shared_ptr<TransportReply> Send(const TransportCall& call) override {
        sent.push_back(call.Name);
        return mInner->Send(call);
    }
    std::string Describe() const override { return "counting " + mInner->Describe(); }
    int Sends(const std::string& name) const { return static_cast<int>(std::count(sent.begin(), sent.end(), name)); }
    std::vector<std::string> sent;

private:
    std::shared_ptr<Transport> mInner;
};

// The shaman's defeat against the game's backend in this process, logged in as a fresh guest: the
// end it sends must be one the backend accepts, and the first failure's chest is the backend's to
// give, once per account.
class ShamanBackendTest : public ShamanTest {
protected:
    void SetUp() override {
        ShamanTest::SetUp();
        // With the process id, this counter gives every test its own directory, even when several
        // test processes run at once.
        static int counter = 0;
        mDir = std::filesystem::temp_directory_path() /
               ("brackmoor-shaman-backend-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        // Clears what an earlier process with the same id may have left, so the database starts
        // empty.
        std::filesystem::remove_all(mDir);
        std::filesystem::create_directories(mDir);
        std::string error;
        // The defeat is found as claimed: the test is about its calls, not its replay.
        InProcessTransport::Configure({.verifier = AnswerAsClaimed()});
        auto backend = InProcessTransport::Open((mDir / "backend.db").string(), BRACKMOOR_SOURCE_DIR "/assets", error);
        // Configure is static, so the verifier set for this Open would otherwise stay in place for
        // later ones.
        InProcessTransport::Configure({});
        ASSERT_TRUE(backend) << error;
        // Takes the place of the scripted backend that ShamanTest::SetUp installed.
        transport = std::make_shared<CountingTransport>(backend);
        network->SetTransport(transport);
        // The database is new for each test, so this fixed id names a new account whose first
        // failure is still to come.
        network->GuestCustomId = [] { return std::string("shaman-backend-device"); };
        auto login = network->SendRequest(LoginInfo{});
        for (int i = 0; i < 600 && !login->IsDone; ++i) eng.Step();
        ASSERT_TRUE(login->IsSucceeded);
        network->SetupSessionTicket(login->Result->SessionTicket);
    }
    void TearDown() override { std::filesystem::remove_all(mDir); }

    // Stage 1001 started on the backend, then lost on a fresh shaman and battle manager.
    void StartAndLose() {
        // The backend is told of the battle first, so that the end sent by the defeat belongs to a
        // battle it has started.
        auto start = network->SendRequest<RequestBattleStartStage, ResponseBattleStart>(
            RequestBattleStartStage(1001, std::vector<int>{}), false);
        for (int i = 0; i < 600 && !start->IsDone; ++i) eng.Step();
        ASSERT_TRUE(start->IsSucceeded);
        game->SetBattleInfo(StageRecord());
        auto figure = engine::Instantiate(engine::BundleTemplates::Load(FigureCatalogue::BUNDLE, "Shaman_Basic_S1"));
        auto* next = figure->AddComponent<ShamanController>();
        auto holder = engine::GameObject::Create("Battle");
        holder->AddComponent<BattleManager>();
        mObjects.push_back(figure);
        mObjects.push_back(holder);
        // Both popup lists are cleared, so they describe this defeat alone. The transport's list
        // is not, so its counts add up over repeated calls.
        results->opened.clear();
        defeatPopups->opened.clear();
        next->HitDamage(next->MaxHp() * 2);
        Frames(300);
    }

    std::filesystem::path mDir;
    std::shared_ptr<CountingTransport> transport;
};

TEST_F(ShamanBackendTest, ALostStageEndsOnTheBackendAndItsFirstFailureChestComesOnce) {
    // Draws the board and makes the unit managers, which StartAndLose does not do.
    Stage();
    model->IsFirstFail = false;
    StartAndLose();
    EXPECT_EQ(transport->Sends("EndBattle"), 1);
    EXPECT_EQ(networkUi->popups, 0) << "the backend refused a call of the defeat";
    EXPECT_EQ(transport->Sends("OpenFirstFailChest"), 1);
    EXPECT_EQ(std::count(defeatPopups->opened.begin(), defeatPopups->opened.end(), "gotcha"), 1);
    EXPECT_TRUE(model->IsFirstFail) << "the chest's answer records the first failure";
    ASSERT_EQ(results->opened.size(), 1u);
    EXPECT_EQ(results->opened[0], "StageResult 1 0");

    // A model that forgot the first failure asks again: the backend's own flag refuses the chest,
    // and the defeat still ends with its result.
    model->IsFirstFail = false;
    StartAndLose();
    // These are totals over both defeats: one more end and one more request for the chest.
    EXPECT_EQ(transport->Sends("EndBattle"), 2);
    EXPECT_EQ(transport->Sends("OpenFirstFailChest"), 2);
    // The list was cleared for the second defeat, so zero means that the refused request opened no
    // chest.
    EXPECT_EQ(std::count(defeatPopups->opened.begin(), defeatPopups->opened.end(), "gotcha"), 0);
    ASSERT_EQ(results->opened.size(), 1u);
    EXPECT_EQ(results->opened[0], "StageResult 1 0");
}

}  // namespace
