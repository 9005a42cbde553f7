// Shared helpers of the screens and the server answers: stage and reverse rows by stage number
// and difficulty, whether a difficulty is open yet, whether the player can pay a price, card
// prices, the upgrade discount of a skin, and the finished-quest and pass-level notices.
#pragma once
#include "backend/CurrencyData.h"
#include "backend/PlayerRecords.h"
#include "data/StageRows.h"
#include "data/TableEnums.h"

class ExtensionComponents {
public:
    static constexpr int REQUIRE_CLEAR_EASY_CHAPTER = 10037;
    static constexpr int REQUIRE_CLEAR_NORMAL_CHAPTER = 10066;
    static constexpr int COMPLETED_QUEST = 10020;
    static constexpr int COMPLETED_SHAMANPASS = 10021;

    // ---- stage lookups (ExtensionStageLookups.cpp); null when there is no such row ----
    static const StageProto* GetStage(int stage, StageLevel level);
    static const StageProto* GetNextStage(int stage, StageLevel level);
    static const StageProto* GetPrevChapterProto(const StageProto& current, StageLevel level);
    static const StageProto* GetNextChapterProto(const StageProto& current, StageLevel level);
    static const ReverseProto* GetReverse(int stage, StageLevel level);
    static const ReverseProto* GetNextReverse(int stage, StageLevel level);
    // Whether the difficulty of `proto` is open for its chapter; a toast says why not.
    static bool IsPossiblePlayStageLevel(const StageProto& proto, bool isReverse);

    // ---- currency checks (ExtensionCurrencyChecks.cpp) ----
    // True when the player holds less than `needCurrency`; short hearts also open the
    // heart-recharge popup of the current scene.
    static bool IsNotEnoughCurrency(int needCurrency, CurrencyType type);
    static int GetCardPrice(GradeType grade, int count);
    // Upgrade gold after the discount skin; the default price when no skin gives a discount.
    static int GetNeedGold(int defaultNeedGold);
    static void CheckQuestSlide(const QuestData& data);
    static void CheckShamanPassSlide(const ShamanPassData& data, bool justCheck);
};
