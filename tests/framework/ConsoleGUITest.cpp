/*
 * Checks the console's path from captured log line to listed entry. The capture mask decides what
 * is stored, the filter mask and collapse decide what of the stored list is shown, and the counts
 * are kept in step with the list. Entries arrive through CaptureLog directly or, while the
 * component is enabled, from the engine log.
 */
#include "framework/ConsoleGUI.h"

#include <gtest/gtest.h>

#include "engine/Engine.h"

using namespace engine;
using Kind = ConsoleGUI::LogKind;

class ConsoleGUITest : public ::testing::Test {
protected:
    ConsoleGUITest() { Log::SetEchoLevel(99); }
    Engine eng;
    // Declared after the engine so that the engine exists when the object is created.
    ConsoleGUI* console = GameObject::Create("Console")->AddComponent<ConsoleGUI>();
};

TEST_F(ConsoleGUITest, TheOldestEntryMakesRoomAndCountsFollowTheList) {
    console->CaptureLog("first", "", Kind::Warning);
    // One warning and 999 messages fill the list to its limit of 1000; the next capture pushes out
    // the warning, and its count drops to 0.
    for (int i = 0; i < 999; ++i) console->CaptureLog("m" + std::to_string(i), "", Kind::Message);
    EXPECT_EQ(console->TotalCounts().warningCount, 1);
    console->CaptureLog("last", "", Kind::Exception);
    auto entries = console->Entries();
    ASSERT_EQ(entries.size(), 1000u);
    EXPECT_EQ(entries.front().log, "m0");
    EXPECT_EQ(entries.back().log, "last");
    auto counts = console->TotalCounts();
    EXPECT_EQ(counts.warningCount, 0);
    EXPECT_EQ(counts.messageCount, 999);
    // An exception counts among the errors.
    EXPECT_EQ(counts.errorCount, 1);
}

TEST_F(ConsoleGUITest, CollapseShowsEqualEntriesOnceAndCountsThemOnce) {
    for (int i = 0; i < 10; ++i) console->CaptureLog("same", "at Foo()", Kind::Message);
    console->CaptureLog("same", "at Foo()", Kind::Warning);  // another kind: another key
    console->collapse = true;
    EXPECT_EQ(console->ShownEntries().size(), 2u);
    EXPECT_EQ(console->ShownCounts().messageCount, 1);
    EXPECT_EQ(console->ShownCounts().warningCount, 1);
    console->collapse = false;
    EXPECT_EQ(console->ShownCounts().messageCount, 10);
    EXPECT_EQ(console->ShownEntries().size(), 11u);
}

TEST_F(ConsoleGUITest, FilteredKindsAreCollectedAndCountedButNotListed) {
    console->filterLogMask.warning = false;
    console->CaptureLog("careful", "", Kind::Warning);
    console->CaptureLog("hello", "", Kind::Message);
    EXPECT_EQ(console->TotalCounts().warningCount, 1);
    auto shown = console->ShownEntries();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].log, "hello");

    // The capture mask acts earlier than the filter: this message does not enter the list, which
    // stays at 2.
    console->captureLogMask.message = false;
    console->CaptureLog("ignored", "", Kind::Message);
    EXPECT_EQ(console->Entries().size(), 2u);
}

TEST_F(ConsoleGUITest, EntriesKeepTheirTextForms) {
    auto e = ConsoleGUI::Entry::Make("two\nlines", "\nat A()\nat B()\n\n", Kind::Assert);
    // The key is the kind's number, the log and the raw stack text joined by a newline; the
    // doubled line break comes from the stack's own leading one. The stacktrace field is trimmed,
    // the key is not.
    EXPECT_EQ(e.key, "1:two\nlines\n\nat A()\nat B()\n\n");
    EXPECT_EQ(e.logSpaced, " two\n lines");
    EXPECT_EQ(e.stacktrace, "at A()\nat B()");
    EXPECT_EQ(e.stacktraceTabed, "\tat A()\n\tat B()");
    EXPECT_FALSE(e.expanded);
    EXPECT_EQ(ConsoleGUI::FilterLabel(ConsoleGUI::LogGroup::Warning, 3), " 3 Warning(s)");
    EXPECT_EQ(ConsoleGUI::FilterLabel(ConsoleGUI::LogGroup::Error, 0), " 0 Error(s)");
    EXPECT_EQ(console->getExpendedRatio(50), 150);
    EXPECT_EQ(ConsoleGUI::windowheight(1281), 1024);
}

TEST_F(ConsoleGUITest, CollectsTheEngineLogWhileEnabledAndShowsItselfWhenAsked) {
    console->autoShowOnLogMask.error = true;
    Log::Message("plain");
    EXPECT_FALSE(console->isVisible());
    Log::Error("bad");
    EXPECT_TRUE(console->isVisible());
    auto entries = console->Entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[1].type, Kind::Error);
    EXPECT_EQ(entries[1].log, "bad");

    // Disabling stops the collecting but keeps the entries; Clear empties them and resets the
    // counts.
    console->SetEnabled(false);
    Log::Warning("unheard");
    EXPECT_EQ(console->Entries().size(), 2u);
    console->Clear();
    EXPECT_TRUE(console->Entries().empty());
    EXPECT_EQ(console->TotalCounts().errorCount, 0);
}
