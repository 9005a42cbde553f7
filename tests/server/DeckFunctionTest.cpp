/*
 * Checks the functions that change a player's decks and merge cards, mostly by what they refuse. A
 * test first writes the cards and the gold it needs, sends a list of bad requests that must each
 * be refused with a given code, and then, for decks, sends a good one and reads the stored record.
 * Merges depend on exact holdings and on the server's random generator, so those tests pick
 * amounts right at the limits and restart the server where the draw has to repeat.
 */
#include <string>

#include "BattleFixture.h"
#include "server/CardPool.h"

namespace {

class DeckFunctionTest : public BattleFixture {
protected:
    void SetGold(int64_t gold) {
        // gold is captured by value because the registered handler outlives this call.
        mServer->RegisterCloudFunction("TestGold", [gold](server::CloudContext& ctx, const json&) {
            ctx.Player().SetCurrency("GO", gold);
            return server::CloudResult::Nothing();
        });
        Run("TestGold");
    }
    // The player's cards as records of (id, pieces), the starter cards replaced.
    void HoldCards(const std::vector<std::pair<int, int>>& held) {
        json cards = json::object();
        for (const auto& [id, pieces] : held)
            cards[std::to_string(id)] = {{"Id", id}, {"Level", 1}, {"CardPiece", pieces}, {"Hp", 1}, {"Damage", 1}};
        // Only the card record is replaced. The stored decks still name the starter cards, so this
        // helper suits the merge tests and not the deck ones.
        Store("CardData", cards);
    }
    // count is JSON so that a test can also send a value of the wrong type, such as "2".
    static json Merge(int first, int second, json count) {
        return {{"firstMaterial", first}, {"secondMaterial", second}, {"count", std::move(count)}};
    }
    // The id has to be among the cards, because a lookup in const JSON does not create a missing
    // entry.
    static int Pieces(const json& cards, int id) { return cards[std::to_string(id)]["CardPiece"]; }

    static constexpr int kNormalA = 1000001, kNormalB = 1000002;
};
BACKEND_TEST_ON_BOTH_ENGINES(DeckFunctionTest);

TEST_P(DeckFunctionTest, ARefusedDeckSaveLeavesEveryDeckAsItWas) {
    // The starter cards: five held, in deck 0.
    const json deck = UserData("Deck")["0"];
    json shorter = deck;
    shorter.erase(shorter.size() - 1);
    json longer = deck;
    longer.push_back(0);
    json repeated = deck;
    repeated[1] = repeated[0];
    json unheld = deck;
    // This id is a real card, so its refusal is ERR_MISSING_CARD. The ids below name no card at
    // all and get ERR_CHECK_CONDITION.
    unheld[0] = 1000005;   // an animal of the tables the player lacks
    json noCard = deck;
    noCard[0] = 5111;      // a skill that is no card
    json negative = deck;
    negative[0] = -1;
    // The requests start from the valid deck 0 and spoil one thing each, so a code can be traced
    // to its cause. Length, repeats, number type and team index are covered as well as the cards
    // themselves.
    const std::pair<json, int> cases[] = {
        {json::object(), GameError::ERR_CHECK_CONDITION},
        {{{"deckList", json::object()}}, GameError::ERR_CHECK_CONDITION},
        {{{"deckList", json::array()}}, GameError::ERR_CHECK_CONDITION},
        {{{"deckList", {{"0", shorter}}}}, GameError::ERR_CHECK_CONDITION},
        {{{"deckList", {{"0", longer}}}}, GameError::ERR_CHECK_CONDITION},
        {{{"deckList", {{"0", repeated}}}}, GameError::ERR_CHECK_CONDITION},
        {{{"deckList", {{"0", noCard}}}}, GameError::ERR_CHECK_CONDITION},
        {{{"deckList", {{"0", negative}}}}, GameError::ERR_CHECK_CONDITION},
        {{{"deckList", {{"0", unheld}}}}, GameError::ERR_MISSING_CARD},
        {{{"deckList", {{"7", deck}}}}, GameError::ERR_CHECK_CONDITION},
        {{{"deckList", {{"1", {0, 0, 0, 0, "x"}}}}}, GameError::ERR_CHECK_CONDITION},
        {{{"deckList", {{"1", {0, 0, 0, 0, 1.5}}}}}, GameError::ERR_CHECK_CONDITION},
        // One bad team refuses the good one beside it.
        {{{"deckList", {{"1", deck}, {"2", shorter}}}}, GameError::ERR_CHECK_CONDITION},
        {{{"deckList", {{"1", deck}, {"2", unheld}}}}, GameError::ERR_MISSING_CARD},
    };
    for (const auto& [body, code] : cases) ExpectRefused("UpdateDeck", body, code);

    // A 0 is an empty slot. It may stand between cards and, as team 2 shows, may fill a whole
    // team, so the rule against repeats applies to cards only.
    const json moved = {deck[4], deck[3], 0, deck[1], deck[0]};
    ASSERT_EQ(Refusal("UpdateDeck", {{"deckList", {{"1", moved}, {"2", json::array({0, 0, 0, 0, 0})}}}}), 0);
    EXPECT_EQ(UserData("Deck")["1"], moved);
    EXPECT_EQ(UserData("Deck")["0"], deck);   // a team not sent stays
}

TEST_P(DeckFunctionTest, TheVersusDeckIndexMustNameAStoredDeck) {
    // An index has to be a whole number and name a stored deck, so 99 and -1 are refused like text
    // and fractions.
    for (const json& body : {json::object(), json{{"pvpDeck", "1"}}, json{{"pvpDeck", 1.5}}, json{{"pvpDeck", 99}},
                             json{{"pvpDeck", -1}}})
        ExpectRefused("UpdatePVPDeckIndex", body, GameError::ERR_CHECK_CONDITION);
    EXPECT_EQ(Run("UpdatePVPDeckIndex", {{"pvpDeck", 2}}), json::object());
    EXPECT_EQ(Statistic("PVPDeck"), 2);
}

TEST_P(DeckFunctionTest, ARefusedMergeWritesNothing) {
    // Normal cards merge 10 pieces each for 1000 gold a merge (the sample settings).
    const int rare = server::CardsOfGrade(GradeType::Rare).at(0);
    const int rare2 = server::CardsOfGrade(GradeType::Rare).at(1);
    const int legend = server::CardsOfGrade(GradeType::Legend).at(0);
    const int legend2 = server::CardsOfGrade(GradeType::Legend).at(1);
    // The amounts set the limits. 25 pieces are enough for two merges, which take 20, but not for
    // three, which take 30; the 5 pieces of rare2 do not cover even one, though rare has 100.
    HoldCards({{kNormalA, 25}, {kNormalB, 30}, {rare, 100}, {rare2, 5}, {legend, 100}, {legend2, 100}});
    // One gold short of two merges, which cost 2000. The last row passes the checks on cards and
    // pieces and can only fail on the price.
    SetGold(1999);
    const std::pair<json, int> cases[] = {
        {json::object(), GameError::ERR_CHECK_CONDITION},
        {{{"firstMaterial", kNormalA}, {"secondMaterial", kNormalB}}, GameError::ERR_CHECK_CONDITION},
        {Merge(kNormalA, kNormalB, "2"), GameError::ERR_CHECK_CONDITION},
        {Merge(kNormalA, kNormalB, 0), GameError::ERR_CHECK_CONDITION},
        {Merge(kNormalA, kNormalB, 10), GameError::ERR_CHECK_CONDITION},
        {Merge(kNormalA, kNormalA, 1), GameError::ERR_CANT_SYNTHESIS},
        {Merge(kNormalA, 1000005, 1), GameError::ERR_CANT_SYNTHESIS},   // not held
        {Merge(kNormalA, rare, 1), GameError::ERR_CANT_SYNTHESIS},      // grades differ
        {Merge(legend, legend2, 1), GameError::ERR_CANT_SYNTHESIS},     // the last grade does not merge
        {Merge(kNormalA, kNormalB, 3), GameError::ERR_LACK_CARD_COUNT},   // 25 pieces < 30
        {Merge(rare, rare2, 1), GameError::ERR_LACK_CARD_COUNT},
        {Merge(kNormalA, kNormalB, 2), GameError::ERR_NOT_ENOUGH_GOLD},   // 2000 gold
    };
    for (const auto& [body, code] : cases) ExpectRefused("DoSynthesis", body, code);
}

TEST_P(DeckFunctionTest, AMergeTakesTheTableAmountsAndGivesPiecesOfTheNextGrade) {
    HoldCards({{kNormalA, 25}, {kNormalB, 30}});
    SetGold(2000);   // exactly the price of two merges
    // Two merges take 20 pieces of each card, so 25 and 30 become 5 and 10.
    const json reply = Result(Cloud(mPlayer, "DoSynthesis", Merge(kNormalA, kNormalB, 2), "merge-1"));
    ASSERT_EQ(GameErrorOf(reply), 0) << reply.dump();
    EXPECT_EQ(reply["Gold"], 0);
    EXPECT_EQ(Currency("GO"), 0);
    const json cards = UserData("CardData");
    EXPECT_EQ(Pieces(cards, kNormalA), 5);
    EXPECT_EQ(Pieces(cards, kNormalB), 10);
    EXPECT_EQ(Pieces(reply["ResultCards"], kNormalA), 5);
    EXPECT_EQ(Pieces(reply["ResultCards"], kNormalB), 10);
    // One piece is given per merge, and both may fall on the same card. The sum has to be 2, while
    // the reply may list one card or two.
    int given = 0;
    for (const auto& [id, pieces] : reply["GetCard"].items()) {
        EXPECT_EQ(server::GradeOfCard(std::stoi(id)), GradeType::Rare) << id;
        // HoldCards left no Rare card behind, so the pieces held now are just the pieces given.
        EXPECT_EQ(Pieces(cards, std::stoi(id)), pieces.get<int>());   // new cards, held now
        EXPECT_EQ(reply["ResultCards"][id], cards[id]);
        given += pieces.get<int>();
    }
    EXPECT_EQ(given, 2);
    EXPECT_EQ(reply["NewGetCardCount"], UserData("NewGetCardCount"));
    // Counts different cards and not pieces, so it is 1 when both merges drew the same card.
    EXPECT_EQ(reply["NewGetCardCount"].get<int>(), static_cast<int>(reply["GetCard"].size()));
    EXPECT_TRUE(reply.contains("DailyQuest"));

    // The same call id again is answered from the cache and applies nothing more.
    const json again = Result(Cloud(mPlayer, "DoSynthesis", Merge(kNormalA, kNormalB, 2), "merge-1"));
    EXPECT_EQ(again, reply);
    EXPECT_EQ(UserData("CardData"), cards);
}

TEST_P(DeckFunctionTest, TheSameSeedDrawsTheSameMerges) {
    auto merge = [this] {
        // Nine merges use up exactly 90 pieces of each card and 9000 gold, so the holdings have to
        // be written again before each run.
        HoldCards({{kNormalA, 90}, {kNormalB, 90}});
        SetGold(9000);
        return Run("DoSynthesis", Merge(kNormalA, kNormalB, 9))["GetCard"];
    };
    // Each run straight after a start of the backend, its generator fresh from the seed.
    auto restarted = [this, &merge] {
        // The restart comes first because it renews the generator. The functions are registered
        // next, and merge() then sends the same calls in the same order each time, so both runs
        // reach the draw in the same state.
        Restart(Config());
        server::RegisterGameFunctions(*mServer);
        return merge();
    };
    const json first = restarted();
    // A refused merge has no "GetCard", and two refusals would compare equal. This makes sure that
    // something was drawn.
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(restarted(), first);
}

}  // namespace
