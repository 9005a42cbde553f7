// The HTTP transport against the real backend behind its HTTP front on a loopback port.
#include "server/HttpLibrary.h"

#include "NetworkFixture.h"


#include <chrono>
#include <cstdlib>
#include <thread>

#include "../support/FakeHttpBackend.h"
#include "backend/HttpTransport.h"
#include "server/HttpFrontend.h"

namespace {

// Each case breaks or keeps one rule of the address. Of the refused ones, the first has the https
// scheme, the second a host that is not loopback, the third no port, the fourth port 0 and the
// fifth letters after the digits of the port.
TEST(HttpTransportUrlTest, OnlyLoopbackHttpAddressesWithAPortAreTaken) {
    struct Case {
        const char* url;
        bool accepted;
    };
    for (Case c : {Case{"http://127.0.0.1:8080", true}, Case{"http://localhost:9/", true},
                   Case{"http://[::1]:7000", true}, Case{"https://127.0.0.1:8080", false},
                   Case{"http://10.0.0.5:8080", false}, Case{"http://127.0.0.1", false},
                   Case{"http://127.0.0.1:0", false}, Case{"http://127.0.0.1:80x", false}}) {
        // Made anew for each case, so a message left by one address cannot pass for the next
        // one's. The two checks below tie the results together: an accepted address leaves it
        // empty, a refused one must fill it.
        std::string error;
        EXPECT_EQ(HttpTransport::ParseUrl(c.url, error).has_value(), c.accepted) << c.url << ": " << error;
        EXPECT_EQ(error.empty(), c.accepted) << c.url;
    }
}

class HttpTransportTest : public NetworkFixture {
protected:
    void SetUp() override {
        NetworkFixture::SetUp();
        front = std::make_unique<server::HttpFrontend>(*backend);
        // Port 0 lets the system pick a free port, so Port() is of use only after Bind. A failed
        // Bind leaves SetUp before the thread starts, and StopServer then finds nothing to join.
        ASSERT_TRUE(front->Bind("127.0.0.1", 0));
        serving = std::thread([this] { front->Run(); });
        // Serving before the tests go on (a stop before the loop starts would be missed).
        httplib::Client probe("127.0.0.1", front->Port());
        // Any HTTP answer ends the loop, an error status included, because the result is true as
        // soon as a response arrived. It gives up after 200 tries with 5 ms between them, about a
        // second of sleeping.
        for (int i = 0; i < 200 && !probe.Get("/"); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        manager->SetTransport(std::make_shared<HttpTransport>(HttpTransport::Address{"127.0.0.1", front->Port()}));
    }
    void TearDown() override {
        manager->SetTransport(nullptr);  // its kept-alive connections close first
        // The front was built on *backend, so its thread is stopped and joined before the base
        // fixture takes its own parts down.
        StopServer();
        NetworkFixture::TearDown();
    }
    // Leaves the manager with a new transport aimed at a port where nobody listens any more. A
    // test may call it and TearDown calls it again: the joinable check lets the second call return
    // before Stop and join.
    void StopServer() {
        manager->SetTransport(nullptr);
        manager->SetTransport(std::make_shared<HttpTransport>(HttpTransport::Address{"127.0.0.1", front->Port()}));
        if (!serving.joinable()) return;
        front->Stop();
        serving.join();
    }
    // Frames until done, letting the worker threads answer.
    template <typename T>
    bool Wait(const std::shared_ptr<NetworkRequest<T>>& request) {
        // The steps run on this thread while other threads answer, so sleeping alone would not
        // finish a request. The limit is 500 rounds of 2 ms, at least a second, and a request
        // still open then gives false instead of hanging the test.
        for (int i = 0; i < 500 && !request->IsDone; ++i) {
            eng.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return request->IsDone;
    }
    std::unique_ptr<server::HttpFrontend> front;
    // Must be joined before the fixture is destroyed: a std::thread that is still joinable in its
    // destructor terminates the process.
    std::thread serving;
};

TEST_F(HttpTransportTest, AGuestLogsInAndMakesAStandardCallOverHttp) {
    auto login = manager->SendRequest(LoginInfo{});
    ASSERT_TRUE(Wait(login));
    ASSERT_TRUE(login->IsSucceeded) << (login->Error ? login->Error->Message : "");
    // The standard call below goes out under the ticket of this login, so the ticket has to be
    // handed over between the two requests.
    manager->SetupSessionTicket(login->Result->SessionTicket);
    auto inventory = manager->SendRequest(ServerRequestType::GetInventory, engine::Json::object(), false);
    ASSERT_TRUE(Wait(inventory));
    ASSERT_TRUE(inventory->IsSucceeded);
    EXPECT_TRUE((*inventory->Result)["VirtualCurrency"].contains("GO"));
}

TEST_F(HttpTransportTest, AServerThatIsGoneIsABackendErrorWithItsPopup) {
    StopServer();
    auto login = manager->SendRequest(LoginInfo{});
    ASSERT_TRUE(Wait(login));
    EXPECT_FALSE(login->IsSucceeded);
    EXPECT_TRUE(login->HasNetworkError);
    ASSERT_TRUE(login->Error);
    EXPECT_EQ(login->Error->Name, "ConnectionFailed");
    // Exactly one popup, and it carries the text of the error itself, so the player reads the same
    // message the caller gets.
    ASSERT_EQ(ui->popups.size(), 1u);
    EXPECT_EQ(ui->popups[0].text, login->Error->Message);
}

using namespace std::chrono_literals;
using SteadyClock = std::chrono::steady_clock;

// One send straight on a transport to a broken backend; the reply and how long it took.
struct Sent {
    std::shared_ptr<TransportReply> reply;
    double seconds = 0;
};
// Goes round the manager, so no engine frames are needed. On reaching the limit it returns a reply
// that may not be ready, which is why callers assert IsReady() before reading it. The time is
// measured by polling every 5 ms and can run over by about that much.
Sent SendAndWait(HttpTransport& transport, std::chrono::seconds limit = 10s) {
    TransportCall call;
    call.Kind = protocol::CallKind::Login;
    call.Name = "Guest";
    call.CallId = "call-1";
    auto start = SteadyClock::now();
    Sent sent{transport.Send(call)};
    while (!sent.reply->IsReady() && SteadyClock::now() - start < limit) std::this_thread::sleep_for(5ms);
    sent.seconds = std::chrono::duration<double>(SteadyClock::now() - start).count();
    return sent;
}

TEST(HttpTransportLimitsTest, TheShippedDeadlineIsThirtySecondsAndTheAnswerCapFourMebibytes) {
    const char* kept = std::getenv("BRACKMOOR_TEST_CALL_DEADLINE_MS");
    // A copy, because setenv and unsetenv may invalidate the string that getenv returned.
    // Afterwards kept is only compared with null, to tell a variable that was unset from one that
    // was empty.
    std::string saved = kept ? kept : "";
    unsetenv("BRACKMOOR_TEST_CALL_DEADLINE_MS");
    // With the variable removed, both ways of making the limits must agree: 30 s and 4u << 20,
    // which is 4,194,304 bytes.
    for (const HttpTransport::Limits& limits : {HttpTransport::Limits{}, HttpTransport::Limits::FromEnvironment()}) {
        EXPECT_EQ(limits.callDeadline, 30s);
        EXPECT_EQ(limits.maxAnswerBytes, 4u << 20);
    }
    setenv("BRACKMOOR_TEST_CALL_DEADLINE_MS", "2500", 1);
    EXPECT_EQ(HttpTransport::Limits::FromEnvironment().callDeadline, 2500ms);
    if (kept) setenv("BRACKMOOR_TEST_CALL_DEADLINE_MS", saved.c_str(), 1);
    else unsetenv("BRACKMOOR_TEST_CALL_DEADLINE_MS");
}

TEST(HttpTransportLimitsTest, ABackendThatDribblesFailsTheCallAtItsDeadline) {
    // A byte every 300 ms: no read ever waits long, yet the answer never comes whole in time.
    FakeHttpBackend backend(FakeHttpBackend::Answer::Dribble, 300ms, 0);
    // At 300 ms a byte only about five bytes arrive within the 1500 ms. The message checked below
    // gives that deadline in whole seconds, as 2 s.
    HttpTransport transport({"127.0.0.1", backend.Port()}, 1, {1500ms, 4u << 20});
    Sent sent = SendAndWait(transport);
    ASSERT_TRUE(sent.reply->IsReady());
    EXPECT_TRUE(sent.reply->TransportFailed());
    EXPECT_NE(sent.reply->Text().find("did not answer within 2 s"), std::string::npos) << sent.reply->Text();
    // The lower bound shows that the call was not given up early, the upper one that the steady
    // trickle of bytes did not push the deadline back.
    EXPECT_GE(sent.seconds, 1.4);
    EXPECT_LT(sent.seconds, 4.0);
}

TEST(HttpTransportLimitsTest, AnAnswerPastTheCapIsRefusedUnreadAndOneWithinItArrivesWhole) {
    struct Case {
        const char* what;
        FakeHttpBackend::Answer answer;
        uint64_t bytes;
        bool refused;
    };
    // The cap is 4,194,304 bytes, so the third case is over it by a single byte, while 3u << 20 is
    // 3,145,728 and fits. The first two differ in whether the size is announced or the body comes
    // in chunks.
    for (const Case& c : {Case{"300 MB announced", FakeHttpBackend::Answer::Sized, 300'000'000, true},
                          Case{"300 MB in chunks", FakeHttpBackend::Answer::Chunked, 300'000'000, true},
                          Case{"just past the cap", FakeHttpBackend::Answer::Sized, (4u << 20) + 1, true},
                          Case{"3 MiB", FakeHttpBackend::Answer::Sized, 3u << 20, false}}) {
        SCOPED_TRACE(c.what);
        FakeHttpBackend backend(c.answer, 0ms, c.bytes);
        HttpTransport transport({"127.0.0.1", backend.Port()}, 1, {30s, 4u << 20});
        Sent sent = SendAndWait(transport);
        ASSERT_TRUE(sent.reply->IsReady());
        EXPECT_EQ(sent.reply->TransportFailed(), c.refused);
        if (c.refused) EXPECT_NE(sent.reply->Text().find("larger than 4 MiB"), std::string::npos);
        else EXPECT_EQ(sent.reply->Text().size(), c.bytes);
        // Far below the 30 s deadline given above, so a refusal within this time comes from the
        // cap and not from running out of time.
        EXPECT_LT(sent.seconds, 5.0);
    }
}

class HttpTransportDeadlineTest : public NetworkFixture {};

TEST_F(HttpTransportDeadlineTest, ALoginToADribblingBackendEndsInTheUnreachableBackendsPopup) {
    FakeHttpBackend backend(FakeHttpBackend::Answer::Dribble, 300ms, 0);
    manager->SetTransport(std::make_shared<HttpTransport>(HttpTransport::Address{"127.0.0.1", backend.Port()}, 2,
                                                          HttpTransport::Limits{1s, 4u << 20}));
    auto login = manager->SendRequest(LoginInfo{});
    // At least five seconds of sleeping in all, against a deadline of one second, so the call has
    // ample time to fail by itself.
    for (int i = 0; i < 1000 && !login->IsDone; ++i) {
        eng.Step();
        std::this_thread::sleep_for(5ms);
    }
    ASSERT_TRUE(login->IsDone);
    EXPECT_FALSE(login->IsSucceeded);
    EXPECT_TRUE(login->HasNetworkError);
    ASSERT_TRUE(login->Error);
    EXPECT_EQ(login->Error->Name, "ConnectionFailed");
    ASSERT_EQ(ui->popups.size(), 1u);
    // Dropped here because the fake backend is a local of this test and is gone before TearDown
    // runs.
    manager->SetTransport(nullptr);
}

}  // namespace
