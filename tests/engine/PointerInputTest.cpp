/*
 * Drives window-to-reference mapping and pointer gestures with hand-picked coordinates. ViewFit is
 * checked as plain arithmetic, without an engine. PointerGesture is fed presses, moves, releases
 * and cancels through a fixture; what it makes of them is read from Input after one engine frame,
 * so a test may queue several calls and see their events together. Kinds turns those events into
 * short names, which lets the order of a whole frame be compared in one line.
 */
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/Input.h"
#include "engine/PointerGesture.h"
#include "engine/ViewFit.h"

using namespace engine;

namespace {
TEST(ViewFitTest, FitsTheReferenceScreenWholeAndCentred) {
    struct Case {
        int w, h;
        float scale, offsetX, offsetY;
    };
    // The smaller of the two ratios to 720x1280 wins and the rest is split into equal bars:
    // 360x1000 gives min(0.5, 0.78) = 0.5, so the picture is 640 high and (1000 - 640) / 2 = 180
    // is left above and below.
    for (Case c : {Case{405, 720, 0.5625f, 0, 0}, Case{720, 1280, 1, 0, 0}, Case{1000, 1280, 1, 140, 0},
                   Case{360, 1000, 0.5f, 0, 180}}) {
        ViewFit f = ViewFit::For(c.w, c.h);
        EXPECT_FLOAT_EQ(f.scale, c.scale) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(f.offsetX, c.offsetX) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(f.offsetY, c.offsetY) << c.w << "x" << c.h;
    }
}

TEST(ViewFitTest, TurnsTheYAxisBetweenWindowAndReference) {
    ViewFit f = ViewFit::For(1000, 1280);  // bars of 140 pixels left and right
    // The reference screen's lower-left corner is the window's bottom edge, past the left bar.
    EXPECT_EQ(f.ToWindow(Vector2{0, 0}), (Vector2{140, 1280}));
    EXPECT_EQ(f.ToReference({140, 1280}), (Vector2{0, 0}));
    EXPECT_EQ(f.ToReference({500, 0}), (Vector2{360, 1280}));
    // A rectangle's origin moves from its lower to its upper edge: the top lies at 20 + 50 = 70
    // above the bottom, hence 1280 - 70, and x gains the 140 of the bar.
    EXPECT_EQ(f.ToWindow(Rect{10, 20, 100, 50}), (Rect{150, 1280 - 70, 100, 50}));
    // A delta takes the scale and the turned y, but not the bar offset.
    EXPECT_EQ(f.DeltaToReference({8, 6}), (Vector2{8, -6}));

    ViewFit half = ViewFit::For(360, 640);
    EXPECT_EQ(half.ToReference({180, 320}), (Vector2{360, 640}));
}

class PointerGestureTest : public EngineTest {
protected:
    // Runs the frame first, because the events are read from Input's list for that frame; the list
    // is returned by value, so it outlasts later frames.
    std::vector<InputEvent> Delivered() {
        Frames(1);
        return Input::FrameEvents();
    }
    PointerGesture pointer;
};

// The kinds of a frame's events, with afterPress marked "+".
std::vector<std::string> Kinds(const std::vector<InputEvent>& events) {
    // Indexed by the numeric value of the event's kind, so the order here must match the enum's.
    static const char* names[] = {"Tap", "DragBegin", "DragMove", "DragEnd", "Scroll", "Key", "Back", "Text", "Press", "Release"};
    std::vector<std::string> kinds;
    for (const auto& e : events) kinds.push_back(std::string(names[static_cast<int>(e.kind)]) + (e.afterPress ? "+" : ""));
    return kinds;
}

TEST_F(PointerGestureTest, APressGoesOutInItsOwnFrameAndTheReleaseInItsFrame) {
    pointer.Press({100, 100});
    auto down = Delivered();
    ASSERT_EQ(Kinds(down), (std::vector<std::string>{"Press"}));
    EXPECT_EQ(down[0].position, (Vector2{100, 100}));
    EXPECT_TRUE(Delivered().empty()) << "held: nothing more while the pointer stays";
    pointer.Move({104, 103});
    EXPECT_TRUE(Delivered().empty()) << "a wander inside the threshold is no drag";
    pointer.Release({105, 104});
    auto up = Delivered();
    ASSERT_EQ(Kinds(up), (std::vector<std::string>{"Tap+"}));
    EXPECT_EQ(up[0].position, (Vector2{105, 104}));
    EXPECT_FALSE(pointer.Pressed());

    pointer.Press({50, 50});  // down and up between two frames: both in one
    pointer.Release({50, 50});
    EXPECT_EQ(Kinds(Delivered()), (std::vector<std::string>{"Press", "Tap+"}));
}

TEST_F(PointerGestureTest, APressThatTravelsIsADragFromWhereItBegan) {
    pointer.Press({100, 100});
    pointer.Move({100, 130});
    pointer.Move({100, 150});
    pointer.Release({100, 150});
    auto events = Delivered();
    // The first move of 30 passes the threshold and yields both DragBegin, placed at the press,
    // and a DragMove; the second adds 150 - 130 = 20. Just the DragBegin is marked as following
    // the press.
    ASSERT_EQ(Kinds(events), (std::vector<std::string>{"Press", "DragBegin+", "DragMove", "DragMove", "DragEnd"}));
    EXPECT_EQ(events[1].position, (Vector2{100, 100}));
    EXPECT_EQ(events[2].delta, (Vector2{0, 30}));  // all the travel so far, none lost to the threshold
    EXPECT_EQ(events[3].delta, (Vector2{0, 20}));
    EXPECT_EQ(events[4].position, (Vector2{100, 150}));
}

TEST_F(PointerGestureTest, AReleaseFarAwayEndsADragNotATap) {
    pointer.Press({100, 100});
    // No move came in between, so the release itself has to bring out the DragBegin and the 200 of
    // travel before the DragEnd.
    pointer.Release({300, 100});
    auto events = Delivered();
    ASSERT_EQ(Kinds(events), (std::vector<std::string>{"Press", "DragBegin+", "DragMove", "DragEnd"}));
    EXPECT_EQ(events[2].delta, (Vector2{200, 0}));
}

TEST_F(PointerGestureTest, CancelEndsADragAndLetsGoOfAPressWithoutATap) {
    pointer.Press({100, 100});
    pointer.Move({102, 100});
    pointer.Cancel();
    pointer.Release({100, 100});  // the release of a cancelled press is no tap
    auto events = Delivered();
    ASSERT_EQ(Kinds(events), (std::vector<std::string>{"Press", "Release"}));
    // The event reports 100, 100 although the last move was at 102, 100.
    EXPECT_EQ(events[1].position, (Vector2{100, 100}));

    pointer.Press({100, 100});
    pointer.Move({100, 200});
    pointer.Cancel();
    events = Delivered();
    ASSERT_EQ(Kinds(events), (std::vector<std::string>{"Press", "DragBegin+", "DragMove", "DragEnd"}));
    // Cancel takes no position, so the drag ends at the last move.
    EXPECT_EQ(events[3].position, (Vector2{100, 200}));
}

TEST_F(PointerGestureTest, MovesWithoutAPressAreIgnored) {
    pointer.Move({100, 100});
    pointer.Move({300, 300});
    EXPECT_TRUE(Delivered().empty());
}
}  // namespace
