/*
 * Finds the chapter packages in the store and decides whether a given one is earned. Both jobs
 * rest on the second word of the product name, compared as text for the offer order and as a
 * number against the player's progress.
 */
#include "data/ChapterPackageRule.h"

#include <algorithm>
#include <sstream>

#include "engine/Invariant.h"

namespace ChapterPackageRule {
namespace {

// Reading with >> skips runs of white space; a name of fewer than two words gives an empty string.
std::string SecondWord(const std::string& productName) {
    std::istringstream words(productName);
    std::string first, second;
    words >> first >> second;
    return second;
}

bool Contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

}  // namespace

std::optional<int> Number(const std::string& productName) {
    int n = 0;
    std::string word = SecondWord(productName);
    if (word.empty() || !engine::TryParseInt(word, n)) return std::nullopt;
    return n;
}

std::vector<const StoreProto*> Candidates(const Table<StoreProto>& store) {
    std::vector<const StoreProto*> rows;
    for (const auto& [id, row] : store)
        if (row.SellType == SellType::ChapterPackage) rows.push_back(&row);
    // Text order puts "10" before "2".
    std::stable_sort(rows.begin(), rows.end(), [](const StoreProto* a, const StoreProto* b) {
        return SecondWord(a->ProductName) < SecondWord(b->ProductName);
    });
    return rows;
}

bool IsEarned(const std::string& productName, const StageProto* lastEasyStage, const StageProto* lastEasyReverseStage) {
    auto n = Number(productName);
    if (!n) return false;
    // The two chapter 6 names come before the general test, which would compare 6 with the chapter
    // instead of looking at the stage number.
    if (Contains(productName, "Stage 6 Clear Package"))
        return lastEasyStage && lastEasyStage->Stage > LAST_CHAPTER_PAST_STAGE;
    if (Contains(productName, "Reverse 6 Clear Package"))
        return lastEasyReverseStage && lastEasyReverseStage->Stage > LAST_CHAPTER_PAST_STAGE;
    // With n = 3 the row must be of chapter 4 or later. A numbered name without "Stage" falls
    // through to the reverse row.
    if (Contains(productName, "Stage")) return lastEasyStage && *n < static_cast<int>(lastEasyStage->Chapter);
    return lastEasyReverseStage && *n < static_cast<int>(lastEasyReverseStage->Chapter);
}

}  // namespace ChapterPackageRule
