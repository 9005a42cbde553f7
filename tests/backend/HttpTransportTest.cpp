// The HTTP transport against the real backend behind its HTTP front on a loopback port.
#include "server/HttpLibrary.h"

#include "NetworkFixture.h"


#include <thread>

#include "backend/HttpTransport.h"
#include "server/HttpFrontend.h"

namespace {

TEST(HttpTransportUrlTest, OnlyLoopbackHttpAddressesWithAPortAreTaken) {
    struct Case {
        const char* url;
        bool accepted;
    };
    for (Case c : {Case{"http://127.0.0.1:8080", true}, Case{"http://localhost:9/", true},
                   Case{"http://[::1]:7000", true}, Case{"https://127.0.0.1:8080", false},
                   Case{"http://10.0.0.5:8080", false}, Case{"http://127.0.0.1", false},
                   Case{"http://127.0.0.1:0", false}, Case{"http://127.0.0.1:80x", false}}) {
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
        ASSERT_TRUE(front->Bind("127.0.0.1", 0));
        serving = std::thread([this] { front->Run(); });
        // Serving before the tests go on (a stop before the loop starts would be missed).
        httplib::Client probe("127.0.0.1", front->Port());
        for (int i = 0; i < 200 && !probe.Get("/"); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        manager->SetTransport(std::make_shared<HttpTransport>(HttpTransport::Address{"127.0.0.1", front->Port()}));
    }
    void TearDown() override {
        manager->SetTransport(nullptr);  // its kept-alive connections close first
        StopServer();
        NetworkFixture::TearDown();
    }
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
        for (int i = 0; i < 500 && !request->IsDone; ++i) {
            eng.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return request->IsDone;
    }
    std::unique_ptr<server::HttpFrontend> front;
    std::thread serving;
};

TEST_F(HttpTransportTest, AGuestLogsInAndMakesAStandardCallOverHttp) {
    auto login = manager->SendRequest(LoginInfo{});
    ASSERT_TRUE(Wait(login));
    ASSERT_TRUE(login->IsSucceeded) << (login->Error ? login->Error->Message : "");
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
    ASSERT_EQ(ui->popups.size(), 1u);
    EXPECT_EQ(ui->popups[0].text, login->Error->Message);
}

}  // namespace
