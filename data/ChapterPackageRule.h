// When a chapter-clear package is earned, the one rule the lobby (which offers the package) and
// the backend (which opens the offer) share. A package is a store row of sell type
// ChapterPackage named "<Stage|Reverse> <n> Clear Package":
//   "Stage 6 Clear Package":   the furthest Easy stage is past stage 150;
//   "Reverse 6 Clear Package": the furthest Easy reverse stage is played on a stage past 150;
//   other stage packages:      n is below the chapter of the furthest Easy stage;
//   other reverse packages:    n is below the chapter of the furthest Easy reverse stage.
// No progress of the package's kind earns nothing.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "data/StageRows.h"
#include "data/StoreRows.h"
#include "data/TableSet.h"

namespace ChapterPackageRule {

inline constexpr int LAST_CHAPTER_PAST_STAGE = 150;

// The second space-separated word of the product name as a whole number; none otherwise.
std::optional<int> Number(const std::string& productName);
// The store's chapter packages in the order they are offered: by their second word, compared
// as text (a stable order for equal words).
std::vector<const StoreProto*> Candidates(const Table<StoreProto>& store);
// `lastEasyStage`: the stage row of the furthest Easy stage record; `lastEasyReverseStage`: the
// stage row the furthest Easy reverse record is played on; null when there is none. A product
// name without a number earns nothing.
bool IsEarned(const std::string& productName, const StageProto* lastEasyStage, const StageProto* lastEasyReverseStage);

}  // namespace ChapterPackageRule
