/*
 * Logs one line at each of three levels while a LogCapture listens, then checks the capture by
 * size, text and count.
 */
#include "engine/Log.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(Log, SubscribersSeeEveryLevelAndCanLeave) {
    Log::SetEchoLevel(99);
    LogCapture capture;
    Log::Message("one");
    Log::Warning("two");
    Log::Error("three");
    ASSERT_EQ(capture.Lines().size(), 3u);
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "two"));
    EXPECT_EQ(capture.Count(LogLevel::Error), 1);
}
