// The login calendars over the sample tables (daily: day 1 500 gold, day 3 chest 102, day 28 a
// card; special: day 1 50 gems, day 3 chest 104, day 7 two chests 105) with a scripted backend.
#include <string>
#include <vector>

#include "backend/ResponseQuests.h"
#include "data/DataManager.h"
#include "engine/Resources.h"
#include "framework/EventManager.h"
#include "framework/GameEvent.h"
#include "modes/ModeStandIns.h"
#include "server/Protocol.h"
#include "store/PopupGotcha.h"
#include "tests/store/StoreFixture.h"

namespace {

// Opens the daily and special login calendars with a scripted login reply, or with none for the
// plain view, and checks marks, wallet and chest openings. A claim runs over frames: the day is
// marked and animated, then the totals are copied, and the special calendar goes on to open its
// chests and show the double offer. The handle returned by OpenPopup is done only once the
// calendar has closed, and for a special claim the offer as well. Tests that meet chests must keep
// the reveal popup moving, which RevealUntil does.
class DailyRewardPopupTest : public StoreTest {
protected:
    DailyRewardPopupTest() {
        RegisterModeTemplates();
        daily = registry->PopupDailyReward();
        special = registry->PopupSpecialDailyReward();
        offer = registry->PopupSpecialDailyRewardGetItem();
        reveal = registry->PopupGotcha();
        // Known starting amounts, so a total that a reply leaves out can be recognised by its old
        // value: 10 gems, 1000 gold, 5 hearts and 2 beads.
        model->Currency.FreeCash = 10;
        model->Currency.Gold = 1000;
        model->Currency.Heart = 5;
        model->Currency.UpgradeBead = 2;
        // The default answer for every chest opened: it echoes the requested id and grants no
        // cards. A test that needs other totals scripts the call again.
        backend->Answer("OpenDailyRewardChest", [](const nlohmann::json& body) {
            return nlohmann::json{{"Chest", {{"Id", body["chestId"]}, {"GetGold", 10}, {"Gold", 2000},
                                             {"GetFreeCash", 0}, {"Cards", nlohmann::json::object()},
                                             {"GetCards", nlohmann::json::object()}}}};
        });
    }

    // Wraps one record as a login reply. It fills either the special or the daily reward and
    // leaves the other at its default, so only one calendar has something to claim.
    static std::shared_ptr<ResponseUpdateInit> Reply(bool specialDay, DailyRewardMembers record) {
        auto reply = std::make_shared<ResponseUpdateInit>();
        ResponseUpdateInit::DailyReward day;
        // Assigns just the shared base part of the day, and whatever the derived type adds keeps
        // its default.
        static_cast<DailyRewardMembers&>(day) = std::move(record);
        (specialDay ? reply->SpecialDailyReward : reply->Reward) = day;
        return reply;
    }
    // Only the day number is set. The totals are left out unless a test fills them in, and a
    // missing total must keep the wallet as it is.
    static DailyRewardMembers Day(int number) {
        DailyRewardMembers record;
        record.DailyRewardNum = number;
        return record;
    }
    // The check marks in slot order, so index 0 is day 1.
    static std::vector<bool> Marks(DailyRewardCalendar* calendar) {
        std::vector<bool> marks;
        for (const auto& slot : calendar->mRewardSlots) marks.push_back(slot->mObj_Check->ActiveSelf());
        return marks;
    }
    // The expected marks for a run of taken days: FirstMarked(4, 2) gives true, true, false,
    // false. `marked` must not exceed `days`, as the index is not checked.
    static std::vector<bool> FirstMarked(size_t days, size_t marked) {
        std::vector<bool> marks(days, false);
        for (size_t i = 0; i < marked; ++i) marks[i] = true;
        return marks;
    }
    // Opens and closes every reveal until `done` holds.
    template <typename Done>
    bool RevealUntil(Done done) {
        // Bounded at 1200 frames, so a flow that never finishes fails the test and does not hang
        // it. The condition is asked once more at the end, which makes the result true also when
        // the last frame met it.
        for (int i = 0; i < 1200 && !done(); ++i) {
            if (reveal->IsCanvasActive()) {
                reveal->OnClickOpenItems();
                reveal->Close();
            }
            Frames(1);
        }
        return done();
    }
    std::vector<int> OpenedChests() const {
        std::vector<int> opened;
        // `calls` and `bodies` run in parallel: the same index is the same request. They therefore
        // have to be cleared together.
        for (size_t i = 0; i < backend->calls.size(); ++i)
            if (backend->calls[i] == "OpenDailyRewardChest") opened.push_back(backend->bodies[i]["chestId"]);
        return opened;
    }
    // The special claim of day 3 (chest 104) up to the double offer.
    void OfferDayThree() {
        // The model stands one day behind the record, 2 against 3, so day 3 counts as newly
        // claimed.
        model->SpecialDailyReward = 2;
        DailyRewardMembers record = Day(3);
        record.Chests = {{104, 1}};
        special->OpenPopup(Reply(true, record));
        // ASSERT_TRUE needs a function returning void. A failure ends only this helper, and the
        // calling test runs on.
        ASSERT_TRUE(RevealUntil([&] { return offer->IsCanvasActive(); }));
    }

    PopupDailyReward* daily = nullptr;
    PopupSpecialDailyReward* special = nullptr;
    PopupSpecialDailyRewardGetItem* offer = nullptr;
    PopupGotcha* reveal = nullptr;
};

}  // namespace

TEST_F(DailyRewardPopupTest, TheLobbysViewMarksTheDaysTakenAndChangesNothing) {
    const size_t days = DataManager::DailyRewards().size();
    ASSERT_EQ(daily->mRewardSlots.size(), days);
    for (int taken : {0, 3}) {
        SCOPED_TRACE(taken);
        model->DailyRewardNumber = taken;
        // A null reply asks for the plain view: marks are drawn from the model's day number, and
        // no animation, wallet change or request follows.
        auto closed = daily->OpenPopup(nullptr);
        Frames(3);
        EXPECT_EQ(Marks(daily), FirstMarked(days, static_cast<size_t>(taken)));
        for (const auto& slot : daily->mRewardSlots) EXPECT_FALSE(slot->GetAnim()->Enabled());
        EXPECT_EQ(model->DailyRewardNumber, taken);
        EXPECT_EQ(model->Currency.Gold, 1000);
        EXPECT_EQ(model->Currency.FreeCash, 10);
        daily->Close();
        EXPECT_TRUE(closed->IsDone);
    }
    EXPECT_TRUE(backend->calls.empty());

    // Each day as its row draws it: gold, a chest's count, a card in the card slot.
    const DailyRewardSlot& first = *daily->mRewardSlots[0];
    EXPECT_EQ(first.mText_Day->text, "Day 1");
    EXPECT_EQ(first.mOtherInfo.Image_Icon->sprite, "gold");
    EXPECT_EQ(first.mOtherInfo.Text_Count->text, "X 500");
    EXPECT_EQ(daily->mRewardSlots[2]->mOtherInfo.Text_Count->text, "X 1");
    // The last day grants a card, so the icon-and-count block is hidden and the card slot's parent
    // is shown in its place.
    const DailyRewardSlot& last = *daily->mRewardSlots[days - 1];
    EXPECT_FALSE(last.mOtherInfo.Object->ActiveSelf());
    EXPECT_TRUE(last.mCardSlot->transform().Parent()->gameObject().ActiveSelf());
}

TEST_F(DailyRewardPopupTest, TheDayClaimedIsMarkedAndAnimatedAndTheTotalsItHoldsAreCopied) {
    struct Case {
        const char* name;
        // Optional, because a total of 0 and a missing total differ: 0 empties the wallet's gold,
        // while a missing value leaves the 1500 or 10 that is there.
        std::optional<int> gold, freeCash, heart;
        // `getBead` is the amount granted and decides whether the total `bead` is copied: 0
        // granted with a total of 99 keeps the old 2, while 1 granted with a total of 3 gives 3.
        int getBead, bead;
        int expectGold, expectFreeCash, expectHeart, expectBead;
    } cases[] = {
        {"a gold total of 0 is taken; beads not granted are not copied", 0, 120, 7, 0, 99, 0, 120, 7, 2},
        {"totals left out keep the wallet; granted beads are copied", 1500, std::nullopt, std::nullopt, 1, 3, 1500, 10, 5, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case changes the wallet, so the starting amounts are set again before the next one.
        model->Currency.Gold = 1000;
        model->Currency.FreeCash = 10;
        model->Currency.Heart = 5;
        model->Currency.UpgradeBead = 2;
        // The record's day 4 follows the model's 3, so the slot to animate is the one at index 3.
        model->DailyRewardNumber = 3;
        DailyRewardMembers record = Day(4);
        record.Gold = c.gold;
        record.FreeCash = c.freeCash;
        record.Heart = c.heart;
        record.GetBead = c.getBead;
        record.UpgradeBead = c.bead;
        record.NewGetCardCount = 6;
        auto closed = daily->OpenPopup(Reply(false, record));
        Frames(2);
        engine::Animator* anim = daily->mRewardSlots[3]->GetAnim();
        EXPECT_TRUE(anim->Enabled()) << "the fourth day plays its claim";
        // The mark is already on while the animation still plays, whereas the wallet has to wait
        // for its end.
        EXPECT_EQ(Marks(daily), FirstMarked(daily->mRewardSlots.size(), 4));
        EXPECT_EQ(model->Currency.FreeCash, 10) << "the totals follow the animation";
        ASSERT_TRUE(FramesUntil([&] { return !daily->IsClaiming(); }));
        EXPECT_FALSE(anim->Enabled());
        EXPECT_EQ(model->DailyRewardNumber, 4);
        EXPECT_EQ(model->NewGetCardCount, 6);
        EXPECT_EQ(model->Currency.Gold, c.expectGold);
        EXPECT_EQ(model->Currency.FreeCash, c.expectFreeCash);
        EXPECT_EQ(model->Currency.Heart, c.expectHeart);
        EXPECT_EQ(model->Currency.UpgradeBead, c.expectBead);
        EXPECT_FALSE(closed->IsDone) << "the calendar stays open";
        daily->Close();
        EXPECT_TRUE(closed->IsDone);
    }
    EXPECT_EQ(backend->Calls("OpenDailyRewardChest"), 0) << "the daily record's chests are the login job's";
}

TEST_F(DailyRewardPopupTest, DaySlotsBeyondTheTablesRowsAreHidden) {
    // One slot more than the table has rows.
    auto extra = engine::Instantiate(engine::Resources::Load(ModeTemplates::DAILY_REWARD_SLOT), &special->gameObject());
    ASSERT_TRUE(extra);
    // The added slot comes after the table's last row, so its index equals `rows` and no day
    // belongs to it.
    special->mRewardSlots.emplace_back(extra->GetComponent<DailyRewardSlot>());
    // With day 7 taken every row of the special table is marked, so the single false expected at
    // the end is the extra slot's.
    model->SpecialDailyReward = 7;
    special->OpenPopup(nullptr);
    Frames(1);
    const size_t rows = DataManager::SpecialDailyRewards().size();
    ASSERT_EQ(special->mRewardSlots.size(), rows + 1);
    for (size_t i = 0; i < rows; ++i) EXPECT_TRUE(special->mRewardSlots[i]->gameObject().ActiveSelf()) << i;
    EXPECT_FALSE(extra->ActiveSelf());
    EXPECT_EQ(Marks(special), FirstMarked(rows + 1, rows));
}

TEST_F(DailyRewardPopupTest, TheSpecialClaimOpensEveryChestAsOftenAsGrantedThenOffersTheDay) {
    model->SpecialDailyReward = 6;
    DailyRewardMembers record = Day(7);
    // Three openings are owed, 2 + 1. They are listed as 105 then 104 but expected in ascending id
    // order, with one request for each chest granted.
    record.Chests = {{105, 2}, {104, 1}};
    record.FreeCash = 300;
    auto closed = special->OpenPopup(Reply(true, record));
    Frames(1);
    special->Close();   // closed during the claim: the day is settled first
    ASSERT_TRUE(RevealUntil([&] { return offer->IsCanvasActive(); }));
    EXPECT_EQ(OpenedChests(), (std::vector<int>{104, 105, 105})) << "every id, as often as granted";
    EXPECT_EQ(model->SpecialDailyReward, 7);
    EXPECT_EQ(model->Currency.FreeCash, 300);
    EXPECT_EQ(offer->ProtoData().ID, 7);
    EXPECT_EQ(offer->mRewardSlot->mOtherInfo.Text_Count->text, "X 2");
    EXPECT_TRUE(offer->mObj_AdsButton->ActiveSelf());
    EXPECT_FALSE(closed->IsDone) << "the login job waits for the offer";
    // Closing the offer is the last step of the special claim; only then does the calendar's
    // handle become done.
    offer->Close();
    ASSERT_TRUE(FramesUntil([&] { return closed->IsDone; }));
}

TEST_F(DailyRewardPopupTest, ASpecialRecordWithNoDayTakenOffersNothing) {
    model->SpecialDailyReward = 0;
    // Day 0 means that nothing was taken. The claim ends without a mark or an offer, and Close
    // then finishes the handle at once, with no frames in between.
    auto closed = special->OpenPopup(Reply(true, Day(0)));
    ASSERT_TRUE(FramesUntil([&] { return !special->IsClaiming(); }));
    EXPECT_FALSE(offer->IsCanvasActive());
    EXPECT_EQ(Marks(special), FirstMarked(special->mRewardSlots.size(), 0));
    special->Close();
    EXPECT_TRUE(closed->IsDone);
}

TEST_F(DailyRewardPopupTest, TheDoubleAppliesItsTotalsBeforeItsChestsAndShowsTwiceTheCount) {
    OfferDayThree();
    EXPECT_EQ(offer->mRewardSlot->mOtherInfo.Text_Count->text, "X 1");
    // `GetChest` maps a chest id, written as a string, to a count, so two chests 104 are owed on
    // top of the gold total of 1200.
    backend->Answer("SpecialDailyRewardDouble", [](const nlohmann::json&) {
        return nlohmann::json{{"FreeCash", 40}, {"Gold", 1200}, {"Heart", 0}, {"GetBead", 0}, {"UpgradeBead", 0},
                              {"NewGetCardCount", 2}, {"DailyRewardNum", 3}, {"GetChest", {{"104", 2}}},
                              {"Cards", nlohmann::json::object()}};
    });
    // Notes the wallet's gold at the moment each chest is requested. The first must see the
    // double's 1200. The second must see 1210, the total from the first chest's reply, so the
    // chests are opened one after another.
    std::vector<int> goldWhenOpened;
    backend->Answer("OpenDailyRewardChest", [&](const nlohmann::json& body) {
        goldWhenOpened.push_back(model->Currency.Gold);
        return nlohmann::json{{"Chest", {{"Id", body["chestId"]}, {"GetGold", 10}, {"Gold", 1210},
                                         {"GetFreeCash", 0}, {"Cards", nlohmann::json::object()},
                                         {"GetCards", nlohmann::json::object()}}}};
    });
    // Goes through the button itself, so its wiring and the finished-video event are covered along
    // with the handler.
    ASSERT_TRUE(Tap("PopupSpecialDailyRewardGetItem/Obj_AdsButton"));
    Frames(5);   // the video
    ASSERT_TRUE(RevealUntil([&] { return !offer->IsDoubling(); }));
    EXPECT_EQ(backend->Calls("SpecialDailyRewardDouble"), 1);
    EXPECT_EQ(goldWhenOpened, (std::vector<int>{1200, 1210})) << "each chest opens after the double's totals";
    EXPECT_EQ(model->Currency.FreeCash, 40);
    EXPECT_FALSE(offer->mObj_AdsButton->ActiveSelf());
    EXPECT_EQ(offer->mRewardSlot->mOtherInfo.Text_Count->text, "X 2");

    // A second video's event doubles nothing more.
    EventManager::performNewCommonEvent(GAME_EVENT::ADS_FINISH_SPECIAL_DAILYREWARD_DOUBLE);
    Frames(5);
    EXPECT_EQ(backend->Calls("SpecialDailyRewardDouble"), 1);
}

TEST_F(DailyRewardPopupTest, TheDoubleIsSentAgainOnlyWhenUnansweredAndARefusalHidesTheButton) {
    struct Case {
        const char* name;
        // One responder for each call in turn: a refusal is final, while an unreachable backend is
        // followed by a second call that gets the next answer.
        std::vector<StoreBackend::Responder> script;
        int calls;
        const char* count;
    } cases[] = {
        {"refused: sent once",
         {[](const nlohmann::json&) { return StoreBackend::Refusal(GameError::ERR_ALREADY_GOT_GIFT); }}, 1, "X 1"},
        {"unreachable, then answered: sent again",
         {[](const nlohmann::json&) { return StoreBackend::Unreachable(); },
          [](const nlohmann::json&) {
              return nlohmann::json{{"FreeCash", 60}, {"DailyRewardNum", 3}, {"GetChest", nlohmann::json::object()}};
          }},
         2, "X 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Requests are counted per case, so both parallel lists start empty.
        backend->calls.clear();
        backend->bodies.clear();
        backend->AnswerInTurn("SpecialDailyRewardDouble", c.script);
        // Also sets the model's day back to 2, which lets the second case claim day 3 again.
        OfferDayThree();
        offer->OnClickDoubleReward();
        // The start is awaited before the end. Without this the next wait could pass at once,
        // before the double had even begun.
        ASSERT_TRUE(FramesUntil([&] { return offer->IsDoubling(); }));
        ASSERT_TRUE(FramesUntil([&] { return !offer->IsDoubling(); }));
        // Extra frames give an unwanted resend time to show up in the call count.
        Frames(30);
        EXPECT_EQ(backend->Calls("SpecialDailyRewardDouble"), c.calls);
        EXPECT_FALSE(offer->mObj_AdsButton->ActiveSelf());
        EXPECT_EQ(offer->mRewardSlot->mOtherInfo.Text_Count->text, c.count);
        offer->Close();
        special->Close();
        Frames(2);
    }
}

TEST_F(DailyRewardPopupTest, TheOfferDrawsGemsGoldAndChestsAndNoOtherKind) {
    // The gold day comes last on purpose: the card day before it hides the reward slot, so drawing
    // gold also proves that the slot is shown again.
    struct Case {
        int day;
        bool drawn;
        const char* count;
    } cases[] = {{3, true, "X 1"}, {5, false, ""}, {2, true, "X 3000"}};   // a chest, a card, gold
    for (const Case& c : cases) {
        SCOPED_TRACE(c.day);
        // Opened straight from a table row, with no claim before it. The double button has to be
        // there even on the card day, when no reward is drawn.
        offer->OpenPopup(*DataManager::SpecialDailyRewards().Find(c.day));
        EXPECT_EQ(offer->mRewardSlot->gameObject().ActiveSelf(), c.drawn);
        if (c.drawn) EXPECT_EQ(offer->mRewardSlot->mOtherInfo.Text_Count->text, c.count);
        EXPECT_TRUE(offer->mObj_AdsButton->ActiveSelf());
        offer->Close();
    }
}
