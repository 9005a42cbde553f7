// The HTTP front's listening socket queues a burst of new connections instead of leaving them to
// a one-second SYN retry; and every unit takes cpp-httplib with one and the same settings.
#include "server/HttpLibrary.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <thread>

#include "../support/ListenBacklog.h"
#include "BackendFixture.h"
#include "engine/Files.h"
#include "server/HttpFrontend.h"

namespace {
class HttpListenTest : public BackendFixture {};
BACKEND_TEST_ON_BOTH_ENGINES(HttpListenTest);
}  // namespace

TEST_P(HttpListenTest, TheListeningSocketQueuesAtLeast128Connections) {
    server::HttpFrontend front(*mServer);
    // Port 0 lets the system pick a free port, which Port() then reports. Run() is not needed, as
    // the socket already listens after Bind.
    ASSERT_TRUE(front.Bind("127.0.0.1", 0));
    auto backlog = ListenBacklog(front.Port());
    ASSERT_TRUE(backlog) << "no listening socket found on port " << front.Port();
    EXPECT_GE(*backlog, 128u);
    // Ties the queue to the configured value as well as to the floor above; it fails where the
    // system caps the queue below what was asked for.
    EXPECT_EQ(*backlog, static_cast<uint32_t>(CPPHTTPLIB_LISTEN_BACKLOG));
}

// The library is header-only and set up by macros, so a unit including it directly could compile
// it with other settings than the rest. The test reads the sources as text to rule that out.
TEST(HttpLibrarySourceTest, EveryUnitTakesTheLibraryThroughOneHeaderFirst) {
    namespace fs = std::filesystem;
    const fs::path root = BRACKMOOR_SOURCE_DIR;
    // This file is scanned too. The patterns don't match their own text, because a backslash
    // follows the # there.
    const std::regex direct(R"(#\s*include\s*<httplib\.h>)");
    const std::regex wrapped(R"(#\s*include\s*"server/HttpLibrary\.h")");
    const std::regex anyInclude(R"(#\s*include\s*[<"]([^>"]+)[>"])");
    int units = 0;
    for (const char* folder : {"app", "backend", "bench", "engine", "framework", "server", "tests", "tools"}) {
        if (!fs::exists(root / folder)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
            const auto extension = entry.path().extension();
            if (extension != ".cpp" && extension != ".h") continue;
            if (entry.path().filename() == "HttpLibrary.h") continue;
            auto text = engine::ReadFile(entry.path());
            if (!text || text->find("httplib") == std::string::npos) continue;
            SCOPED_TRACE(entry.path().string());
            EXPECT_FALSE(std::regex_search(*text, direct)) << "includes <httplib.h> itself";
            std::smatch match;
            // A unit that mentions the library without including the wrapper itself is left out of
            // the order check and the count.
            if (!std::regex_search(*text, match, wrapped)) continue;
            ++units;
            // Before it, only the unit's own header, which must not bring the library in.
            const std::string before = text->substr(0, static_cast<size_t>(match.position(0)));
            int earlier = 0;
            // The text stops just before the wrapper's include, so that one isn't counted: a
            // unit's own header alone gives 1 and passes, one more include gives 2 and fails.
            for (auto it = std::sregex_iterator(before.begin(), before.end(), anyInclude); it != std::sregex_iterator(); ++it)
                ++earlier;
            EXPECT_LE(earlier, 1) << "server/HttpLibrary.h comes after other includes";
        }
    }
    // Keeps the test from passing when the scan finds no sources, for example because the root is
    // wrong and each folder is skipped.
    EXPECT_GE(units, 4);
}
