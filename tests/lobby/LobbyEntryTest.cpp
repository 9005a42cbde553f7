/*
 * Follows what happens when the player enters the lobby: tutorial steps, the first help, the daily
 * login job and the chests still owed. Each test sets the save data, the model and scripted
 * backend answers, then enters and advances frames. The entry is a routine that pauses at open
 * windows, so tests tap or close them, or let them close at once, before RunEntry can finish it.
 * Results are read from the backend's call list, the names of opened windows and the saved state.
 */
#include <gtest/gtest.h>

#include "LobbySceneFixture.h"
#include "framework/StringConstants.h"
#include "framework/TimeSpanFormat.h"
#include "lobby/TutorialManager.h"
#include "server/Protocol.h"

using namespace engine;
using nlohmann::json;

namespace {

class LobbyEntryTest : public LobbySceneTest {
protected:
    // Puts the last login a day back, which makes the daily job due on the next entry.
    void Yesterday() { save.LastLoginTime = DateTime::Now().AddDays(-1); }
    json Chest(int id) { return {{"Chest", {{"Id", id}}}}; }
    std::vector<int> ChestIdsSent(const std::string& function) const {
        std::vector<int> ids;
        for (std::size_t i = 0; i < backend->calls.size(); ++i)
            if (backend->calls[i] == function) ids.push_back(backend->bodies[i].value("chestId", -1));
        return ids;
    }
};

}  // namespace

TEST_F(LobbyEntryTest, AtTheFirstTutorialStepTheLobbyShowsOnlyTheStageButtonTutorial) {
    SetTutorialStep(0);
    // The daily job is due, so the zero UpdateInit calls below show that the tutorial step holds
    // it back.
    Yesterday();
    EnterLobby();
    Frames(10);
    auto* tutorial = TutorialManager::Instance.Get();
    ASSERT_TRUE(tutorial);
    EXPECT_TRUE(tutorial->IsOpen());
    EXPECT_EQ(tutorial->CurrentStep(), TutorialDetailStep::ClickStageButton);
    // The entry is finished only after the tutorial has ended, so what should not appear gets its
    // chance to.
    tutorial->FinishTutorial();
    RunEntry();
    EXPECT_TRUE(panel->EntryRoutine().IsDone());
    EXPECT_EQ(backend->Calls("UpdateInit"), 0);
    EXPECT_FALSE(Shown(panel, "PopupHelp"));
    EXPECT_TRUE(opened.empty());
    // The trace also catches a help window that opened and closed again before the visibility
    // check.
    for (const auto& line : TraceOf("window")) EXPECT_EQ(line.find("PopupHelp"), std::string::npos) << line;
}

TEST_F(LobbyEntryTest, AtTutorialStepThreeTheGiftNoticesAndTheGiftComeBeforeTheRest) {
    SetTutorialStep(3);
    // The answer carries both the chest and the new tutorial step, 4.
    backend->responders["OpenCreateGiftChest"] = [this](const json&) {
        json answer = Chest(104);
        answer["Tutorial"] = 4;
        return answer;
    };
    EnterLobby();
    Frames(5);
    EXPECT_EQ(GlobalPopupText(), StringTable::GetString(StringConstants::TUTO_LOBBY_INFO));
    ASSERT_TRUE(Tap("GlobalPopupManager/Button_Yes"));
    Frames(2);
    EXPECT_EQ(GlobalPopupText(), StringTable::GetString(StringConstants::ID_GENERATION_GIFT_ARRIVED));
    // The gift is requested only after the second notice is confirmed, so a player who has not
    // read it has opened nothing yet.
    EXPECT_EQ(backend->Calls("OpenCreateGiftChest"), 0);
    ASSERT_TRUE(Tap("GlobalPopupManager/Button_Yes"));
    Frames(5);
    EXPECT_EQ(backend->Calls("OpenCreateGiftChest"), 1);
    EXPECT_EQ(OpenedNames(), (std::vector<std::string>{"Gotcha 104"}));
    // The answer is applied once the reveal closes; the help (closed at once below step 6) lets
    // the entry go on to the step-4 hand-over.
    EXPECT_EQ(model->TutorialStep, TutorialStep::FinishedStage3);
    CloseNext();
    EXPECT_EQ(model->TutorialStep, TutorialStep::CreateGift);
    Frames(5);
    auto* tutorial = TutorialManager::Instance.Get();
    ASSERT_TRUE(tutorial && tutorial->IsOpen());
    EXPECT_EQ(tutorial->CurrentStep(), TutorialDetailStep::ClickCardSettingButton);
}

TEST_F(LobbyEntryTest, TheLoginJobRunsOnTheFirstEntryOfADayOnly) {
    Yesterday();
    closeAtOnce = true;
    // The answer has the current time and empty quest and summon data, so the job succeeds without
    // daily rewards.
    backend->responders["UpdateInit"] = [](const json&) {
        return json{{"Time", DateTime::UtcNow().ToIso8601()}, {"DailyQuest", json::object()}, {"DailySummon", json::object()}};
    };
    EnterLobby();
    Frames(5);
    // The help of the first visit holds up the entry; the job's calls are counted after it is
    // closed.
    ASSERT_TRUE(Tap("PopupHelp/Button_Close"));
    RunEntry();
    EXPECT_EQ(backend->Calls("UpdateInit"), 1);
    EXPECT_EQ(backend->Calls("BackupDatas"), 1);
    // UpdateInitTime tells whether a reset is due between two times, so false means that today is
    // already counted.
    EXPECT_FALSE(ExtensionComponents::UpdateInitTime(save.LastLoginTime, DateTime::Now())) << "the reset's time is saved";

    // The lobby again that day (after a battle): no job.
    Destroy(GameObject::Find("MainCanvas"));
    Destroy(GameObject::Find("DepthBGCanvas"));
    Frames(1);
    EnterLobby();
    RunEntry();
    EXPECT_EQ(backend->Calls("UpdateInit"), 1);
}

TEST_F(LobbyEntryTest, AResetTheBackendCallsDoneEndsTheJobQuietlyAndCountsTheDay) {
    Yesterday();
    // This refusal says that the day was already reset, so the day is saved as done. The backup
    // that follows a real reset is not sent.
    backend->responders["UpdateInit"] = [](const json&) { return ScriptedBackend::Refusal(GameError::ERR_NOT_UPDATE_DAY); };
    EnterLobby();
    Frames(5);
    ASSERT_TRUE(Tap("PopupHelp/Button_Close"));
    RunEntry();
    EXPECT_EQ(backend->Calls("UpdateInit"), 1);
    EXPECT_EQ(backend->Calls("BackupDatas"), 0);
    EXPECT_EQ(GlobalPopupText(), "") << "no popup sends the player to the title";
    EXPECT_FALSE(ExtensionComponents::UpdateInitTime(save.LastLoginTime, DateTime::Now()));
}

TEST_F(LobbyEntryTest, AFailedResetEndsTheJobWithANoticeOnlyWhenTheBackendFailed) {
    struct Case {
        json answer;
        bool notice;
    };
    // An empty answer ends the job silently, while a backend failure shows the connection notice.
    // Neither may lead to a backup.
    const Case cases[] = {{json(), false}, {ScriptedBackend::BackendFailure(), true}};
    for (const auto& c : cases) {
        // Set in each round, so that the job is due whatever the round before has saved.
        Yesterday();
        save.HelpDatas[HelpType::Lobby] = true;
        backend->responders["UpdateInit"] = [c](const json&) { return c.answer; };
        EnterLobby();
        Frames(10);
        EXPECT_EQ(GlobalPopupText(), c.notice ? StringTable::GetString(StringConstants::SERVER_CONNECTION_ERROR_DESC) : "");
        // The notice must be confirmed before the entry can run to its end.
        if (c.notice) ASSERT_TRUE(Tap("GlobalPopupManager/Button_Yes"));
        RunEntry();
        EXPECT_EQ(backend->Calls("BackupDatas"), 0);
        Destroy(GameObject::Find("MainCanvas"));
        Destroy(GameObject::Find("DepthBGCanvas"));
        Frames(1);
    }
}

TEST_F(LobbyEntryTest, OwedPackageChestsOpenEachOwedTimeInOrderAndLeaveTheMap) {
    // The map goes from chest id to the times owed, here 2 + 2 = 4 openings. Each round of the
    // loop closes one reveal, and the next chest comes after it.
    model->RemainChests = {{105, 2}, {107, 2}};
    backend->responders["OpenPackageChest"] = [this](const json& body) { return Chest(body.value("chestId", 0)); };
    EnterLobby();
    for (int i = 0; i < 4; ++i) {
        Frames(5);
        CloseNext();
    }
    EXPECT_EQ(ChestIdsSent("OpenPackageChest"), (std::vector<int>{105, 105, 107, 107}));
    EXPECT_EQ(OpenedNames(), (std::vector<std::string>{"Gotcha 105", "Gotcha 105", "Gotcha 107", "Gotcha 107"}));
    EXPECT_TRUE(model->RemainChests.empty());

    // The next entry opens nothing again.
    Destroy(GameObject::Find("MainCanvas"));
    Frames(1);
    EnterLobby();
    Frames(10);
    // The count is still 4 because the map was emptied; a chest left in it would be requested
    // again on this entry.
    EXPECT_EQ(backend->Calls("OpenPackageChest"), 4);
}

TEST_F(LobbyEntryTest, ARefusedChestIsDroppedAndOneWithoutAnswerIsKept) {
    // Chest 105 is owed twice but refused, so one request drops both. Chest 107 gets no answer, so
    // it stays owed and can be tried on a later entry.
    model->RemainChests = {{105, 2}, {107, 1}};
    backend->responders["OpenPackageChest"] = [](const json& body) {
        return body.value("chestId", 0) == 105 ? ScriptedBackend::Refusal(GameError::ERR_CHECK_CONDITION)
                                               : ScriptedBackend::Unanswered();
    };
    EnterLobby();
    Frames(20);
    EXPECT_EQ(ChestIdsSent("OpenPackageChest"), (std::vector<int>{105, 107}));
    EXPECT_EQ(model->RemainChests, (std::map<int, int>{{107, 1}}));
    EXPECT_TRUE(opened.empty());
}

TEST_F(LobbyEntryTest, TheDailyRewardsChestsOpenEveryOwedIdAsOftenAsOwed) {
    Yesterday();
    closeAtOnce = true;
    backend->responders["UpdateInit"] = [](const json&) {
        // The chest ids are text keys, as JSON objects require, and the values are the times owed:
        // 5 twice and 7 once.
        return json{{"Time", DateTime::UtcNow().ToIso8601()},
                    {"DailyQuest", json::object()},
                    {"DailySummon", json::object()},
                    {"DailyReward", {{"GetChest", {{"5", 2}, {"7", 1}}}, {"DailyRewardNum", 1}}}};
    };
    backend->responders["OpenDailyRewardChest"] = [this](const json& body) { return Chest(body.value("chestId", 0)); };
    EnterLobby();
    Frames(5);
    ASSERT_TRUE(Tap("PopupHelp/Button_Close"));
    RunEntry();
    EXPECT_EQ(ChestIdsSent("OpenDailyRewardChest"), (std::vector<int>{5, 5, 7}));
    std::vector<std::string> names = OpenedNames();
    // Other windows may come before the daily reward, so the order is checked from that window on:
    // first the reward, then its three reveals.
    auto first = std::find(names.begin(), names.end(), "DailyReward answer");
    ASSERT_NE(first, names.end());
    EXPECT_EQ(std::vector<std::string>(first, first + 4),
              (std::vector<std::string>{"DailyReward answer", "Gotcha 5", "Gotcha 5", "Gotcha 7"}));
}

TEST_F(LobbyEntryTest, EnteringTheLobbyMakesOnlyTheWindowsTheEntryOpens) {
    closeAtOnce = true;
    EnterLobby();
    Frames(5);
    ASSERT_TRUE(Tap("PopupHelp/Button_Close"));
    RunEntry();
    auto* registry = GameObject::Find("MainWindowLinker");
    ASSERT_TRUE(registry);
    // The registry's children are the windows made so far. A window created early, even if never
    // shown, would appear in this list.
    std::vector<std::string> made;
    for (auto& child : registry->Children()) made.push_back(child->Name());
    EXPECT_EQ(made, (std::vector<std::string>{"PopupHelp"}));
}
