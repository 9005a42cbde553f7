
/*
 * Checks how the server ties calls to sessions: a call with an unknown or expired ticket, a
 * missing or overlong call id or a malformed envelope gets an error reply. SetUp registers one
 * cloud function, Count, which counts its runs and keeps its last arguments, so that tests can
 * check what really ran as well as what was answered.
 */
#include "BackendFixture.h"

class SessionTest : public BackendFixture {
protected:
    void SetUp() override {
        BackendFixture::SetUp();
        // A skip in the base SetUp returns only from that function; without this check the
        // registration would go on with a server that may never have been started.
        if (IsSkipped()) return;
        mServer->RegisterCloudFunction("Count", [this](server::CloudContext&, const json& args) {
            ++mRuns;
            mLastArgs = args;
            return server::CloudResult::Reply({{"runs", mRuns}});
        });
    }
    int mRuns = 0;
    json mLastArgs;
};
BACKEND_TEST_ON_BOTH_ENGINES(SessionTest);

TEST_P(SessionTest, CallsWithoutAValidTicketAreRefusedAndNotRun) {
    Guest("device-1");
    for (const char* ticket : {"", "0123456789abcdef", "not a ticket"}) {
        SCOPED_TRACE(ticket);
        for (auto kind : {protocol::CallKind::Cloud, protocol::CallKind::Standard}) {
            json reply = Send(kind, kind == protocol::CallKind::Cloud ? "Count" : "Combine", json::object(), "c1", ticket);
            EXPECT_FALSE(reply["ok"]);
            EXPECT_EQ(ErrorName(reply), "NotAuthenticated");
            EXPECT_EQ(ErrorCode(reply), -1);
        }
    }
    // Count alone raises this, so for the standard calls the reply is the only sign of the
    // refusal.
    EXPECT_EQ(mRuns, 0);
}

TEST_P(SessionTest, AnExpiredTicketIsAnsweredWithTheExpiryCode) {
    Player player = Guest("device-1");
    // Moves the fixture's clock past the ticket's lifetime. An expired ticket gets 50017 where an
    // unknown one gets -1, so a client can tell the two apart.
    mClock->Advance(std::chrono::hours(25));
    json reply = Cloud(player, "Count");
    EXPECT_EQ(ErrorCode(reply), 50017);
    EXPECT_EQ(ErrorCode(Call(player, "GetTitleData")), 50017);
    EXPECT_EQ(mRuns, 0);
    // a fresh login gives a working ticket
    EXPECT_TRUE(Cloud(Guest("device-1"), "Count")["ok"]);
}

TEST_P(SessionTest, TheTicketMayTravelInTheBodyButNeverReachesTheFunction) {
    Player player = Guest("device-1");
    json reply = Send(protocol::CallKind::Cloud, "Count", {{"sessionTicket", player.ticket}, {"stageId", 3}}, "c1", "");
    ASSERT_TRUE(reply["ok"]) << reply.dump();
    EXPECT_EQ(mLastArgs, (json{{"stageId", 3}}));

    Player other = Guest("device-2");
    // Two tickets that disagree are refused instead of one winning; mRuns stays at 1 from the
    // first call.
    json mixed = Send(protocol::CallKind::Cloud, "Count", {{"sessionTicket", other.ticket}}, "c2", player.ticket);
    EXPECT_EQ(ErrorName(mixed), "NotAuthenticated");
    EXPECT_EQ(mRuns, 1);
}

TEST_P(SessionTest, EveryCallNeedsACallId) {
    Player player = Guest("device-1");
    EXPECT_EQ(ErrorName(Send(protocol::CallKind::Cloud, "Count", json::object(), "", player.ticket)), "InvalidRequest");
    EXPECT_EQ(ErrorName(Send(protocol::CallKind::Cloud, "Count", json::object(), std::string(129, 'x'), player.ticket)),
              "InvalidRequest");
    EXPECT_EQ(mRuns, 0);
}

TEST_P(SessionTest, TicketsAreNeitherStoredInClearNorLogged) {
    // Must exist before the login, so that the lines logged while the ticket is issued are
    // captured too.
    engine::LogCapture log;
    Player player = Guest("device-1");
    Cloud(player, "Count");
    Call(player, "GetTitleData");
    for (const auto& line : log.Lines()) EXPECT_EQ(line.text.find(player.ticket), std::string::npos) << line.text;
    // Shows that the capture saw the call: over an empty log the loop above would pass without
    // checking anything.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Message, "Count"));

    EXPECT_EQ(SessionsStoredAs(player.ticket), 0);
}

TEST_P(SessionTest, MalformedEnvelopeTextIsAnsweredNotThrown) {
    for (const char* text : {"not json", "[1,2]", R"({"kind":"cloud"})", R"({"kind":"nope","name":"x"})",
                             R"({"kind":"cloud","name":"Count","body":[1]})"}) {
        SCOPED_TRACE(text);
        json reply = json::parse(mServer->HandleText(text));
        EXPECT_FALSE(reply["ok"]);
        EXPECT_EQ(ErrorCode(reply), -1);
    }
    // the transport's kind must agree with the envelope's
    json mismatch = json::parse(mServer->HandleText(R"({"kind":"cloud","name":"Guest"})", protocol::CallKind::Login));
    EXPECT_EQ(ErrorName(mismatch), "InvalidRequest");
}
