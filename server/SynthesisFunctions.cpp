/*
 * Merges pieces of two different cards of one grade into random card pieces of the next grade, for
 * gold. DoSynthesis first checks the materials against the stored CardData, then spends the gold,
 * stores the reduced materials, draws the results and grants them. The reduced records must be
 * stored before the grant, because writing this local copy afterwards would overwrite the granted
 * pieces.
 */
#include "server/SynthesisFunctions.h"

#include <random>
#include <string>
#include <vector>

#include "data/DataManager.h"
#include "server/BackendServer.h"
#include "server/CardPool.h"
#include "server/GameArgs.h"
#include "server/PlayerGrants.h"
#include "server/QuestProgress.h"

namespace server {
namespace {

using nlohmann::json;

// Pieces one merge takes from each card of the grade; 0 for a grade that does not merge.
int PiecesPerMerge(GradeType grade) {
    const GameSettingProto& settings = DataManager::GameSettings();
    switch (grade) {
        case GradeType::Normal: return settings.SynthesisNormalCount;
        case GradeType::Rare: return settings.SynthesisRareCount;
        case GradeType::Unique: return settings.SynthesisUniqueCount;
        default: return 0;
    }
}

// A missing or non-integer count reads as 0, so such a record is refused for lack of pieces
// instead of throwing.
int64_t Pieces(const json& record) {
    const auto it = record.find("CardPiece");
    return it != record.end() && it->is_number_integer() ? it->get<int64_t>() : 0;
}

CloudResult DoSynthesis(CloudContext& ctx, const json& args) {
    const auto first = args::Int(args, "firstMaterial");
    const auto second = args::Int(args, "secondMaterial");
    const auto count = args::Int(args, "count");
    if (!first || !second || !count) return CloudResult::Error(GameError::ERR_CHECK_CONDITION);

    PlayerStore& player = ctx.Player();
    json cards = UserDataJson(player, "CardData");
    const std::string firstKey = std::to_string(*first), secondKey = std::to_string(*second);
    // One card cannot be both materials: with 10 pieces and a need of 10, both checks would pass
    // and the two subtractions would end at -10. The contains checks come before the indexing,
    // which would insert a missing key.
    if (!cards.is_object() || *first == *second || !cards.contains(firstKey) || !cards.contains(secondKey) ||
        !cards[firstKey].is_object() || !cards[secondKey].is_object())
        return CloudResult::Error(GameError::ERR_CANT_SYNTHESIS);
    const auto grade = GradeOfCard(static_cast<int>(*first));
    const int per = grade ? PiecesPerMerge(*grade) : 0;
    if (!grade || grade != GradeOfCard(static_cast<int>(*second)) || per <= 0)
        return CloudResult::Error(GameError::ERR_CANT_SYNTHESIS);
    // Relies on GradeType's values rising by 1 per grade. The empty check below also protects the
    // draw, where size() - 1 would wrap around.
    const std::vector<int> results = CardsOfGrade(static_cast<GradeType>(static_cast<int>(*grade) + 1));
    if (results.empty()) return CloudResult::Error(GameError::ERR_CANT_SYNTHESIS);
    if (*count < 1 || *count > kMaxSynthesisCount) return CloudResult::Error(GameError::ERR_CHECK_CONDITION);
    // The limit on count bounds this product and the draw loop. At 10 pieces per merge and a count
    // of 3, each material must hold 30.
    const int64_t need = per * *count;
    if (Pieces(cards[firstKey]) < need || Pieces(cards[secondKey]) < need)
        return CloudResult::Error(GameError::ERR_LACK_CARD_COUNT);
    const std::vector<int>& gold = DataManager::GameSettings().SynthesisNeedGold;
    const auto gradeIndex = static_cast<size_t>(*grade);
    // Refuses a grade beyond the end of the gold table, or one with a negative price.
    if (gradeIndex >= gold.size() || gold[gradeIndex] < 0) return CloudResult::Error(GameError::ERR_CANT_SYNTHESIS);
    if (!player.TrySpendCurrency("GO", gold[gradeIndex] * *count)) return CloudResult::Error(GameError::ERR_NOT_ENOUGH_GOLD);

    cards[firstKey]["CardPiece"] = Pieces(cards[firstKey]) - need;
    cards[secondKey]["CardPiece"] = Pieces(cards[secondKey]) - need;
    player.SetUserDataJson("CardData", cards);

    std::map<int, int> drawn;
    std::uniform_int_distribution<size_t> pick(0, results.size() - 1);
    // Each merge draws independently with equal chances, and repeats add up: 7, 9, 7 gives {7: 2,
    // 9: 1}.
    for (int64_t i = 0; i < *count; ++i) ++drawn[results[pick(ctx.Random())]];
    GrantOutcome outcome;
    GrantCardPieces(player, drawn, outcome);

    // The records after the grant: a drawn card may be one of the materials' own kind.
    const json stored = UserDataJson(player, "CardData");
    json resultCards = outcome.cards;
    // Both materials are added even if neither was drawn, so the client sees their reduced counts.
    resultCards[firstKey] = stored[firstKey];
    resultCards[secondKey] = stored[secondKey];
    json getCard = json::object();
    for (const auto& [id, pieces] : outcome.getCards) getCard[std::to_string(id)] = pieces;

    json reply = {{"GetCard", std::move(getCard)},
                  {"ResultCards", std::move(resultCards)},
                  {"Gold", player.Currency("GO")},
                  {"NewGetCardCount", UserDataInt(player, "NewGetCardCount", 0)}};
    QuestProgress progress(player);
    progress.Count(ProgressEvent::CardsMerged, *count);
    progress.JudgeStoredRecords();
    progress.AddTo(reply, {.daily = true});
    return CloudResult::Reply(std::move(reply));
}

}  // namespace

void RegisterSynthesisFunctions(BackendServer& server) { server.RegisterCloudFunction("DoSynthesis", DoSynthesis); }

}  // namespace server
