// Shared helpers of the screens and the server answers: stage and reverse rows by stage number
// and difficulty, whether a difficulty is open yet, whether the player can pay a price, card
// prices, the upgrade discount of a skin, and the finished-quest and pass-level notices.
#pragma once
#include "backend/CurrencyData.h"
#include "backend/PlayerRecords.h"
#include "data/StageOpenRule.h"
#include "data/StageRows.h"
#include "data/TableEnums.h"

// A namespace, so the framework's helpers of the same name (time spans, nickname rule) join it.
namespace ExtensionComponents {
inline constexpr int REQUIRE_CLEAR_EASY_CHAPTER = StageOpenRule::REQUIRE_CLEAR_EASY_CHAPTER;
inline constexpr int REQUIRE_CLEAR_NORMAL_CHAPTER = StageOpenRule::REQUIRE_CLEAR_NORMAL_CHAPTER;
inline constexpr int COMPLETED_QUEST = 10020;
inline constexpr int COMPLETED_SHAMANPASS = 10021;

// ---- stage lookups (ExtensionStageLookups.cpp); null when there is no such row ----
const StageProto* GetStage(int stage, StageLevel level);
const StageProto* GetNextStage(int stage, StageLevel level);
const StageProto* GetPrevChapterProto(const StageProto& current, StageLevel level);
const StageProto* GetNextChapterProto(const StageProto& current, StageLevel level);
const ReverseProto* GetReverse(int stage, StageLevel level);
const ReverseProto* GetNextReverse(int stage, StageLevel level);
// Whether the difficulty of `proto` is open for its chapter; a toast says why not.
bool IsPossiblePlayStageLevel(const StageProto& proto, bool isReverse);

// ---- currency checks (ExtensionCurrencyChecks.cpp) ----
// True when the player holds less than `needCurrency`; short hearts also open the
// heart-recharge popup of the current scene.
bool IsNotEnoughCurrency(int needCurrency, CurrencyType type);
int GetCardPrice(GradeType grade, int count);
// Upgrade gold after the discount skin (data/UpgradeGold.h, shared with the backend), never below
// 0; the default price when no skin gives a discount.
int GetNeedGold(int defaultNeedGold);
void CheckQuestSlide(const QuestData& data);
void CheckShamanPassSlide(const ShamanPassData& data, bool justCheck);
}  // namespace ExtensionComponents
