// The player's progress as analytics events: the user id and two user properties, mode starts,
// clears, fails and sweeps, pot purchases, and the steps of start-up and of the tutorial.
// Every operation sends at once; none reads an answer. The stage start and the stage clear
// send their attribution event first.
#pragma once
#include <string>

class AnalyticsHelper {
public:
    AnalyticsHelper() = delete;

    static void SetUserID();
    static void LogAccountLevelUp(int CurrentLevel);
    static void LogStageStart(int stage);
    static void LogStageSweep(int stage, int sweepCount);
    static void LogStageClear(int stage);
    static void LogStageFail(int stage);
    static void LogReverseStart(int stage);
    static void LogReverseSweep(int stage, int sweepCount);
    static void LogReverseClear(int stage);
    static void LogReverseFail(int stage);
    static void LogInfiniteWaveStart();
    static void LogInfiniteWaveClear();
    static void LogPVPStart();
    static void LogBuyBronzePot();
    static void LogBuySilverPot();
    static void LogBuyGoldPot();
    static void LogBuyGiantPot();
    static void LogBuyMagicPot();
    static void LogBuyMegaPot();
    static void LogBootstrap(int numStep, const std::string& stepName);
    static void LogTutorial(int numStep, const std::string& stepName);
};
