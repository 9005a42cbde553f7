// Nesting past the bound is refused while the text is read, so no value deep enough to run the
// stack out on a copy is ever built.
#include <gtest/gtest.h>

#include <string>

#include "engine/Json.h"
#include "engine/JsonBounded.h"
#include "engine/Log.h"

namespace {
// Depth counts arrays: Nested(2, "1") gives "[[1]]", and without inner text the innermost array is
// empty.
std::string Nested(int depth, const std::string& inner = "") {
    return std::string(depth, '[') + inner + std::string(depth, ']');
}
}  // namespace

TEST(JsonBounded, NestingUpToTheBoundIsReadAndPastItRefused) {
    struct Case {
        std::string text;
        bool parsed;
        bool tooDeep;
    };
    // The outer object takes one level itself, so bound - 1 arrays inside it fill the bound
    // exactly and one more passes it. Unclosed text such as "[1,2" fails too, but must not be
    // reported as too deep.
    for (const Case& c : {Case{Nested(engine::kMaxJsonDepth), true, false},
                          Case{Nested(engine::kMaxJsonDepth + 1), false, true},
                          Case{"{\"a\":" + Nested(engine::kMaxJsonDepth - 1) + "}", true, false},
                          Case{"{\"a\":" + Nested(engine::kMaxJsonDepth) + "}", false, true},
                          Case{Nested(200000), false, true},
                          Case{"{\"a\":" + Nested(200000) + "}", false, true},
                          Case{"[1,2", false, false},
                          Case{"", false, false}}) {
        // Cut short, since the deepest rows are 400000 brackets long.
        SCOPED_TRACE(c.text.substr(0, 80));
        // Starts as true so that a parse which never sets the flag fails the rows expecting false.
        bool tooDeep = true;
        auto plain = engine::ParseJsonBounded<nlohmann::json>(c.text, &tooDeep);
        EXPECT_EQ(!plain.is_discarded(), c.parsed);
        EXPECT_EQ(tooDeep, c.tooDeep);
        auto ordered = engine::ParseJsonBounded<engine::Json>(c.text, &tooDeep);
        EXPECT_EQ(!ordered.is_discarded(), c.parsed);
        EXPECT_EQ(tooDeep, c.tooDeep);
    }
}

TEST(JsonBounded, RecordReadingRefusesDeepTextWithAReason) {
    engine::Log::SetEchoLevel(99);
    engine::Json value = engine::Json::object();
    std::string error;
    // The same refusal has to come through the record reader, with the bound named in the error
    // and the target left an empty object.
    EXPECT_FALSE(engine::JsonTryParse("{\"a\":" + Nested(100000) + "}", value, &error));
    EXPECT_NE(error.find("nested deeper than 64"), std::string::npos) << error;
    EXPECT_TRUE(value.empty());
    EXPECT_FALSE(engine::JsonTryParse("{\"a\":", value, &error));
    EXPECT_NE(error.find("parse"), std::string::npos) << error;   // the parser's own message
}
