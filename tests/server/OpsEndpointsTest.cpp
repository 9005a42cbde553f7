// GET /health and GET /metrics on a served backend: health follows whether the database file can
// be reached, without waiting behind a call; the metrics parse as Prometheus text, count each call
// under its function and outcome, keep client-chosen names out of the label set and tell nothing
// of a player.
#include "server/HttpLibrary.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "BackendFixture.h"
#include "SqliteTestSql.h"
#include "server/HttpFrontend.h"

namespace {

using Clock = std::chrono::steady_clock;
using Labels = std::map<std::string, std::string>;

// One line of the text. The name keeps its suffix, such as _bucket or _sum, and label values are
// stored unescaped.
struct Sample {
    std::string name;
    Labels labels;
    double value = 0;
};

// The exposition text, read strictly: every sample of a family declared by a TYPE line before it.
struct Exposition {
    std::map<std::string, std::string> types;   // family → type
    std::vector<Sample> samples;
    // Problems are collected instead of thrown, so a test can print the first one and still look
    // at the samples that were read.
    std::vector<std::string> faults;

    // Maps a sample to the family its TYPE line names. With brackmoor_call_duration_seconds typed
    // as a histogram, the same name with _count added gives that family. The suffix is cut only if
    // the base is a known histogram, so a counter whose own name ends in _count keeps its full
    // name.
    static std::string FamilyOf(const std::string& name, const std::map<std::string, std::string>& types) {
        for (const char* suffix : {"_bucket", "_sum", "_count"}) {
            const std::string s = suffix;
            if (name.size() > s.size() && name.compare(name.size() - s.size(), s.size(), s) == 0) {
                std::string base = name.substr(0, name.size() - s.size());
                auto it = types.find(base);
                if (it != types.end() && it->second == "histogram") return base;
            }
        }
        return name;
    }

    // Reads the text line by line in one pass. TYPE lines fill the family map and other comment
    // lines are skipped; the rest is split into name, optional labels and value. The single pass
    // is what enforces the order: a sample is checked against only the families typed so far.
    explicit Exposition(const std::string& text) {
        std::istringstream lines(text);
        std::string line;
        while (std::getline(lines, line)) {
            if (line.empty()) continue;
            if (line.rfind("# TYPE ", 0) == 0) {
                // The 7 is the length of "# TYPE ", so the family and its type are the next two
                // words.
                std::istringstream words(line.substr(7));
                std::string family, type;
                words >> family >> type;
                if (types.count(family)) faults.push_back("typed twice: " + family);
                types[family] = type;
                continue;
            }
            if (line[0] == '#') continue;
            Sample sample;
            // The name ends at a brace or, without labels, at the space before the value. If
            // neither is found, the whole line becomes the name and is reported below as having no
            // value.
            size_t i = line.find_first_of("{ ");
            sample.name = line.substr(0, i);
            if (i != std::string::npos && line[i] == '{') {
                ++i;
                // Each round reads one key="value" pair and leaves i on the next key or the
                // closing brace. For le="0.1"} the key is le, j starts behind the opening quote
                // and stops at the closing one, and i then lands on the brace.
                while (i < line.size() && line[i] != '}') {
                    size_t eq = line.find('=', i);
                    if (eq == std::string::npos || eq + 1 >= line.size() || line[eq + 1] != '"') {
                        faults.push_back("bad labels: " + line);
                        break;
                    }
                    std::string key = line.substr(i, eq - i), value;
                    size_t j = eq + 2;
                    for (; j < line.size() && line[j] != '"'; ++j) {
                        // A backslash makes the next character part of the value, so an escaped
                        // quote does not end it. Only n is translated, to a newline; an escaped
                        // quote or backslash stands for itself.
                        if (line[j] == '\\' && j + 1 < line.size()) {
                            ++j;
                            value += line[j] == 'n' ? '\n' : line[j];
                        } else {
                            value += line[j];
                        }
                    }
                    sample.labels[key] = value;
                    // If the closing quote is missing, j stops at the end of the line and i goes
                    // one past it. The search for a space then finds nothing and the line is
                    // reported as having no value.
                    i = j + 1;
                    if (i < line.size() && line[i] == ',') ++i;
                }
                // Searching from behind the labels keeps a space inside a label value from being
                // taken for the separator.
                i = line.find(' ', i);
            }
            if (i == std::string::npos) {
                faults.push_back("no value: " + line);
                continue;
            }
            try {
                // Reads +Inf and NaN as well as plain numbers, and throws if no number starts
                // here. Text behind the number is not looked at.
                sample.value = std::stod(line.substr(i + 1));
            } catch (const std::exception&) {
                faults.push_back("bad value: " + line);
                continue;
            }
            // An untyped sample is reported but still kept, so lookups by name go on working.
            if (!types.count(FamilyOf(sample.name, types))) faults.push_back("untyped sample: " + line);
            samples.push_back(std::move(sample));
        }
    }

    // The labels must match as a whole set, not as a subset: asking for a histogram bucket without
    // its le label finds nothing. An absent sample gives nullopt, which keeps it apart from one
    // whose value is 0.
    std::optional<double> Value(const std::string& name, const Labels& labels = {}) const {
        for (const auto& sample : samples)
            if (sample.name == name && sample.labels == labels) return sample.value;
        return std::nullopt;
    }
    // An absent series counts as 0, because a combination of labels that never occurred need not
    // be in the text.
    double Calls(const std::string& kind, const std::string& function, const std::string& outcome) const {
        return Value("brackmoor_calls_total", {{"kind", kind}, {"function", function}, {"outcome", outcome}}).value_or(0);
    }
    // Pairs such as "cloud/Echo", with the outcome left out, so a known function gaining a new
    // outcome does not change the set. A calls sample without a kind or function label makes at()
    // throw.
    std::set<std::string> Functions() const {
        std::set<std::string> functions;
        for (const auto& sample : samples)
            if (sample.name == "brackmoor_calls_total") functions.insert(sample.labels.at("kind") + "/" + sample.labels.at("function"));
        return functions;
    }
};

// Serves the fixture's backend over real HTTP on a loopback port. The front runs in its own thread
// and the tests talk to it through mClient: PostEnvelope sends one call, HttpGuest and HttpCall
// build on it, and Metrics scrapes and parses. mServer stays reachable directly, for registering
// functions and for holding the backend busy.
class OpsEndpointsTest : public BackendFixture {
protected:
    void SetUp() override {
        BackendFixture::SetUp();
        if (IsSkipped()) return;
        // Registered before the front is made, as the game's functions are.
        mServer->RegisterCloudFunction("Echo", [](server::CloudContext&, const json&) { return server::CloudResult::Nothing(); });
        // Echo, Deny and Explode exist to produce one outcome each: ok, game_error and failed.
        mServer->RegisterCloudFunction("Deny", [](server::CloudContext&, const json&) {
            return server::CloudResult::Error(GameError::ERR_NOT_ENOUGH_GOLD);
        });
        mServer->RegisterCloudFunction("Explode", [](server::CloudContext&, const json&) -> server::CloudResult {
            throw std::runtime_error("boom");
        });
        server::HttpConnectionSettings settings;
        settings.threads = 2;
        mFront = std::make_unique<server::HttpFrontend>(*mServer, settings);
        // Port 0 lets the system choose a free port, so test runs side by side do not collide. The
        // client asks Port() for the number, which is known only after binding.
        ASSERT_TRUE(mFront->Bind("127.0.0.1", 0));
        // Run keeps its thread busy until TearDown calls Stop.
        mServing = std::thread([this] { mFront->Run(); });
        mClient = std::make_unique<httplib::Client>("127.0.0.1", mFront->Port());
        mClient->set_read_timeout(5);
        // Waits until the front answers, with up to 200 tries and 5 ms between them, about a
        // second of pauses. A reply with an error status will do too, since only a failed
        // connection makes the result false.
        for (int i = 0; i < 200 && !mClient->Get("/"); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    void TearDown() override {
        // The order matters: the client lets go of its connection, Stop ends Run, join waits for
        // the thread, and only then is the front destroyed, which the thread was using until then.
        mClient.reset();
        if (mFront) {
            mFront->Stop();
            mServing.join();
            mFront.reset();
        }
        // A test that ended while the folder was moved away left it there; it is put back before
        // the base class cleans up.
        if (std::filesystem::exists(Away())) std::filesystem::rename(Away(), mDir);
        BackendFixture::TearDown();
    }
    // A sibling of the test folder, so the move is a plain rename within one file system.
    std::filesystem::path Away() const { return mDir.string() + "-away"; }

    // Gives a null value if no response came and a discarded one if the body is not JSON. Neither
    // throws, so the caller's own expectation reports the failure.
    json PostEnvelope(const std::string& path, const json& envelope) {
        auto result = mClient->Post(path, envelope.dump(), "application/json");
        if (!result) return json();
        return json::parse(result->body, nullptr, false);
    }
    // The call id is built from the device name, giving "l-counted" for "counted". A second login
    // for the same device would therefore carry the same id and look like a re-send.
    Player HttpGuest(const std::string& device) {
        json reply = PostEnvelope("/login", {{"name", "Guest"}, {"callId", "l-" + device},
                                             {"body", {{"CustomId", device}, {"CreateAccount", true}}}});
        EXPECT_TRUE(reply.value("ok", false)) << reply.dump();
        return {reply["data"]["PlayFabId"], reply["data"]["SessionTicket"]};
    }
    // Takes a new call id each time, so a repeated name is a new call and not a re-send. An empty
    // ticket stands for a caller without a session.
    json HttpCall(const std::string& path, const std::string& name, const std::string& ticket) {
        return PostEnvelope(path, {{"name", name}, {"callId", "c-" + std::to_string(mNextCall++)}, {"sessionTicket", ticket}});
    }
    // A missing response becomes -1, which no HTTP status can equal.
    int HealthStatus() {
        auto result = mClient->Get("/health");
        return result ? result->status : -1;
    }
    // Besides the parsed result it keeps the raw body and content type, for tests that search the
    // text itself. After a failed scrape these two still hold the values of the scrape before.
    Exposition Metrics() {
        auto result = mClient->Get("/metrics");
        EXPECT_TRUE(result && result->status == 200);
        if (!result) return Exposition("");
        mLastMetricsType = result->get_header_value("Content-Type");
        mLastMetricsText = result->body;
        return Exposition(result->body);
    }

    std::unique_ptr<server::HttpFrontend> mFront;
    std::thread mServing;
    std::unique_ptr<httplib::Client> mClient;
    std::string mLastMetricsType;
    std::string mLastMetricsText;
};
BACKEND_TEST_ON_BOTH_ENGINES(OpsEndpointsTest);

}  // namespace

TEST_P(OpsEndpointsTest, MetricsCountEachCallUnderItsFunctionAndOutcome) {
    Player player = HttpGuest("counted");
    struct Case {
        const char* path;
        const char* name;
        bool withTicket;
        const char* kind;
        const char* function;
        const char* outcome;
    };
    // Unknown names are counted as "other" under the kind of their path. A known function called
    // without a ticket is refused but keeps its own name.
    const Case cases[] = {
        {"/cloud", "Echo", true, "cloud", "Echo", "ok"},
        {"/cloud", "Deny", true, "cloud", "Deny", "game_error"},
        {"/cloud", "Explode", true, "cloud", "Explode", "failed"},
        {"/cloud", "NoSuchFunction", true, "cloud", "other", "refused"},
        {"/call", "GetTitleData", true, "call", "GetTitleData", "ok"},
        {"/call", "GetTitleData", false, "call", "GetTitleData", "refused"},
        {"/call", "NoSuchCall", true, "call", "other", "refused"},
    };
    for (const auto& c : cases) HttpCall(c.path, c.name, c.withTicket ? player.ticket : std::string());
    // Not an envelope at all: its kind is the path's, its name unknown.
    mClient->Post("/call", "not json", "application/json");

    Exposition metrics = Metrics();
    EXPECT_TRUE(metrics.faults.empty()) << metrics.faults.front();
    EXPECT_EQ(metrics.Calls("login", "Guest", "ok"), 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " " + c.name);
        // At least 1, because several cases can share one series: the unknown call and the
        // malformed body below both land in call/other/refused. The exact counts follow after the
        // loop.
        EXPECT_GE(metrics.Calls(c.kind, c.function, c.outcome), 1);
    }
    EXPECT_EQ(metrics.Calls("call", "GetTitleData", "ok"), 1);
    EXPECT_EQ(metrics.Calls("call", "GetTitleData", "refused"), 1);
    EXPECT_EQ(metrics.Calls("call", "other", "refused"), 2);   // the unknown call and the text that is no envelope
    EXPECT_EQ(metrics.Calls("cloud", "Echo", "refused"), 0);

    // The histogram of one function: cumulative buckets ending in +Inf at its count of calls.
    const Labels echo = {{"kind", "cloud"}, {"function", "Echo"}};
    // Each bucket includes the ones before it, so the values may never fall as le grows.
    double previous = 0;
    for (const char* le : {"0.0005", "0.001", "0.01", "0.1", "1", "10", "+Inf"}) {
        Labels bucket = echo;
        bucket["le"] = le;
        auto value = metrics.Value("brackmoor_call_duration_seconds_bucket", bucket);
        ASSERT_TRUE(value) << "no bucket le=" << le;
        EXPECT_GE(*value, previous) << le;
        previous = *value;
    }
    // After the loop this is the +Inf bucket, which must hold the single Echo call, just as the
    // _count sample does.
    EXPECT_EQ(previous, 1);
    EXPECT_EQ(metrics.Value("brackmoor_call_duration_seconds_count", echo), 1);
    EXPECT_GT(metrics.Value("brackmoor_call_duration_seconds_sum", echo).value_or(0), 0);
}

TEST_P(OpsEndpointsTest, MetricsServeEveryFamilyTypedInThePrometheusTextFormat) {
    Player player = HttpGuest("families");
    HttpCall("/cloud", "Echo", player.ticket);   // changes state: its reply is kept for re-sends
    Exposition metrics = Metrics();
    // Compares only the start of the header, so a charset may follow.
    EXPECT_EQ(mLastMetricsType.rfind("text/plain; version=0.0.4", 0), 0u) << mLastMetricsType;
    EXPECT_TRUE(metrics.faults.empty()) << metrics.faults.front();
    const std::map<std::string, std::string> families = {
        {"brackmoor_calls_total", "counter"},
        {"brackmoor_call_duration_seconds", "histogram"},
        {"brackmoor_http_open_connections", "gauge"},
        {"brackmoor_http_buffered_request_bytes", "gauge"},
        {"brackmoor_reply_cache_bytes", "gauge"},
        {"brackmoor_storage_errors_total", "counter"},
        {"brackmoor_storage_retries_total", "counter"},
    };
    // Indexing the map gives an empty type for a missing family, which then fails under that
    // family's name.
    for (const auto& [family, type] : families) EXPECT_EQ(metrics.types[family], type) << family;
    EXPECT_GE(metrics.Value("brackmoor_http_open_connections").value_or(0), 1);   // the scrape's own
    EXPECT_GT(metrics.Value("brackmoor_reply_cache_bytes").value_or(0), 0);
    // Compared as an optional, without a fallback: the sample has to be present with the value 0,
    // and an absent one fails.
    EXPECT_EQ(metrics.Value("brackmoor_storage_retries_total"), 0);
}

TEST_P(OpsEndpointsTest, TheFrontsGaugesShowARequestStillArriving) {
    // A request whose body is announced but only partly sent holds its bytes in the front.
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    // A raw socket is used because the HTTP client would send the whole body.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(mFront->Port()));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // Announces 200000 body bytes and sends 100000, so the front has to go on waiting and hold
    // what it has.
    const std::string partial = "POST /login HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n"
                                "Content-Length: 200000\r\n\r\n" + std::string(100000, ' ');
    // MSG_NOSIGNAL turns a write to a closed connection into an error return; otherwise the signal
    // would end the whole test process.
    ASSERT_EQ(send(fd, partial.data(), partial.size(), MSG_NOSIGNAL), static_cast<ssize_t>(partial.size()));
    double buffered = 0, open = 0;
    // The bytes arrive in their own time, so the gauge is polled, up to 200 times with 10 ms
    // between tries.
    for (int i = 0; i < 200 && buffered < 100000; ++i) {
        Exposition metrics = Metrics();
        buffered = metrics.Value("brackmoor_http_buffered_request_bytes").value_or(0);
        open = metrics.Value("brackmoor_http_open_connections").value_or(0);
        if (buffered < 100000) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_GE(buffered, 100000);
    EXPECT_GE(open, 2);   // the partial request's and the scrape's
    close(fd);
    for (int i = 0; i < 200 && buffered > 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // The fallback of -1 ends the loop but fails the check below, so a vanished gauge is not
        // mistaken for an empty buffer.
        buffered = Metrics().Value("brackmoor_http_buffered_request_bytes").value_or(-1);
    }
    EXPECT_EQ(buffered, 0) << "a closed client's bytes are let go";
}

TEST_P(OpsEndpointsTest, NamesAClientMakesUpNeverGrowTheLabelSet) {
    Player player = HttpGuest("names");
    // One unknown name is sent before the first scrape, so the "other" series is already in the
    // set that is compared later.
    HttpCall("/cloud", "Made-Up-0", player.ticket);
    const auto before = Metrics().Functions();
    // The quote, line break and brace would break the text format if a name were written out
    // unescaped. With the call above, 1 + 40 = 41 calls must land in "other".
    for (int i = 1; i <= 40; ++i) HttpCall("/cloud", "Made-Up-" + std::to_string(i) + "\"\n{", player.ticket);
    Exposition after = Metrics();
    EXPECT_EQ(after.Functions(), before);
    EXPECT_EQ(after.Calls("cloud", "other", "refused"), 41);
    EXPECT_EQ(mLastMetricsText.find("Made-Up"), std::string::npos);
}

TEST_P(OpsEndpointsTest, AStorageFailureCountsAsAStorageErrorAndAFailedCall) {
    // A login that works, giving the ok count of 1 that must stay unchanged after the failure.
    HttpGuest("before-the-fault");
    const double errorsBefore = Metrics().Value("brackmoor_storage_errors_total").value_or(-1);
    {
        // Another connection takes the sessions away: the next login cannot issue one.
        DropSessions();
    }
    json reply = PostEnvelope("/login", {{"name", "Guest"}, {"callId", "l-2"},
                                         {"body", {{"CustomId", "after-the-fault"}, {"CreateAccount", true}}}});
    EXPECT_EQ(reply["error"]["name"], "InternalError") << reply.dump();
    Exposition metrics = Metrics();
    EXPECT_GT(metrics.Value("brackmoor_storage_errors_total").value_or(0), errorsBefore);
    EXPECT_EQ(metrics.Calls("login", "Guest", "failed"), 1);
    EXPECT_EQ(metrics.Calls("login", "Guest", "ok"), 1);
}

TEST_P(OpsEndpointsTest, NeitherEndpointNeedsASessionNorTellsOfAPlayer) {
    Player player = HttpGuest("private-device");
    HttpCall("/cloud", "Echo", player.ticket);
    EXPECT_EQ(HealthStatus(), 200);
    auto health = mClient->Get("/health");
    ASSERT_TRUE(health);
    EXPECT_EQ(health->body, "ok\n");
    // Called for its side effect: it fills mLastMetricsText, which the loop below searches.
    Metrics();
    // Covers the player id, the session ticket, the device name and the call id that HttpGuest
    // derived from it.
    for (const std::string& secret : {player.id, player.ticket, std::string("private-device"), std::string("l-private-device")})
        EXPECT_EQ(mLastMetricsText.find(secret), std::string::npos) << secret;
    // Only GET: a POST there is no call.
    auto posted = mClient->Post("/metrics", "{}", "application/json");
    ASSERT_TRUE(posted);
    EXPECT_NE(posted->status, 200);
}

// The SQLite file's folder moved away and back.
class OpsEndpointsSqliteFileTest : public OnSqlite<OpsEndpointsTest> {};

// Moves the folder under a running server. Health must look at the file's path each time: an
// answer from an already open connection or a remembered state would still be 200 after the move.
// The login at the end shows that the server itself works on once the folder is back.
TEST_F(OpsEndpointsSqliteFileTest, HealthTurnsTo503WhileTheDatabaseCannotBeReachedAndBackOnceItReturns) {
    EXPECT_EQ(HealthStatus(), 200);
    std::filesystem::rename(mDir, Away());
    EXPECT_EQ(HealthStatus(), 503);
    auto health = mClient->Get("/health");
    ASSERT_TRUE(health);
    EXPECT_EQ(health->body, "unavailable\n");
    // Probing never made a fresh file where the database was.
    EXPECT_FALSE(std::filesystem::exists(DatabasePath()));
    std::filesystem::rename(Away(), mDir);
    EXPECT_EQ(HealthStatus(), 200);
    HttpGuest("after-the-return");
}

TEST_P(OpsEndpointsTest, HealthAnswersAtOnceWhileACallHoldsTheBackend) {
    std::atomic<bool> holding{false};
    std::thread longCall([&] {
        // Administer runs the function while holding the backend, here for 1500 ms. The flag is
        // set inside it, so the request below starts only once the backend is really held.
        mServer->Administer([&](server::Database&, const server::TitleConfig&, int64_t) {
            holding = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        });
    });
    while (!holding) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const auto start = Clock::now();
    const int status = HealthStatus();
    const auto waited = Clock::now() - start;
    // Joined before the checks, so the thread is done with the local flag it refers to.
    longCall.join();
    EXPECT_EQ(status, 200);
    // A probe that queued behind the call would take close to 1500 ms; the limit of 1000 leaves
    // room for a slow machine without letting that pass.
    EXPECT_LT(waited, std::chrono::milliseconds(1000));
}
