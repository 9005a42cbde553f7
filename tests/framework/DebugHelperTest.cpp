/*
 * Checks that log lines carry the name of the calling class and that this name can be cut from a
 * function signature. The first test calls the helper from a member function and compares the
 * captured text exactly.
 */
#include "framework/DebugHelper.h"

#include <gtest/gtest.h>

#include "engine/Log.h"

using engine::LogLevel;

struct WaveSpawner {
    void Spawn() {
        DebugHelper::Log("wave 3");
        DebugHelper::Log("wave 3", true);
        DebugHelper::LogWarning("late");
        DebugHelper::LogError("lost", true);
    }
};

TEST(DebugHelper, LinesNameTheCallingClassInTheirExactForm) {
    engine::Log::SetEchoLevel(99);
    engine::LogCapture log;
    WaveSpawner{}.Spawn();
    ASSERT_EQ(log.Lines().size(), 4u);
    EXPECT_EQ(log.Lines()[0].text, "Class = <color=#FFFFF>[WaveSpawner]</color>, wave 3");
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Message);
    EXPECT_EQ(log.Lines()[1].text, "Class = <color=#FFFFF>[WaveSpawner]</color>, [<color=#990000> wave 3</color>]");
    // The true flag wraps the text in colour; warnings and errors also write it on both sides of
    // an equals sign.
    EXPECT_EQ(log.Lines()[2].text, "Class = <color=#FFFFF>[WaveSpawner]</color>, [late = late]");
    EXPECT_EQ(log.Lines()[2].level, LogLevel::Warning);
    EXPECT_EQ(log.Lines()[3].text, "Class = <color=#FFFFF>[WaveSpawner]</color>, [<color=#990000>lost = lost</color>]");
    EXPECT_EQ(log.Lines()[3].level, LogLevel::Error);
}

TEST(DebugHelper, ClassOfFunctionTakesTheInnermostDeclaringClass) {
    struct Case {
        const char* signature;
        const char* owner;
    };
    // Template arguments and return types with their own colons are passed over, a lambda belongs
    // to the enclosing class, and a free function gives an empty name.
    const Case cases[] = {
        {"void BattleManager::StartWave()", "BattleManager"},
        {"void {anonymous}::Pool<Unit>::Take(int) const", "Pool"},
        {"const std::string& ns::Outer::Inner::Name() const", "Inner"},
        {"std::map<int, std::string> Store::Items(std::vector<int>)", "Store"},
        {"void BattleManager::Start()::<lambda()>", "BattleManager"},
        {"int main()", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(DebugHelper::ClassOfFunction(c.signature), c.owner) << c.signature;
}
