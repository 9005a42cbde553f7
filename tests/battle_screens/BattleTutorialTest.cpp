// The battle layer of the tutorial overlay: which highlight or card copy each step shows, and what
// the taps play next and ask the battle to summon or cast where.
#include <algorithm>
#include <memory>
#include <vector>

#include "battle_screens/BattleTutorial.h"
#include "battle_screens/BattlePopupTemplates.h"
#include "engine/Resources.h"
#include "framework/EventManager.h"
#include "framework/GameDef.h"
#include "framework/GameEvent.h"
#include "tests/battle_screens/BattlePopupFixture.h"
#include "units/UnitScreens.h"

namespace {
using Step = TutorialDetailStep;

// Takes the place of the tutorial's overlay and notes what the battle layer asks of it. Steps
// played directly and steps opened as popups go into one list, so a test sees a single order
// whichever way the layer chose.
class RecordingOverlay : public BattleTutorialOverlay {
public:
    std::vector<Step> played;
    int finished = 0;
    // The last recorded step counts as the current one; with nothing recorded it is
    // ClickStageButton, so the empty list is never read.
    Step CurrentStep() const override { return played.empty() ? Step::ClickStageButton : played.back(); }
    void PlayingTutorial(Step step) override { played.push_back(step); }
    std::shared_ptr<WindowResult<>> OpenPopup(Step step) override {
        played.push_back(step);
        // No popup is made, so the caller receives a null result.
        return nullptr;
    }
    void FinishTutorial() override { ++finished; }
};

// The events 5 and 6 as the battle screen receives them.
class EventSink : public engine::Component {
public:
    struct Seen {
        GAME_EVENT event;
        int card;
        engine::Vector3 at;
    };
    std::vector<Seen> seen;
    // The handlers are registered from Awake, so the sink has to be on an object in the scene
    // before a tap sends anything.
    void Awake() override {
        EventManager::Register<&EventSink::Summon>(this, GAME_EVENT::TUTORIAL_CREATE_ANIMAL);
        EventManager::Register<&EventSink::Skill>(this, GAME_EVENT::TUTORIAL_USE_SKILL);
    }
    void Summon(std::shared_ptr<Event_CommonEventArg> record) { Record(GAME_EVENT::TUTORIAL_CREATE_ANIMAL, *record); }
    void Skill(std::shared_ptr<Event_CommonEventArg> record) { Record(GAME_EVENT::TUTORIAL_USE_SKILL, *record); }

private:
    void Record(GAME_EVENT event, const Event_CommonEventArg& record) {
        // The pointer form of any_cast returns null for a wrong type and does not throw, so a
        // changed payload type shows up as a failed assertion. The second half of the check covers
        // an empty shared pointer.
        const auto* data = std::any_cast<std::shared_ptr<BattleTutorial::TutorialData>>(&record.arg2);
        ASSERT_TRUE(data && *data);
        const auto& d = **data;
        // Missing parts become neutral values: no card is recorded as 0 and no transform as the
        // origin. A row that expects an id therefore also proves that the card was sent.
        seen.push_back({event, d.Card ? d.Card->ID : 0, d.Transform ? d.Transform->transform().Position() : engine::Vector3{}});
    }
};

// Sets up a stage, a five-card team and an overlay that records, then creates the battle layer
// from its template. No battle runs; the tests call the layer's step and tap methods directly.
class BattleTutorialTest : public BattlePopupTest {
protected:
    BattleTutorialTest() {
        // The stage is copied before its team is replaced, so the shared stage table stays as it
        // was for other tests.
        auto stage = std::make_shared<StageBattleInfo>(*DataManager::AllStages().Find(1001));
        // The order matters: the position in this list is the index of the card copy, so Cards_0
        // shows 1000001 and Cards_4 shows 2000002.
        stage->SettingTeam = {1000001, 1000002, 1000003, 2000001, 2000002};
        game->SetBattleInfo(stage);
        // A copy is shown only for a card the player holds, so the whole team is added to the
        // player's cards.
        for (int id : stage->SettingTeam) model->HasCard[id] = CardData(id, 0);
        // The hook hands out the address of a member of this fixture. The destructor resets it, or
        // later code could reach an overlay that no longer exists.
        UnitScreens::Tutorial = [this] { return &overlay; };
        sink = engine::GameObject::Create("Sink", &manager->gameObject())->AddComponent<EventSink>();
        RegisterBattleTutorialTemplate();
        auto object = engine::Instantiate(engine::Resources::Load(GameDef::StringDef::BATTLE_TUTORIAL), &manager->gameObject());
        layer = object ? object->GetComponent<BattleTutorial>() : nullptr;
    }
    ~BattleTutorialTest() override { UnitScreens::Reset(); }
    bool On(const engine::Ref<engine::GameObject>& object) { return object && object->ActiveSelf(); }
    // The names of the shown highlights and card copies.
    std::vector<std::string> ShownNow() {
        // The names come in a fixed order, whatever order they were switched on in: single
        // highlights, then upgrades, then cards. The expected lists below have to follow it, since
        // vectors compare element by element.
        std::vector<std::string> names;
        for (auto* object : {&layer->mObj_CreateTanker, &layer->mObj_CreateAttacker, &layer->mObj_CreateHelper,
                             &layer->mObj_UseGroundSkill, &layer->mObj_SkillRange, &layer->mObj_MonsterCount,
                             &layer->mObj_DoubleSpeed, &layer->mObj_Elixir, &layer->mObj_Shaman, &layer->mObj_Heart,
                             &layer->mObj_CreateTile, &layer->mObj_SummonBattleUpgradeInfos})
            if (On(*object)) names.push_back((*object)->Name());
        for (auto& upgrade : layer->mObj_Upgrades)
            if (On(upgrade)) names.push_back(upgrade->Name());
        for (auto& card : layer->mCards)
            if (card && card->gameObject().ActiveSelf() && card->Data())
                names.push_back(card->gameObject().Name() + "=" + std::to_string(card->Data()->ID));
        return names;
    }

    RecordingOverlay overlay;
    EventSink* sink = nullptr;
    BattleTutorial* layer = nullptr;
};

TEST_F(BattleTutorialTest, EachStepShowsItsHighlightOrCardCopy) {
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(ShownNow().empty()) << "nothing before the first step";
    using V = std::vector<std::string>;
    // The rows build on each other and cannot be reordered freely. Each step replaces the
    // highlight of the step before, while card copies pile up: Cards_0 from SelectAttacker is
    // still listed in the last row. WelcomeBattle has no highlight of its own and shows that the
    // old one goes away.
    const std::vector<std::pair<Step, V>> table = {
        {Step::Elixir, {"Obj_Elixir"}},
        {Step::BuildGroundInfo, {"Obj_CreateTile"}},
        {Step::SelectAttacker, {"Cards_0=1000001"}},
        {Step::CreateAttacker, {"Obj_CreateAttacker", "Cards_0=1000001"}},
        {Step::MonsterCount, {"Obj_MonsterCount", "Cards_0=1000001"}},
        {Step::Upgrade, {"Obj_Upgrades_0", "Obj_Upgrades_1", "Obj_Upgrades_2", "Cards_0=1000001"}},
        {Step::MainCharacterInfo, {"Obj_Shaman", "Obj_Heart", "Cards_0=1000001"}},
        {Step::WelcomeBattle, {"Cards_0=1000001"}},
        {Step::SelectTanker, {"Cards_0=1000001", "Cards_1=1000002"}},
        {Step::CreateTanker, {"Obj_CreateTanker", "Cards_0=1000001", "Cards_1=1000002"}},
        {Step::SelectHelper, {"Cards_0=1000001", "Cards_1=1000002", "Cards_2=1000003"}},
        {Step::CreateHelper, {"Obj_CreateHelper", "Cards_0=1000001", "Cards_1=1000002", "Cards_2=1000003"}},
    };
    // Card copies stay as the steps left them: only a tap hides one.
    for (const auto& [step, shown] : table) {
        layer->OnBattleTutorial(step);
        EXPECT_EQ(ShownNow(), shown) << static_cast<int>(step);
    }
    // Hides the three copies left by the first table, as taps would have done, so the second table
    // lists only the skill cards.
    for (auto& card : layer->mCards) card->gameObject().SetActive(false);
    const std::vector<std::pair<Step, V>> rest = {
        {Step::SelectBasicSkill, {"Cards_3=2000001"}},
        {Step::SelectGroundSkill, {"Cards_3=2000001", "Cards_4=2000002"}},
        {Step::SelectGround, {"Obj_UseGroundSkill", "Cards_3=2000001", "Cards_4=2000002"}},
        {Step::UseGroundSkill, {"Obj_SkillRange", "Cards_3=2000001", "Cards_4=2000002"}},
        {Step::QuicklyMode, {"Obj_DoubleSpeed", "Cards_3=2000001", "Cards_4=2000002"}},
        {Step::UpgradeButtonTouchOnBattle, {"Obj_SummonBattleUpgradeInfos", "Cards_3=2000001", "Cards_4=2000002"}},
    };
    for (const auto& [step, shown] : rest) {
        layer->OnBattleTutorial(step);
        EXPECT_EQ(ShownNow(), shown) << static_cast<int>(step);
    }
    layer->InitObjects();
    EXPECT_EQ(ShownNow(), (V{"Cards_3=2000001", "Cards_4=2000002"})) << "InitObjects leaves the copies";
}

// Walks the lesson row by row on one layer: show a step, tap once, then check which step was asked
// for and whether the battle was told to summon or cast.
TEST_F(BattleTutorialTest, TheTapsLeadOnAndSummonOrCastAtTheTutorialCells) {
    struct Row {
        Step shown;
        bool card;  // a tap on the card copy, else on the ground
        Step next;
        int event;  // 0, 5 or 6
        int card_id;
        engine::Vector3 at;
    };
    // Most taps only lead to the next step. The four with an event also carry a card and a place:
    // CreateAttacker sends event 5 with card 1000001 at (0, 2, 0), and UseGroundSkill sends event
    // 6 with 2000002 at (1, 4, 0).
    const Row rows[] = {
        {Step::Elixir, false, Step::BuildGroundInfo, 0, 0, {}},
        {Step::BuildGroundInfo, false, Step::SelectAttacker, 0, 0, {}},
        {Step::SelectAttacker, true, Step::CreateAttacker, 0, 0, {}},
        {Step::CreateAttacker, false, Step::FinishSummon, 5, 1000001, {0, 2, 0}},
        {Step::MonsterCount, false, Step::MainCharacterInfo, 0, 0, {}},
        {Step::SelectTanker, true, Step::CreateTanker, 0, 0, {}},
        {Step::CreateTanker, false, Step::SelectHelper, 5, 1000002, {0, 4, 0}},
        {Step::SelectHelper, true, Step::CreateHelper, 0, 0, {}},
        {Step::CreateHelper, false, Step::FinishSummon, 5, 1000003, {0, 3, 0}},
        {Step::SelectBasicSkill, true, Step::SelectGroundSkill, 0, 0, {}},
        {Step::SelectGroundSkill, true, Step::SelectGround, 0, 0, {}},
        {Step::SelectGround, false, Step::UseGroundSkill, 0, 0, {}},
        {Step::UseGroundSkill, false, Step::FinishSummon, 6, 2000002, {1, 4, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.shown));
        layer->OnBattleTutorial(row.shown);
        // Both records are emptied after the step is shown and before the tap, so what they hold
        // afterwards was caused by the tap alone.
        overlay.played.clear();
        sink->seen.clear();
        if (row.card) {
            // Each earlier card tap hid its own copy, so the first active one belongs to the step
            // just shown. This relies on that step having shown a copy; with none active the index
            // would be one past the end.
            const int index = static_cast<int>(std::find_if(layer->mCards.begin(), layer->mCards.end(), [](auto& c) {
                                                   return c->gameObject().ActiveSelf();
                                               }) - layer->mCards.begin());
            layer->OnClickCard(index);
            EXPECT_FALSE(layer->mCards[index]->gameObject().ActiveSelf());
        } else {
            layer->OnClickGround();
            EXPECT_FALSE(On(layer->mObj_CreateAttacker) || On(layer->mObj_SkillRange) || On(layer->mObj_Elixir));
        }
        // Comparing the whole list also catches a tap that plays two steps or none.
        EXPECT_EQ(overlay.played, std::vector<Step>{row.next});
        if (row.event == 0) {
            EXPECT_TRUE(sink->seen.empty());
        } else {
            // A fatal check, because the lines after it read the first element.
            ASSERT_EQ(sink->seen.size(), 1u);
            EXPECT_EQ(static_cast<int>(sink->seen[0].event), row.event);
            EXPECT_EQ(sink->seen[0].card, row.card_id);
            EXPECT_EQ(sink->seen[0].at, row.at);
        }
    }
    // The speed lesson ends the overlay.
    layer->OnClickQuicklyMode();
    EXPECT_EQ(overlay.finished, 1);
}

TEST_F(BattleTutorialTest, ACardTheDeckOrThePlayerLacksShowsNoCopy) {
    // The card stays in the stage's team and is taken only from the player, so the copy has to be
    // refused on ownership. The warning must name the id, which tells a maintainer which card was
    // missing.
    model->HasCard.erase(1000002);
    layer->OnBattleTutorial(Step::SelectTanker);
    EXPECT_TRUE(ShownNow().empty());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "1000002"));
}

}  // namespace
