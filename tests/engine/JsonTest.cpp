/*
 * Takes records and enums through JSON text and back, using the mappings that the BRACKMOOR macros
 * declare. JsonToText writes a value, JsonTryParse reads text over an existing object, and
 * JsonTryGet does so from JSON already parsed. A successful read merges: members the text lacks
 * keep what the target held. A failed read must leave the target as it was and log one error. The
 * local time offset is set through a static call, so the test that changes it also puts it back.
 */
#include "engine/Json.h"

#include <gtest/gtest.h>

#include "engine/Log.h"

using namespace engine;

namespace {
enum class Help { Lobby = 0, Battle = 1, Cemetery = 2 };
}
// The listed names serve as map keys: a Help key is written as "Lobby", while a plain Help member
// is written as its number, 2 for Cemetery.
BRACKMOOR_ENUM(Help, Lobby, Battle, Cemetery)

namespace {
// Count defaults to 1, not 0, so a kept default can be told from a zeroed field.
struct Reward {
    int Id = 0;
    int Count = 1;
    bool operator==(const Reward&) const = default;
};
BRACKMOOR_JSON(Reward, (Id, "id"), (Count, "count"))

struct Profile {
    std::string Name = "guest";
    int Speed = 1;
    float Volume = 0.5f;
    Help LastHelp = Help::Lobby;
    std::optional<DateTime> LastSeen;
    std::vector<Reward> Rewards;
    std::map<int, std::string> Texts;
    std::map<std::string, int> Counters;
    // Two entries by default, so a size of 2 later shows that a read neither emptied the map nor
    // added to it.
    std::map<Help, bool> HelpShown{{Help::Lobby, false}, {Help::Battle, false}};
    Reward Main;
};
// The quoted names are the format, and the order here is the order of writing. Renaming Speed
// leaves the text alone; changing "QuicklySpeed" stops older text from filling the member.
BRACKMOOR_JSON(Profile, (Name, "name"), (Speed, "QuicklySpeed"), (Volume, "volume"), (LastHelp, "help"),
               (LastSeen, "lastSeen"), (Rewards, "rewards"), (Texts, "texts"), (Counters, "counters"),
               (HelpShown, "HelpDatas"), (Main, "main"))

class Secret {
public:
    int Visible() const { return mHidden; }
    void Set(int value) { mHidden = value; }

private:
    int mHidden = 3;
    // Sits inside the class because the mapping needs access to the private mHidden.
    BRACKMOOR_JSON_FRIEND(Secret, (mHidden, "hidden"))
};
}  // namespace

TEST(Json, RecordsWriteTheirWireNamesInDeclarationOrder) {
    // With a local offset of nine hours, a UTC time wrongly converted on writing would show 21:00
    // instead of 12:00.
    DateTime::SetLocalOffsetForTests(TimeSpan(9, 0, 0));
    Profile p;
    p.Name = "Mira";
    p.LastHelp = Help::Cemetery;
    p.LastSeen = DateTime(2026, 12, 27, 12, 0, 0, DateTimeKind::Utc);
    p.Rewards = {{501, 2}};
    // Integer keys keep their numeric order in the text; sorted as strings, "10" would come before
    // "2".
    p.Texts = {{2, "b"}, {10, "a"}};
    p.Counters = {{"x", 1}};
    p.HelpShown[Help::Battle] = true;
    EXPECT_EQ(JsonToText(p),
              R"({"name":"Mira","QuicklySpeed":1,"volume":0.5,"help":2,"lastSeen":"2026-12-27T12:00:00.0000000Z",)"
              R"("rewards":[{"id":501,"count":2}],"texts":{"2":"b","10":"a"},"counters":{"x":1},)"
              R"("HelpDatas":{"Lobby":false,"Battle":true},"main":{"id":0,"count":1}})");

    Profile back;
    ASSERT_TRUE(JsonTryParse(JsonToText(p), back));
    EXPECT_EQ(back.Name, "Mira");
    EXPECT_EQ(back.LastHelp, Help::Cemetery);
    EXPECT_EQ(back.LastSeen, p.LastSeen);
    EXPECT_EQ(back.LastSeen->Kind(), DateTimeKind::Utc);
    EXPECT_EQ(back.Rewards, p.Rewards);
    EXPECT_EQ(back.Texts, p.Texts);
    EXPECT_EQ(back.HelpShown, p.HelpShown);

    // An empty optional is written as null, not left out.
    Profile empty;
    EXPECT_NE(JsonToText(empty).find(R"("lastSeen":null)"), std::string::npos);
    DateTime::SetLocalOffsetForTests(std::nullopt);
}

TEST(Json, AbsentAndNullMembersKeepTheirDefaults) {
    Profile p;
    // Null counts as absent, so the name stays "guest", and the unknown member is skipped. Merging
    // reaches into nested records: main has only an id and becomes {7, 1}.
    ASSERT_TRUE(JsonTryParse(R"({"QuicklySpeed":3,"name":null,"unknown":[1,2],"main":{"id":7}})", p));
    EXPECT_EQ(p.Speed, 3);
    EXPECT_EQ(p.Name, "guest");
    EXPECT_EQ(p.Volume, 0.5f);
    EXPECT_EQ(p.Main, (Reward{7, 1}));
    EXPECT_EQ(p.HelpShown.size(), 2u);

    Secret s;
    ASSERT_TRUE(JsonTryParse(R"({"hidden":9})", s));
    EXPECT_EQ(s.Visible(), 9);
    EXPECT_EQ(JsonToText(s), R"({"hidden":9})");

    // The root need not be a record; a bare number reads into an int.
    int plain = 0;
    ASSERT_TRUE(JsonTryParse("2", plain));
    EXPECT_EQ(plain, 2);
}

TEST(Json, MalformedTextOrWrongTypesLeaveTheTargetAndLogAnError) {
    Log::SetEchoLevel(99);
    struct Case { const char* text; const char* reasonPart; };
    // In the second row the name is valid and comes before the bad rewards.id, yet the target must
    // still say "before". Members therefore cannot be committed one by one as they are read. The
    // same row has 2.5 for an int, which is not the error reported.
    const Case cases[] = {
        {R"({"QuicklySpeed":"fast"})", "QuicklySpeed"},
        {R"({"name":"x","QuicklySpeed":2.5,"rewards":[{"id":"a"}]})", "rewards.id"},
        {R"({"texts":{"one":"a"}})", "texts"},
        {R"({"HelpDatas":{"Lobby":true,"Nowhere":true}})", "Nowhere"},
        {R"({"lastSeen":"yesterday"})", "lastSeen"},
        {R"({"main":[1,2]})", "main"},
        {R"({"name":"Mira")", ""},
        {"", ""},
        {"[1,2]", "Profile"},
        {R"({"name":"a"} trailing)", ""},
    };
    for (const auto& c : cases) {
        Profile p;
        p.Name = "before";
        p.Speed = 2;
        // Made anew for each row, so the count below is that row's own single error.
        LogCapture capture;
        std::string error;
        EXPECT_FALSE(JsonTryParse(c.text, p, &error)) << c.text;
        EXPECT_EQ(p.Name, "before") << c.text;
        EXPECT_EQ(p.Speed, 2) << c.text;
        EXPECT_EQ(p.HelpShown.size(), 2u);
        EXPECT_NE(error.find(c.reasonPart), std::string::npos) << c.text << " -> " << error;
        EXPECT_EQ(capture.Count(LogLevel::Error), 1) << c.text;
    }
}

// A number the field cannot hold is refused, wherever the field sits; nlohmann alone would wrap
// 2^32 to 0 and leave a fraction out of range undefined.
TEST(Json, NumbersOutOfTheFieldsRangeAreRefused) {
    Log::SetEchoLevel(99);
    // Has no mapping of its own; the fields go straight to detail::JsonReadMember, one for each
    // place a number can sit: plain, enum, optional, list and map.
    struct Numbers {
        int Count = 0;
        Help Kind = Help::Lobby;
        std::optional<int> Maybe;
        std::vector<int> List;
        std::map<int, int> Map;
    };
    struct Case { const char* text; bool ok; };
    // The refused values go from one past the int limits to ones that only look valid once
    // narrowed: 18446744073709551615 is all ones in 64 bits, so cut down to an int it would become
    // -1.
    const Case cases[] = {
        {R"({"Count":2147483647,"Kind":2,"Maybe":-2147483648,"List":[1,-1],"Map":{"1":0}})", true},
        {R"({"Count":12.7})", true},  // a fraction in range keeps its whole part, as before
        {R"({"Count":2147483648})", false},
        {R"({"Count":-2147483649})", false},
        {R"({"Count":4294967296})", false},
        {R"({"Count":1e12})", false},
        {R"({"Count":-2.5e99})", false},
        {R"({"Kind":1e300})", false},
        {R"({"Maybe":9223372036854775807})", false},
        {R"({"List":[1,18446744073709551615]})", false},
        {R"({"Map":{"1":3e9}})", false},
    };
    for (const auto& c : cases) {
        Numbers n;
        engine::Json json = engine::Json::parse(c.text);
        bool read = true;
        try {
            if (json.contains("Count")) detail::JsonReadMember(json, "Count", n.Count);
            if (json.contains("Kind")) detail::JsonReadMember(json, "Kind", n.Kind);
            if (json.contains("Maybe")) detail::JsonReadMember(json, "Maybe", n.Maybe);
            if (json.contains("List")) detail::JsonReadMember(json, "List", n.List);
            if (json.contains("Map")) detail::JsonReadMember(json, "Map", n.Map);
        } catch (const JsonError& e) {
            read = false;
            // Refusal for some other reason does not count; the message has to speak of the range.
            EXPECT_NE(std::string(e.what()).find("range"), std::string::npos) << c.text;
        }
        EXPECT_EQ(read, c.ok) << c.text;
    }
    // The id of 1 is in range, but the bad count after it must discard that too.
    Reward r;
    EXPECT_FALSE(JsonTryParse(R"({"id":1,"count":4294967296})", r));
    EXPECT_EQ(r, Reward{});
}

TEST(Json, RecordsWorkWithThePlainJsonTypeToo) {
    // nlohmann::json sorts its keys, hence "count" before "id" here, where engine::Json keeps the
    // declared order.
    nlohmann::json plain = Reward{4, 5};
    EXPECT_EQ(plain.dump(), R"({"count":5,"id":4})");
    EXPECT_EQ(plain.get<Reward>(), (Reward{4, 5}));
    Reward r;
    EXPECT_TRUE(JsonTryGet(nlohmann::json::parse(R"({"id":8})"), r));
    EXPECT_EQ(r, (Reward{8, 1}));
}

TEST(Json, TextWithInvalidUtf8IsStillWritten) {
    Reward r;
    // The bytes FF and FE never occur in UTF-8, and nlohmann's dump throws on such text by
    // default, so JsonToText has to write with a more lenient setting.
    std::map<std::string, int> bad{{"\xFF\xFE", 1}};
    EXPECT_NO_THROW(JsonToText(bad));
    EXPECT_EQ(JsonToText(r), R"({"id":0,"count":1})");
}

TEST(JsonLog, ParseFailuresNeverQuoteTheInput) {
    engine::Log::SetEchoLevel(99);
    engine::LogCapture log;
    std::map<std::string, int> out;
    // The unquoted value is what breaks the parse. nlohmann's own message quotes the last text it
    // read, so it cannot go into the log unchanged.
    EXPECT_FALSE(engine::JsonTryParse("{\"token\": secret-token-123}", out));
    ASSERT_EQ(log.Count(engine::LogLevel::Error), 1);
    EXPECT_EQ(log.Lines()[0].text.find("secret-token"), std::string::npos) << log.Lines()[0].text;
}
