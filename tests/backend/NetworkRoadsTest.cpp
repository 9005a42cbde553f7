// The three roads against the real backend: logins, tickets, re-sends with their call ids,
// overlapping calls and the click blocker.
#include "NetworkFixture.h"

#include "server/PurchaseReceipt.h"
#include "server/SocialTokens.h"

#include "framework/GameSaveData.h"
#include "framework/OptionSaveData.h"

namespace {

// These tests compare two counts: how often the transport sent a call and how often the backend
// ran it. GrantGold changes the account and adds to grants on each run, while Echo just returns
// its amount, so a re-send answered from the reply cache raises the first count and not the
// second. The transport wrapper holds or loses answers by call name, and time passes by stepping
// frames of 1/60 s, so 300 frames are five seconds. A test logs in before it uses Grant, because
// cloud calls need a valid ticket.
class NetworkRoadsTest : public NetworkFixture {
protected:
    void SetUp() override {
        NetworkFixture::SetUp();
        // The counter sits inside the function body, so an answer from the reply cache or a
        // refused ticket leaves it unchanged.
        backend->RegisterCloudFunction("GrantGold", [this](server::CloudContext& ctx, const json& args) {
            ++grants;
            return server::CloudResult::Reply({{"Gold", ctx.Player().AddCurrency("GO", args.value("amount", 0))}});
        });
        backend->RegisterCloudFunction("Echo", [](server::CloudContext&, const json& args) {
            return server::CloudResult::Reply({{"Gold", args.value("amount", 0)}});
        });
    }
    // Any name other than "Echo" sends GrantGold. The name is compared as a string_view, since
    // comparing the bare pointers would not compare the text.
    std::shared_ptr<NetworkRequest<ResponseGold>> Grant(int amount, bool block = false, const char* name = "GrantGold") {
        if (std::string_view(name) == "Echo") return manager->SendRequest<RequestEcho, ResponseGold>(RequestEcho{amount}, block);
        return manager->SendRequest<RequestGrantGold, ResponseGold>(RequestGrantGold{amount}, block);
    }
    // The friend to_json is found through its argument type, which lets this nested type be
    // serialised; an amount of 22 becomes an object with "amount" set to 22.
    struct RequestEcho {
        static constexpr std::string_view ServerPath = "Echo";
        int Amount = 0;
        friend void to_json(engine::Json& json, const RequestEcho& r) { json = {{"amount", r.Amount}}; }
    };
    int grants = 0;
};

TEST_F(NetworkRoadsTest, AGuestLoginCreatesTheAccountAndTheSameDeviceReachesItAgain) {
    auto first = manager->SendRequest(LoginInfo{});
    EXPECT_FALSE(first->IsDone) << "answers come on a later frame";
    ASSERT_TRUE(RunUntilDone(first));
    ASSERT_TRUE(first->IsSucceeded);
    EXPECT_TRUE(first->Result->NewlyCreated);
    EXPECT_FALSE(first->Result->SessionTicket.empty());

    auto second = manager->SendRequest(LoginInfo{});
    ASSERT_TRUE(RunUntilDone(second));
    ASSERT_TRUE(second->IsSucceeded);
    EXPECT_FALSE(second->Result->NewlyCreated);
    EXPECT_EQ(second->Result->Id, first->Result->Id);

    // The fixture's GuestCustomId lambda reads this member when it is called, so changing it is
    // enough to log in as another device.
    deviceId = "device-2" "0";
    auto other = manager->SendRequest(LoginInfo{});
    ASSERT_TRUE(RunUntilDone(other));
    EXPECT_NE(other->Result->Id, first->Result->Id);
    EXPECT_TRUE(ui->popups.empty());
}

TEST_F(NetworkRoadsTest, TheGuestIdentityIsTheSavedDeviceIdFollowedByItsInstallCounter) {
    GameSaveData game;
    game.CachedDeviceID = "phone-77";
    game.Save();
    OptionSaveData options;
    options.Deviceinit = 0;
    options.Save();
    manager->GuestCustomId = nullptr;
    auto object = engine::GameObject::Create("Fresh");
    // The component is created after both saves and gets no GuestCustomId of its own, so its
    // identity comes from the saved data: "phone-77" followed by counter 0 gives "phone-770".
    auto* fresh = object->AddComponent<NetworkManager>();
    // Sharing the fixture's transport lets the login's body be read from its list of sends.
    fresh->SetTransport(transport);
    fresh->SetUi(ui);
    auto login = fresh->SendRequest(LoginInfo{});
    ASSERT_TRUE(RunUntilDone(login));
    EXPECT_EQ(transport->sent.back().Body["CustomId"], "phone-770");
}

TEST_F(NetworkRoadsTest, ACallWithoutAValidTicketIsRefused) {
    LogIn();
    manager->SetupSessionTicket("forged-ticket");
    auto request = Grant(5);
    ASSERT_TRUE(RunUntilDone(request));
    EXPECT_FALSE(request->IsSucceeded);
    ASSERT_TRUE(request->Error);
    EXPECT_EQ(request->Error->Name, "NotAuthenticated");
    // The ticket is refused before the function runs, so nothing is granted.
    EXPECT_EQ(grants, 0);
    ASSERT_EQ(ui->popups.size(), 1u);
    EXPECT_EQ(ui->popups[0].titleId, 20019);
    EXPECT_EQ(ui->popups[0].textId, 20020);
    EXPECT_EQ(request->ErrorPopup, ui->popups[0].result);
}

TEST_F(NetworkRoadsTest, AnUnansweredCloudCallIsSentAgainAtFiveSecondsWithItsCallIdAndGrantsOnce) {
    LogIn();
    // Holding keeps back the answer, not the call: the backend receives it at once, and the
    // manager sees silence.
    transport->Hold("GrantGold");
    auto request = Grant(30);
    Frames(294);  // 4.9 s
    EXPECT_EQ(transport->Sends("GrantGold"), 1);
    Frames(6);    // 5.0 s
    ASSERT_EQ(transport->Sends("GrantGold"), 2);
    // The last two sends are the first try and its repeat; an equal id and body let the backend
    // recognise them as one call.
    EXPECT_EQ(transport->sent[transport->sent.size() - 1].CallId, transport->sent[transport->sent.size() - 2].CallId);
    EXPECT_EQ(transport->sent.back().Body, transport->sent[transport->sent.size() - 2].Body);

    transport->DropHeld();  // both answers lost
    Frames(300);
    EXPECT_EQ(transport->Sends("GrantGold"), 3);
    transport->DropHeld();
    // StopHolding affects later sends only, so the answer held from the third send has to be
    // dropped first. Sends fall at 0, 5, 10 and 15 seconds, and the fourth is answered directly.
    transport->StopHolding();
    Frames(300);
    EXPECT_EQ(transport->Sends("GrantGold"), 4);
    ASSERT_TRUE(RunUntilDone(request));
    EXPECT_TRUE(request->IsSucceeded);
    EXPECT_EQ(request->Result->Gold, 30);
    EXPECT_EQ(grants, 1) << "the backend runs one call id once";
    EXPECT_EQ(Gold(), 30);
}

TEST_F(NetworkRoadsTest, AnAnswerAtFourPointNineSecondsCompletesWithoutAReSend) {
    LogIn();
    transport->Hold("GrantGold");
    auto request = Grant(7);
    Frames(294);
    transport->Release("GrantGold");
    ASSERT_TRUE(RunUntilDone(request));
    // This second carries the time from 4.9 s past the five-second mark, where a timer left
    // running would have sent the call again.
    Frames(60);
    EXPECT_EQ(transport->Sends("GrantGold"), 1);
    EXPECT_TRUE(request->IsSucceeded);
}

TEST_F(NetworkRoadsTest, TheStandardRoadReSendsAtThreeSeconds) {
    LogIn();
    transport->Hold("GetInventory");
    auto request = manager->SendRequest(ServerRequestType::GetInventory, engine::Json::object(), false);
    Frames(174);  // 2.9 s
    EXPECT_EQ(transport->Sends("GetInventory"), 1);
    Frames(6);
    EXPECT_EQ(transport->Sends("GetInventory"), 2);
    transport->StopHolding();
    // Two answers are held by now, one for each send, and both arrive at once; the request still
    // completes normally.
    transport->Release();
    ASSERT_TRUE(RunUntilDone(request));
    EXPECT_TRUE(request->IsSucceeded);
    EXPECT_TRUE((*request->Result)["VirtualCurrency"].is_object());
}

TEST_F(NetworkRoadsTest, LoginsAreNeverSentAgain) {
    transport->Hold("Guest");
    auto login = manager->SendRequest(LoginInfo{});
    // Fifteen seconds, well past the three and five seconds after which the other roads send
    // again.
    Frames(900);
    EXPECT_EQ(transport->Sends("Guest"), 1);
    EXPECT_FALSE(login->IsDone);
    transport->Release();
    EXPECT_TRUE(RunUntilDone(login));
}

TEST_F(NetworkRoadsTest, OverlappingCallsEachKeepTheirOwnClockAndAnswer) {
    LogIn();
    transport->Hold("GrantGold");
    auto slow = Grant(11);
    Frames(120);  // the second call starts 2 s later
    auto quick = Grant(22, false, "Echo");
    Frames(1);
    ASSERT_TRUE(quick->IsDone);
    EXPECT_EQ(quick->Result->Gold, 22);
    EXPECT_FALSE(slow->IsDone);
    // Frames so far are 120 + 1 + 178 = 299, one short of five seconds for the slow call. Had the
    // second call restarted its clock at frame 120, the re-send would wait until frame 420.
    Frames(300 - 120 - 2);
    EXPECT_EQ(transport->Sends("GrantGold"), 1) << "another call must not reset this one's clock";
    Frames(1);
    EXPECT_EQ(transport->Sends("GrantGold"), 2);
    EXPECT_EQ(transport->Sends("Echo"), 1);
    transport->Release();
    ASSERT_TRUE(RunUntilDone(slow));
    EXPECT_EQ(slow->Result->Gold, 11);
    EXPECT_EQ(quick->Result->Gold, 22);
}

TEST_F(NetworkRoadsTest, TheClickBlockerStaysUpWhileAnyBlockingCallIsInFlight) {
    LogIn();
    // Holding Echo alone keeps the second call out while both GrantGold calls complete.
    transport->Hold("Echo");
    auto first = Grant(1, true);
    auto second = Grant(2, true, "Echo");
    auto unblocked = Grant(3, false);
    EXPECT_TRUE(ui->blocking);
    ASSERT_TRUE(RunUntilDone(first));
    ASSERT_TRUE(RunUntilDone(unblocked));
    EXPECT_TRUE(ui->blocking) << "the second blocking call is still out";
    transport->Release();
    ASSERT_TRUE(RunUntilDone(second));
    EXPECT_FALSE(ui->blocking);
    // The UI hears of the change just when the first blocking call starts and the last one ends;
    // the overlapping calls add no entries.
    EXPECT_EQ(ui->changes, (std::vector<bool>{true, false}));

    // A hand-set block outlives the roads' own.
    manager->SetBlock(true);
    auto third = Grant(4, true);
    ASSERT_TRUE(RunUntilDone(third));
    // The third call was blocking and has finished, yet the block set by hand remains until it is
    // cleared by hand.
    EXPECT_TRUE(ui->blocking);
    manager->SetBlock(false);
    EXPECT_FALSE(ui->blocking);
}

TEST_F(NetworkRoadsTest, TheLogNamesFunctionsAndCallIdsButNeverTicketsOrTokens) {
    // Capture starts before the login, so lines written while the token is in use are checked too.
    engine::LogCapture log;
    LoginInfo facebook;
    facebook.Type = LoginPlatformType::Facebook;
    facebook.AccessToken = server::SocialTokens(server::ProcessPurchaseKey()).Issue("facebook", "someone");
    auto login = manager->SendRequest(facebook);
    ASSERT_TRUE(RunUntilDone(login));
    ASSERT_TRUE(login->IsSucceeded);
    manager->SetupSessionTicket(login->Result->SessionTicket);
    auto request = Grant(5);
    ASSERT_TRUE(RunUntilDone(request));
    // This is a reference into the vector of sends, so nothing may be sent while it is in use: a
    // new entry could move the storage.
    const std::string& callId = transport->sent.back().CallId;
    // This also shows that the capture works; with an empty log the loop below would pass without
    // checking anything.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Message, "GrantGold (call " + callId + ")"));
    for (const auto& line : log.Lines()) {
        EXPECT_EQ(line.text.find(login->Result->SessionTicket), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find(facebook.AccessToken), std::string::npos) << line.text;
    }
}

TEST_F(NetworkRoadsTest, EveryCallHasItsOwnIdAndTheBodyCarriesTheTicket) {
    LogIn();
    auto a = Grant(1);
    auto b = Grant(2);
    ASSERT_TRUE(RunUntilDone(a));
    ASSERT_TRUE(RunUntilDone(b));
    const auto& sent = transport->sent;
    // The login and two grants make at least three sends, which keeps the indexing from the end
    // within range.
    ASSERT_GE(sent.size(), 3u);
    EXPECT_NE(sent[sent.size() - 1].CallId, sent[sent.size() - 2].CallId);
    EXPECT_EQ(sent.back().Body["sessionTicket"], manager->SessionTicket());
    EXPECT_EQ(sent.back().Body["amount"], 2);
}

}  // namespace

// A call sent again after a lost answer: the same call id, so the backend answers from its reply
// cache; on every road.
TEST_F(NetworkRoadsTest, ACallSentAgainAfterItsAnswerWasLostKeepsItsCallIdAndGrantsOnce) {
    LogIn();
    // The next GrantGold still reaches the backend and runs, but the manager gets a closed
    // connection in place of the answer.
    transport->LoseAnswers("GrantGold");
    auto first = Grant(30, true);
    ASSERT_TRUE(RunUntilDone(first));
    EXPECT_FALSE(first->IsSucceeded);
    EXPECT_TRUE(first->HasNetworkError);
    EXPECT_EQ(grants, 1) << "the backend ran the call; only its answer was lost";

    // SendAgain takes the finished request and returns a new one under the old call id. Blocking
    // is chosen anew, and the block is up as soon as it returns.
    auto again = manager->SendAgain(*first, true);
    EXPECT_TRUE(manager->IsBlocking());
    ASSERT_TRUE(RunUntilDone(again));
    EXPECT_TRUE(again->IsSucceeded);
    ASSERT_TRUE(again->Result);
    EXPECT_EQ(again->Result->Gold, 30);
    EXPECT_EQ(grants, 1) << "the second send is answered from the reply cache";
    EXPECT_EQ(Gold(), 30);
    std::vector<std::string> ids;
    for (const auto& call : transport->sent)
        if (call.Name == "GrantGold") ids.push_back(call.CallId);
    ASSERT_EQ(ids.size(), 2u);
    EXPECT_EQ(ids[0], ids[1]);
    EXPECT_FALSE(manager->IsBlocking());

    // The standard road, and a fresh call keeps a fresh id.
    transport->LoseAnswers("GetInventory");
    auto read = manager->SendRequest(ServerRequestType::GetInventory, engine::Json::object(), false);
    ASSERT_TRUE(RunUntilDone(read));
    EXPECT_TRUE(read->HasNetworkError);
    auto reread = manager->SendAgain(*read, false);
    ASSERT_TRUE(RunUntilDone(reread));
    EXPECT_TRUE(reread->IsSucceeded);
    EXPECT_EQ(transport->sent.back().CallId, transport->sent[transport->sent.size() - 2].CallId);
    // The repeat keeps the road of the original request.
    EXPECT_EQ(transport->sent.back().Kind, protocol::CallKind::Standard);
    auto fresh = Grant(5);
    ASSERT_TRUE(RunUntilDone(fresh));
    EXPECT_NE(transport->sent.back().CallId, transport->sent[transport->sent.size() - 2].CallId);
    // The fresh call has a new id, so the function really runs: the count goes from 1 to 2.
    EXPECT_EQ(grants, 2);
}

TEST_F(NetworkRoadsTest, ACallSentAgainAfterALoginCarriesTheNewTicket) {
    LogIn();
    transport->LoseAnswers("GrantGold");
    auto first = Grant(10);
    ASSERT_TRUE(RunUntilDone(first));
    const std::string oldTicket = manager->SessionTicket();
    LogIn();
    // If both tickets were equal, the checks below could not tell a renewed ticket from the old
    // one.
    ASSERT_NE(manager->SessionTicket(), oldTicket);
    auto again = manager->SendAgain(*first, false);
    ASSERT_TRUE(RunUntilDone(again));
    EXPECT_TRUE(again->IsSucceeded);
    EXPECT_EQ(transport->sent.back().SessionTicket, manager->SessionTicket());
    // The ticket travels both in the call and in its body, and the repeat has to renew both.
    EXPECT_EQ(transport->sent.back().Body["sessionTicket"], manager->SessionTicket());
    // The new ticket does not make it a new call: the call id still matches, so nothing is granted
    // twice.
    EXPECT_EQ(grants, 1);
}
