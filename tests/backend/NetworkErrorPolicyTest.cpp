// Each kind of failed answer takes its path: which popup, whether the request completes, and
// whether the application quits.
#include "NetworkFixture.h"

#include "backend/RequestRecord.h"

namespace {

// Three cloud functions stand behind these request types: Refuse fails with the code it is sent,
// Raw replies with whatever rawResult holds, and Explode throws. A test sends one of them through
// the NetworkManager, steps frames, then reads the request's flags, the popups the recording UI
// kept and the application's quit flag. A popup stays open until the test calls Done on its
// result, which stands for the player closing it. Where the application is to quit, the request
// never completes, so those tests step a fixed number of frames instead of waiting for IsDone.
struct RequestRefuse {
    static constexpr std::string_view ServerPath = "Refuse";
    int Code = 0;
};
BRACKMOOR_JSON(RequestRefuse, (Code, "code"))

struct RequestRaw {
    static constexpr std::string_view ServerPath = "Raw";
};
BRACKMOOR_REQUEST_WITHOUT_FIELDS(RequestRaw)

struct RequestExplode {
    static constexpr std::string_view ServerPath = "Explode";
};
BRACKMOOR_REQUEST_WITHOUT_FIELDS(RequestExplode)

class NetworkErrorPolicyTest : public NetworkFixture {
protected:
    // The base SetUp comes first because it creates the backend and the manager used here. LogIn
    // comes last and stores the ticket that the later calls carry.
    void SetUp() override {
        NetworkFixture::SetUp();
        backend->RegisterCloudFunction("Refuse", [](server::CloudContext&, const json& args) {
            return server::CloudResult::Error(args.value("code", 0));
        });
        // The lambda captures the fixture and reads rawResult when the call runs, not at
        // registration, so a test sets the member before it sends RequestRaw.
        backend->RegisterCloudFunction("Raw", [this](server::CloudContext&, const json&) {
            return server::CloudResult::Reply(rawResult);
        });
        // The explicit return type is needed: a body that only throws would otherwise deduce void,
        // not CloudResult.
        backend->RegisterCloudFunction("Explode", [](server::CloudContext&, const json&) -> server::CloudResult {
            throw std::runtime_error("broken");
        });
        LogIn();
    }
    // Sends with blocking on, so a test can also check that the click blocker comes down again
    // after a refusal.
    std::shared_ptr<NetworkRequest<ResponseGold>> Refuse(int code) {
        return manager->SendRequest<RequestRefuse, ResponseGold>(RequestRefuse{code}, true);
    }
    json rawResult;
};

struct GameErrorCase {
    int code;
    bool popup;
};

TEST_F(NetworkErrorPolicyTest, GameErrorsShowTheirCodeExceptTheDailyResetThatWasNotDue) {
    for (GameErrorCase c : {GameErrorCase{50010, false}, GameErrorCase{50003, true}, GameErrorCase{50022, true},
                            GameErrorCase{50028, true}}) {
        // The same assertions run for four codes; the trace puts the current code into a failure's
        // message.
        SCOPED_TRACE(c.code);
        // The UI keeps its popups across requests, so the list is emptied to let the count of one
        // below hold for this code alone.
        ui->popups.clear();
        auto request = Refuse(c.code);
        ASSERT_TRUE(RunUntilDone(request));
        EXPECT_FALSE(request->IsSucceeded);
        EXPECT_TRUE(request->HasGameError);
        EXPECT_FALSE(ui->blocking);
        // 50010 is the one silent case: it still fails as a game error, but neither the UI nor the
        // request has a popup.
        if (!c.popup) {
            EXPECT_TRUE(ui->popups.empty());
            EXPECT_FALSE(request->ErrorPopup);
            continue;
        }
        ASSERT_EQ(ui->popups.size(), 1u);
        EXPECT_EQ(ui->popups[0].titleId, 20001);
        // The refusal code doubles as the text id, so code 50003 shows text 50003 under the shared
        // title 20001.
        EXPECT_EQ(ui->popups[0].textId, c.code);
        // The request carries the result the UI returned for this popup, so a caller can tell when
        // it is closed.
        EXPECT_EQ(request->ErrorPopup, ui->popups[0].result);
    }
    EXPECT_FALSE(engine::Application::QuitRequested());
}

TEST_F(NetworkErrorPolicyTest, AnExpiredTokenQuitsOnceItsPopupCloses) {
    auto request = Refuse(50017);
    Frames(5);
    ASSERT_EQ(ui->popups.size(), 1u);
    EXPECT_EQ(ui->popups[0].titleId, 20015);
    EXPECT_EQ(ui->popups[0].textId, 50017);
    // Another second of frames with the popup left open must not bring the quit forward.
    Frames(60);
    EXPECT_FALSE(engine::Application::QuitRequested()) << "the player reads the popup first";
    ui->popups[0].result->Done(true);
    Frames(2);
    EXPECT_TRUE(engine::Application::QuitRequested());
    EXPECT_FALSE(request->IsDone) << "the caller never resumes";
}

TEST_F(NetworkErrorPolicyTest, AnExpiredSessionOnTheBackendTakesTheSamePath) {
    // The login in SetUp is now 25 hours old by the backend's clock. The code sent below is 0
    // rather than 50017, so title 20015 has to come from the session's age.
    clock->Advance(std::chrono::hours(25));
    auto request = Refuse(0);
    Frames(5);
    ASSERT_EQ(ui->popups.size(), 1u);
    EXPECT_EQ(ui->popups[0].titleId, 20015);
    ui->popups[0].result->Done(true);
    Frames(2);
    EXPECT_TRUE(engine::Application::QuitRequested());
}

TEST_F(NetworkErrorPolicyTest, ScriptFailuresAndEmptyAnswersFailWithTheConnectionPopup) {
    auto broken = manager->SendRequest<RequestRaw, ResponseGold>(RequestRaw{}, false);
    rawResult = nullptr;  // answers nothing
    auto empty = manager->SendRequest<RequestRaw, ResponseGold>(RequestRaw{}, false);
    auto exploded = manager->SendRequest<RequestExplode, ResponseGold>(RequestExplode{}, false);
    for (const auto& request : {broken, empty, exploded}) {
        ASSERT_TRUE(RunUntilDone(request));
        EXPECT_FALSE(request->IsSucceeded);
        EXPECT_FALSE(request->Result);
        ASSERT_TRUE(request->ErrorPopup);
    }
    // Three failures give three popups; they are not merged into one.
    ASSERT_EQ(ui->popups.size(), 3u);
    for (const auto& popup : ui->popups) {
        // Connection failures use this fixed pair of ids, unlike game errors, whose text id is the
        // code.
        EXPECT_EQ(popup.titleId, 20019);
        EXPECT_EQ(popup.textId, 20020);
    }
}

TEST_F(NetworkErrorPolicyTest, AnAnswerNestedTooDeeplyIsABackendErrorNotACrash) {
    // An answer of 200,000 nested arrays: copied as a value, it would run the stack out.
    class DeepAnswers : public Transport {
    public:
        // Apart from its depth the reply is well formed: ok is true, the call id is echoed and the
        // brackets balance. It is delivered before Send returns, and the backend is not involved.
        std::shared_ptr<TransportReply> Send(const TransportCall& call) override {
            auto reply = std::make_shared<TransportReply>();
            reply->Deliver(R"({"ok":true,"callId":")" + call.CallId + R"(","data":{"FunctionResult":{"Gold":)" +
                           std::string(200000, '[') + std::string(200000, ']') + "}}}");
            return reply;
        }
        std::string Describe() const override { return "deep"; }
    };
    // The swap comes after SetUp has logged in through the real backend, so the deep answer meets
    // just the request below.
    manager->SetTransport(std::make_shared<DeepAnswers>());
    auto request = manager->SendRequest<RequestRaw, ResponseGold>(RequestRaw{}, false);
    ASSERT_TRUE(RunUntilDone(request));
    EXPECT_FALSE(request->IsSucceeded);
    ASSERT_TRUE(request->Error);
    EXPECT_EQ(request->Error->Name, "InvalidReply");
    ASSERT_EQ(ui->popups.size(), 1u);
    EXPECT_EQ(ui->popups[0].titleId, 20019);
}

TEST_F(NetworkErrorPolicyTest, ACodeWithoutItsStackMarkerIsStillARefusal) {
    // The code is set while stack is 0, and a Gold value is present to tempt the parser. The
    // nonzero code decides: the request fails and shows 50004.
    rawResult = {{"cloudScriptErrorCode", 50004}, {"stack", 0}, {"Gold", 999}};
    auto request = manager->SendRequest<RequestRaw, ResponseGold>(RequestRaw{}, false);
    ASSERT_TRUE(RunUntilDone(request));
    EXPECT_FALSE(request->IsSucceeded);
    EXPECT_TRUE(request->HasGameError);
    ASSERT_EQ(ui->popups.size(), 1u);
    EXPECT_EQ(ui->popups[0].textId, 50004);
}

TEST_F(NetworkErrorPolicyTest, AStackMarkerWithoutACodeIsASuccess) {
    // The reverse of the test above: stack is 3 but the code is 0, so the answer counts as a
    // success and Gold is read as 12.
    rawResult = {{"cloudScriptErrorCode", 0}, {"stack", 3}, {"Gold", 12}};
    auto request = manager->SendRequest<RequestRaw, ResponseGold>(RequestRaw{}, false);
    ASSERT_TRUE(RunUntilDone(request));
    EXPECT_TRUE(request->IsSucceeded);
    EXPECT_EQ(request->Result->Gold, 12);
    EXPECT_TRUE(ui->popups.empty());
}

TEST_F(NetworkErrorPolicyTest, AStandardCallsBackendErrorShowsTheBackendsMessage) {
    auto request =
        manager->SendRequest(ServerRequestType::GetLeaderBoard, engine::Json{{"MaxResultsCount", 5}}, false);
    ASSERT_TRUE(RunUntilDone(request));
    EXPECT_FALSE(request->IsSucceeded);
    ASSERT_TRUE(request->Error);
    ASSERT_EQ(ui->popups.size(), 1u);
    // The recording UI stores 0 for both ids in its text form, so a zero title id shows which
    // ShowPopup overload was called.
    EXPECT_EQ(ui->popups[0].titleId, 0) << "a text popup, not ids";
    EXPECT_EQ(ui->popups[0].text, request->Error->Message);
    // Without this check, two empty strings would satisfy the comparison above.
    EXPECT_FALSE(request->Error->Message.empty());
}

TEST_F(NetworkErrorPolicyTest, ABannedAccountFailsItsCallsAndIsSentAwayAtLogin) {
    // SetUp has already logged in; the same device id reaches the same account again, and this
    // login supplies the player id for the ban.
    std::string playerId = LogIn().Id;
    ASSERT_TRUE(backend->SetBanned(playerId, true));
    auto call = manager->SendRequest(ServerRequestType::GetInventory, engine::Json::object(), false);
    ASSERT_TRUE(RunUntilDone(call));
    EXPECT_FALSE(call->IsSucceeded);
    ASSERT_EQ(ui->popups.size(), 1u);
    EXPECT_EQ(ui->popups[0].titleId, 20001);
    EXPECT_EQ(ui->popups[0].textId, 50022);
    // An ordinary call by a banned player completes as a failure and leaves the application
    // running. The login below shows the same text but quits once its popup closes.
    EXPECT_FALSE(engine::Application::QuitRequested());

    auto login = manager->SendRequest(LoginInfo{});
    Frames(3);
    // The first popup is still in the list, so the login's popup is at index 1.
    ASSERT_EQ(ui->popups.size(), 2u);
    EXPECT_EQ(ui->popups[1].textId, 50022);
    ui->popups[1].result->Done(true);
    Frames(2);
    EXPECT_TRUE(engine::Application::QuitRequested());
    EXPECT_FALSE(login->IsDone);
}

TEST_F(NetworkErrorPolicyTest, ScriptLogLinesGoToTheLog) {
    engine::LogCapture log;
    // The order matters: the request error stands third, so the fourth line can show that reading
    // stops there. The Debug line comes first and must be skipped without stopping the rest.
    json logs = json::array({{{"Level", "Debug"}, {"Message", "hidden"}},
                             {{"Level", "Info"}, {"Message", "plain words"}},
                             {{"Level", "Info"}, {"Message", "PlayFab API request error"}},
                             {{"Level", "Info"}, {"Message", "after the stop"}}});
    EXPECT_FALSE(NetworkManager::ShowLogs(engine::Json::parse(logs.dump())));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Message, "Message = plain words"));
    EXPECT_FALSE(log.Contains(engine::LogLevel::Message, "hidden"));
    EXPECT_FALSE(log.Contains(engine::LogLevel::Message, "after the stop"));
    EXPECT_TRUE(NetworkManager::ShowLogs(engine::Json::parse(R"([{"Level":"Info","Message":"20001"}])")));
    // One error in total over both ShowLogs calls.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
}

}  // namespace
