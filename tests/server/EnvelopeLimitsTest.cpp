// Envelopes from outside: nesting past the bound is refused before anything is copied, and the
// refusal is an ordinary error answer, on the HTTP front and in-process alike.
#include "BackendFixture.h"

#include <string>

namespace {
class EnvelopeLimitsTest : public BackendFixture {};
BACKEND_TEST_ON_BOTH_ENGINES(EnvelopeLimitsTest);

std::string Nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }
}  // namespace

TEST_P(EnvelopeLimitsTest, ADeeplyNestedBodyIsRefusedAsAnInvalidRequest) {
    Player player = Guest("device-1");
    for (int depth : {200000, 65}) {
        SCOPED_TRACE(depth);
        std::string text = R"({"kind":"cloud","name":"x","callId":"c-)" + std::to_string(depth) + R"(","sessionTicket":")" +
                           player.ticket + R"(","body":{"d":)" + Nested(depth) + "}}";
        json reply = json::parse(mServer->HandleText(text, protocol::CallKind::Cloud));
        EXPECT_FALSE(reply["ok"]);
        EXPECT_EQ(ErrorName(reply), "InvalidRequest");
        EXPECT_EQ(ErrorCode(reply), -1);
        EXPECT_NE(reply["error"]["message"].get<std::string>().find("nested"), std::string::npos);
    }
    // Within the bound the call goes on to the function (there is none of that name).
    std::string text = R"({"kind":"cloud","name":"x","callId":"c-ok","sessionTicket":")" + player.ticket +
                       R"(","body":{"d":)" + Nested(60) + "}}";
    json reply = json::parse(mServer->HandleText(text, protocol::CallKind::Cloud));
    EXPECT_TRUE(reply["ok"]) << reply.dump();
}
