/*
 * Turns game progress into named events for AnalyticsService, building each name from a mode, a
 * stage number and an action. The account level and the selected deck are read from UserManager
 * and the current save record at the moment of the call, so an event describes the state the model
 * holds right then. Starts, fails and pot purchases carry the level as text, sweeps carry it as a
 * number, and clears add the whole deck. Stage starts and stage clears also go through
 * AppsFlyerManager when one exists.
 */
#include "backend/AnalyticsHelper.h"

#include <vector>

#include "backend/AnalyticsService.h"
#include "backend/AppsFlyerManager.h"
#include "backend/ServiceContext.h"
#include "backend/UserManager.h"
#include "framework/GameSaveData.h"

namespace {
using Parameters = std::vector<AnalyticsParameter>;

// Level 0 stands for "no player model yet", so events sent before login still go out.
int AccountLevel() {
    UserManager* model = UserManager::Instance.Get();
    return model ? model->Level : 0;
}

// The same parameter name exists in two JSON types: LevelText writes "3" and LevelNumber writes 3.
// Swapping one for the other changes the type recorded for that event.
AnalyticsParameter LevelText() { return {"AccountLevel", std::to_string(AccountLevel())}; }
AnalyticsParameter LevelNumber() { return {"AccountLevel", int64_t{AccountLevel()}}; }

// The selected deck's cards and their levels, slot by slot, empty slots left out. Without the
// save record the selected deck is unknown, and no deck is reported rather than a wrong one.
Parameters DeckParameters() {
    // With slots {101, 0, 205} the result is Card0, Level0, Card2, Level2 and then AccountLevel:
    // an empty slot leaves a gap in the numbering, so a suffix is the slot index and not a running
    // count.
    Parameters parameters;
    UserManager* model = UserManager::Instance.Get();
    GameSaveData* save = ServiceContext::CurrentGameSave("AnalyticsHelper");
    if (model && save) {
        auto deck = model->Decks.find(save->LastedSelectTeamIndex);
        if (deck != model->Decks.end()) {
            for (std::size_t slot = 0; slot < deck->second.size(); ++slot) {
                int cardId = deck->second[slot];
                if (cardId == 0) continue;
                auto card = model->HasCard.find(cardId);
                // A card in the deck that the player's collection does not hold is still reported,
                // with level 0.
                int level = card != model->HasCard.end() ? card->second.Level : 0;
                parameters.push_back({"Card" + std::to_string(slot), int64_t{cardId}});
                parameters.push_back({"Level" + std::to_string(slot), int64_t{level}});
            }
        }
    }
    // Added outside the checks, so a clear event carries the level even when no deck was found.
    parameters.push_back(LevelNumber());
    return parameters;
}

// Numbered("Reverse", 7, "Sweep") gives "Reverse_7_Sweep"; the stage number is part of the event
// name and is not sent as a parameter.
std::string Numbered(const char* mode, int stage, const char* what) {
    return std::string(mode) + "_" + std::to_string(stage) + "_" + what;
}
}  // namespace

// Sends nothing without a player model. The properties are a snapshot; a later level change
// reaches the service through LogAccountLevelUp.
void AnalyticsHelper::SetUserID() {
    UserManager* model = UserManager::Instance.Get();
    if (!model) return;
    AnalyticsService::SetUserId(model->ID);
    AnalyticsService::SetUserProperty("AccountLevel", std::to_string(model->Level));
    AnalyticsService::SetUserProperty("AccountExp", std::to_string(model->CurrentExp));
}

// Uses the level passed in and not the model's, so the result does not depend on whether the model
// has been updated yet.
void AnalyticsHelper::LogAccountLevelUp(int CurrentLevel) {
    AnalyticsService::SetUserProperty("AccountLevel", std::to_string(CurrentLevel));
    AnalyticsService::LogEvent("Account_Level_Up", {{"AccountLevel", int64_t{CurrentLevel}}});
}

void AnalyticsHelper::LogStageStart(int stage) {
    // This call is made on each stage start, but CallChapterEvent itself lets only the first entry
    // into a chapter through.
    if (auto* attribution = AppsFlyerManager::Instance.Get()) attribution->CallChapterEvent(true);
    AnalyticsService::LogEvent(Numbered("Stage", stage, "Start"), {LevelText()});
}

void AnalyticsHelper::LogStageSweep(int stage, int sweepCount) {
    AnalyticsService::LogEvent(Numbered("Stage", stage, "Sweep"), {LevelNumber(), {"SweepCount", int64_t{sweepCount}}});
}

void AnalyticsHelper::LogStageClear(int stage) {
    // The attribution event takes its stage from the next battle's row and not from the argument,
    // so that row must still be the cleared stage here.
    if (auto* attribution = AppsFlyerManager::Instance.Get()) attribution->LogStageClearEvent();
    AnalyticsService::LogEvent(Numbered("Stage", stage, "Clear"), DeckParameters());
}

void AnalyticsHelper::LogStageFail(int stage) { AnalyticsService::LogEvent(Numbered("Stage", stage, "Fail"), {LevelText()}); }

void AnalyticsHelper::LogReverseStart(int stage) {
    AnalyticsService::LogEvent(Numbered("Reverse", stage, "Start"), {LevelText()});
}

void AnalyticsHelper::LogReverseSweep(int stage, int sweepCount) {
    AnalyticsService::LogEvent(Numbered("Reverse", stage, "Sweep"), {LevelNumber(), {"SweepCount", int64_t{sweepCount}}});
}

// Sends only the analytics event; the attribution counterpart,
// AppsFlyerManager::LogReverseClearEvent, is a separate call.
void AnalyticsHelper::LogReverseClear(int stage) {
    AnalyticsService::LogEvent(Numbered("Reverse", stage, "Clear"), DeckParameters());
}

void AnalyticsHelper::LogReverseFail(int stage) {
    AnalyticsService::LogEvent(Numbered("Reverse", stage, "Fail"), {LevelText()});
}

void AnalyticsHelper::LogInfiniteWaveStart() { AnalyticsService::LogEvent("InfiniteWave_Start", {LevelText()}); }
void AnalyticsHelper::LogInfiniteWaveClear() { AnalyticsService::LogEvent("InfiniteWave_Clear", DeckParameters()); }
void AnalyticsHelper::LogPVPStart() { AnalyticsService::LogEvent("PVP_Start", {LevelText()}); }
void AnalyticsHelper::LogBuyBronzePot() { AnalyticsService::LogEvent("BuyBronzePot", {LevelText()}); }
void AnalyticsHelper::LogBuySilverPot() { AnalyticsService::LogEvent("BuySilverPot", {LevelText()}); }
void AnalyticsHelper::LogBuyGoldPot() { AnalyticsService::LogEvent("BuyGoldPot", {LevelText()}); }
void AnalyticsHelper::LogBuyGiantPot() { AnalyticsService::LogEvent("BuyGiantPot", {LevelText()}); }
void AnalyticsHelper::LogBuyMagicPot() { AnalyticsService::LogEvent("BuyMagicPot", {LevelText()}); }
void AnalyticsHelper::LogBuyMegaPot() { AnalyticsService::LogEvent("BuyMegaPot", {LevelText()}); }

void AnalyticsHelper::LogBootstrap(int numStep, const std::string& stepName) {
    AnalyticsService::LogEvent("Bootstrap_" + std::to_string(numStep) + "_" + stepName);
}

void AnalyticsHelper::LogTutorial(int numStep, const std::string& stepName) {
    AnalyticsService::LogEvent("Tutorial_" + std::to_string(numStep) + "_" + stepName);
}
