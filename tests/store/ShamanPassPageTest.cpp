// The season-pass page over the sample pass rows (30 steps; step 1: 6 gems free, chest 103 on
// the pass; step 2: a bead free, card 3000003 x3 on the pass; step 3 mission count 5) and the
// "Shaman Pass" store row (value 60).
#include <string>
#include <vector>

#include "StoreFixture.h"
#include "framework/StringConstants.h"
#include "framework/StringTable.h"
#include "framework/TimeSpanFormat.h"
#include "lobby/LobbyHooks.h"
#include "store/MainShamanPassDialog.h"
#include "store/PopupGotcha.h"

namespace {

using engine::DateTime;
using engine::DateTimeKind;
using engine::TimeSpan;

// Drives the season-pass page frame by frame over a scripted backend and reads its widgets
// directly. The fixture gives each pass row an untouched record and scripts the season date; a
// test then adjusts records with Done, the clock and the backend answers, and calls Build, which
// creates and opens the page. Taps go through the page's click handlers with cells found by Cells,
// and results show up as toasts, recorded calls or changed records. Whatever the page reads while
// opening must be in place before Build.
class ShamanPassPageTest : public StoreTest {
protected:
    ShamanPassPageTest() {
        model->ID = "PLAYER-1";
        for (const auto& [id, row] : DataManager::ShamanPasses()) model->ShamanPassData[id] = {id, 0, false, false};
        // The countdown runs towards this moment, so the clock values in the tests are chosen
        // around it.
        backend->standard["GetTitleData"] = {{"Data", {{"ShamanPassInitTime", "2030-01-01T00:00:00.000Z"}}}};
        reveal = registry->PopupGotcha();
    }
    // The test clock is static and would outlive the fixture, so it is cleared even for tests that
    // never set it.
    ~ShamanPassPageTest() override { DateTime::SetNowForTests(std::nullopt); }

    void Build() {
        page = engine::Instantiate(engine::Resources::Load(StoreTemplates::MAIN_SHAMAN_PASS_DIALOG),
                                   engine::GameObject::Find("MainCanvas"))
                   ->GetComponent<MainShamanPassDialog>();
        // Frames run both before and after Open, the longer run giving the title-data request and
        // the list time to settle before a test reads them.
        Frames(2);
        page->Open();
        Frames(20);
    }
    // Cells are keyed by the row they show at the moment of the call, so a map taken before the
    // list scrolls or is rebuilt can be out of date.
    std::map<int, ShamanPassListCell*> Cells() {
        std::map<int, ShamanPassListCell*> cells;
        for (auto* cell : page->gameObject().GetComponentsInChildren<ShamanPassListCell>())
            cells[cell->ProtoData().ID] = cell;
        return cells;
    }
    void Done(int id, int progress, bool normal = false, bool pass = false) {
        model->ShamanPassData[id] = {id, progress, normal, pass};
    }

    MainShamanPassDialog* page = nullptr;
    PopupGotcha* reveal = nullptr;
};

}  // namespace

TEST_F(ShamanPassPageTest, TheHeaderShowsTheCurrentStepItsMissionTheSeasonAndTheOffer) {
    // Step 1 has its free side claimed, which moves the current step to 2; one of that step's two
    // missions is done, hence "1 / 2".
    Done(1, 3, true);
    Done(2, 1);
    DateTime::SetNowForTests(DateTime(2029, 12, 31, 0, 0, 0, DateTimeKind::Utc));
    Build();
    EXPECT_EQ(page->mText_Level->text, "2");
    EXPECT_EQ(page->mText_Progress->text, "1 / 2");
    EXPECT_EQ(page->mText_Title->text, StringTable::GetStringFormatKey(StringConstants::SHAMANPASS_SEASON, 6));
    EXPECT_EQ(page->mText_Value->text, StringTable::GetStringFormatKey(StringConstants::STORE_VALUE, 60));
    EXPECT_TRUE(page->mObj_Buy->ActiveSelf());
    EXPECT_FALSE(page->mObj_LastValue->ActiveSelf());
    ASSERT_TRUE(page->mText_RemainTime->gameObject().ActiveSelf());
    EXPECT_EQ(page->mText_RemainTime->text, ExtensionComponents::FormatTimeSpan(TimeSpan::FromDays(1)));
    // Four days remain until January 1, so the text changes to the day form, while the one day
    // left above still uses the time format. One frame is enough to refresh it.
    DateTime::SetNowForTests(DateTime(2029, 12, 28, 0, 0, 0, DateTimeKind::Utc));
    Frames(1);
    EXPECT_EQ(page->mText_RemainTime->text, "Day - 4");
    // A day past the season end the text stops at zero instead of going negative.
    DateTime::SetNowForTests(DateTime(2030, 1, 2, 0, 0, 0, DateTimeKind::Utc));
    Frames(1);
    EXPECT_EQ(page->mText_RemainTime->text, "00:00");

    // Opened again: the season end is known; no second read.
    page->Open();
    Frames(5);
    EXPECT_EQ(backend->StandardCalls("GetTitleData"), 1);

    // The pass bought (the purchase service credited it): the offer goes.
    model->HasShamanPass = true;
    auto product = std::make_shared<PurchaseProduct>();
    product->definition.id = "shaman_pass";
    // The event only tells the page to refresh: the flag is set on the model first, and no credit
    // call may follow.
    EventManager::performNewCommonEventArg(GAME_EVENT::PURCHASE_SHAMAN_PASS, product);
    Frames(2);
    EXPECT_FALSE(page->mObj_Buy->ActiveSelf());
    EXPECT_EQ(backend->Calls("PurchasePayShamanPass"), 0);
}

TEST_F(ShamanPassPageTest, SeasonDataMissingOrRefusedLeavesTheCountdownHiddenAndIsNotAskedAgain) {
    for (const nlohmann::json& answer : {nlohmann::json{{"Data", nlohmann::json::object()}}, StoreBackend::StandardRefusal(),
                                         nlohmann::json{{"Data", {{"ShamanPassInitTime", "not a date"}}}}}) {
        backend->standard["GetTitleData"] = answer;
        // The recorded calls are emptied so that the count of one below holds for each answer by
        // itself.
        backend->standardCalls.clear();
        Build();
        EXPECT_FALSE(page->mText_RemainTime->gameObject().ActiveSelf()) << answer.dump();
        // The extra frames would expose a repeated request after the failed read.
        Frames(30);
        EXPECT_EQ(backend->StandardCalls("GetTitleData"), 1) << answer.dump();
        engine::Destroy(&page->gameObject());
        Frames(1);
    }
}

TEST_F(ShamanPassPageTest, RowsBeyondTheCurrentStepAreLockedAndTapsAreRefusedInOrder) {
    Done(1, 3);
    model->ShamanPassData.erase(5);   // a row without a record stays locked
    Build();
    auto cells = Cells();
    std::string ids;
    for (auto& [id, cell] : cells) ids += std::to_string(id) + " ";
    // This guard comes before the lookups because indexing the map with a missing id would insert
    // a null cell.
    ASSERT_TRUE(cells.count(1) && cells.count(2)) << ids;
    EXPECT_FALSE(cells[1]->IsNormalLock());
    EXPECT_TRUE(cells[2]->IsNormalLock());
    EXPECT_TRUE(cells[1]->mNormalInfo.Obj_GetEffect->ActiveSelf());
    EXPECT_FALSE(cells[1]->mPassInfo.Obj_GetEffect->ActiveSelf()) << "no pass";
    EXPECT_TRUE(cells[1]->mObj_PassLock->ActiveSelf());
    EXPECT_EQ(cells[1]->mPassInfo.Text_Value->gameObject().ActiveSelf(), false) << "a chest shows no count";

    struct Tap {
        int id;
        bool pass;
        int toast;
    };
    Done(2, 2);   // complete, but beyond the current step
    // Without the pass, the pass side of step 1 asks for a purchase; step 2 is refused for its
    // position although its mission is complete.
    for (const Tap& t : {Tap{1, true, StringConstants::ERR_SHAMANPASS_BUY}, Tap{2, false, StringConstants::ERR_NOT_AVAILABLE_YET}}) {
        if (t.pass) page->OnClickGetPassItem(cells[t.id]);
        else page->OnClickGetNormalItem(cells[t.id]);
        EXPECT_EQ(ToastText(), StringTable::GetString(t.toast)) << t.id;
    }
    // With progress 2 step 1 is no longer complete, and the refresh hands the cell the changed
    // record before the tap.
    Done(1, 2);
    page->RefreshScrollView();
    page->OnClickGetNormalItem(cells[1]);
    EXPECT_EQ(ToastText(), StringTable::GetString(StringConstants::ERR_CHECK_CONDITION));
    // All three refusals are decided on the client, before any cloud call.
    EXPECT_TRUE(backend->calls.empty());
}

TEST_F(ShamanPassPageTest, AClaimOpensEachChestAsManyTimesAsItCame) {
    Done(1, 3);
    model->HasShamanPass = true;
    backend->Answer("GetShamanPassItem", [](const nlohmann::json&) {
        // The claim reply maps chest id to count, so "103": 2 must lead to two separate open calls
        // and two reveals.
        return nlohmann::json{{"GetChest", {{"103", 2}}},
                              {"ShamanPass", {{"1", {{"id", 1}, {"progress", 3}, {"isNormalBuy", false}, {"isPassBuy", true}}}}},
                              {"DailyQuest", nlohmann::json::object()},
                              {"Achievement", nlohmann::json::object()}};
    });
    backend->Answer("OpenShamanPassChest", [](const nlohmann::json& body) {
        return nlohmann::json{{"Chest", {{"Id", body["chestId"]}, {"GetGold", 5}, {"Gold", 5}, {"Cards", nlohmann::json::object()},
                                         {"GetCards", nlohmann::json::object()}}}};
    });
    Build();
    auto cells = Cells();
    page->OnClickGetPassItem(cells[1]);
    int reveals = 0;
    // The claim waits on each reveal, so the loop opens and closes it whenever it appears. The
    // zero-reveals condition keeps the loop alive until the first one, and 200 frames bound a
    // claim that hangs.
    for (int i = 0; i < 200 && (page->IsBusy() || reveals == 0); ++i) {
        if (reveal->IsCanvasActive()) {
            reveal->OnClickOpenItems();
            reveal->Close();
            ++reveals;
        }
        Frames(1);
    }
    EXPECT_EQ(reveals, 2);
    EXPECT_EQ(backend->Calls("OpenShamanPassChest"), 2);
    // The claim is the first body recorded; the chest calls come after it.
    EXPECT_EQ(backend->bodies[0], (nlohmann::json{{"passId", 1}, {"isPass", true}}));
    EXPECT_TRUE(model->ShamanPassData[1].IsPassBuy);
    EXPECT_TRUE(cells[1]->mPassInfo.Obj_isBuyCheck->ActiveSelf());
}
