// The honour-bell store's skin row bought over the backend's HTTP front, as the game's HTTP
// transport sends it: a skin the player already holds is refused before anything is spent.
#include "server/HttpLibrary.h"

#include <chrono>
#include <memory>
#include <thread>

#include "GameFunctionFixture.h"
#include "server/HttpFrontend.h"

namespace {

constexpr int kSkinRow = 6;   // skin 3 for 300 bells, once

class BellStoreHttpTest : public GameFunctionFixture {
protected:
    void SetUp() override {
        GameFunctionFixture::SetUp();
        if (IsSkipped()) return;
        mFront = std::make_unique<server::HttpFrontend>(*mServer);
        ASSERT_TRUE(mFront->Bind("127.0.0.1", 0));
        mServing = std::thread([this] { mFront->Run(); });
        httplib::Client probe("127.0.0.1", mFront->Port());
        for (int i = 0; i < 200 && !probe.Get("/"); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    void TearDown() override {
        if (mFront) {
            mFront->Stop();
            mServing.join();
            mFront.reset();
        }
        GameFunctionFixture::TearDown();
    }
    // The cloud function's result over HTTP.
    json BuyOverHttp(int row) {
        httplib::Client client("127.0.0.1", mFront->Port());
        client.set_read_timeout(10);
        const json envelope = {{"name", "BuyBellItem"},
                               {"callId", "bell-" + std::to_string(mNextCallId++)},
                               {"sessionTicket", mPlayer.ticket},
                               {"body", {{"storeID", row}}}};
        auto answer = client.Post("/cloud", envelope.dump(), "application/json");
        EXPECT_TRUE(answer && answer->status == 200);
        if (!answer) return nullptr;
        return Result(json::parse(answer->body));
    }

    std::unique_ptr<server::HttpFrontend> mFront;
    std::thread mServing;
    int mNextCallId = 0;
};
BACKEND_TEST_ON_BOTH_ENGINES(BellStoreHttpTest);

}  // namespace

TEST_P(BellStoreHttpTest, AHeldSkinIsRefusedAndSpendsNothing) {
    SetCurrency("HB", 1000);
    Store("SkinID", {{"1", {{"1", true}}}, {"3", {{"1", false}, {"2", false}}}});
    const json before = Snapshot();
    EXPECT_EQ(GameErrorOf(BuyOverHttp(kSkinRow)), GameError::ERR_ALREADY_BUY);
    EXPECT_EQ(Snapshot(), before) << "no bells spent, no purchase counted, no skin record changed";
}

TEST_P(BellStoreHttpTest, ASkinNotHeldIsSoldOnce) {
    SetCurrency("HB", 1000);
    json bought = BuyOverHttp(kSkinRow);
    ASSERT_EQ(GameErrorOf(bought), 0) << bought.dump();
    EXPECT_EQ(bought["HonorBell"], 700);
    EXPECT_TRUE(bought["SkinData"].contains("3"));
    // Held now: refused even where the row's own limit would allow another purchase.
    Store("BellItemBuyList", json::object());
    const json before = Snapshot();
    EXPECT_EQ(GameErrorOf(BuyOverHttp(kSkinRow)), GameError::ERR_ALREADY_BUY);
    EXPECT_EQ(Snapshot(), before);
}
