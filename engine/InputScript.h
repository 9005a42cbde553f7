// Scripted input for headless runs and tests: a player's fingers, one command a line. A named
// control is pressed where it is drawn, through the hit test a mouse or a touch takes
// (engine/ScreenTouch.h); nothing in the game can tell the script from a player.
//   wait NAME         until an object of that name is shown (active, under no switched-off canvas,
//                     not wholly faded out, its drawn centre on the screen and inside any scroll
//                     viewport above it)
//   tap NAME          waits until the control NAME stands for (the first button, toggle or field on
//                     or under it) is shown, then taps the screen at its drawn centre; a world object
//                     with a 2D collider (a board tile, a unit) is tapped where the main camera shows
//                     its collider's centre
//   text NAME TEXT    taps that input field as `tap` does, then types TEXT and ends the edit
//   back              the back key
//   frames N          let N frames pass
//   hold NAME N       the finger goes down on the first pointer handler on or under that object as
//                     `tap` finds it, stays N frames and is lifted there: down, N frames, up
//   scroll NAME       turns the mouse wheel over the list that holds NAME (a row below the fold)
//                     until NAME shows inside it, one turn a frame
// A tap, text, hold or scroll whose touch lands on anything but NAME or what lies under it fails the run:
// Failure() says what it reached, the trace has it, and the application quits with
// kFailedExitCode. What covers a control only for a moment (a loading screen, the click blocker of
// a call in flight, a window fading out, a banner that closes itself) is given kCoverGraceFrames
// to leave first, as a player waits for it.
//   dragworld X1 Y1 X2 Y2   a drag across the world, as the main camera shows it: the finger goes
//                     down over world point (X1, Y1) in one frame, moves to (X2, Y2) in the next
//                     and lifts there in the one after (it waits for a main camera)
//   tapworld X Y      a tap where the main camera shows world point (X, Y) (it waits for a camera)
// NAME may be a path, "PopupNotice/Button_Close": the part after each '/' is looked for under
// the object named before it (engine/ObjectPath.h).
// Blank lines and lines starting with '#' are skipped. Commands run at the end of a frame; the
// input they post is delivered at the start of the next one.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/PointerGesture.h"
#include "engine/Vector.h"

namespace engine {

class Engine;

class InputScript {
public:
    static constexpr int kFailedExitCode = 3;
    static constexpr int kCoverGraceFrames = 120;  // two seconds on the fixed clock
    static constexpr int kMaxScrollTurns = 20;

    struct Command {
        enum class Kind { Wait, Tap, Text, Back, Frames, DragWorld, TapWorld, Hold, Scroll } kind;
        std::string name;
        std::string text;
        int frames = 0;  // frames; hold: frames between the press and the release
        int line = 0;
        float from[2] = {0, 0}, to[2] = {0, 0};  // dragworld: world points; tapworld: `from`
    };

    // Nothing, with `error` naming the line, when a line is malformed.
    static std::optional<InputScript> Parse(const std::string& text, std::string& error);

    // Runs commands at the end of each frame of `engine` until the script is done.
    void Attach(Engine& engine);
    bool Done() const { return mNext >= mCommands.size(); }
    // The command being waited on, for a failing run's report.
    std::string Pending() const;
    // "input: tap NAME at (X,Y) reached OTHER" once a touch missed its control; empty before.
    const std::string& Failure() const { return mFailure; }
    const std::vector<Command>& Commands() const { return mCommands; }

    // One end-of-frame step: runs every command that can run now.
    void Step();

private:
    // False, with the run failed, when the touch reaches something else than its control.
    bool Touch(const Command& c, std::string_view verb, bool hold);
    // True once the named row shows in its list; turns the wheel over the list meanwhile.
    bool ScrollTo(const Command& c);
    // False while what covers a touch may still leave; the run fails when it stays.
    bool WaitOutCover(const std::string& what);
    void Fail(const std::string& what);

    std::vector<Command> mCommands;
    std::size_t mNext = 0;
    int mFramesLeft = -1;
    int mDragStep = 0;  // dragworld: 0 down, 1 move, 2 up
    bool mHolding = false;  // hold: pressed, waiting for its frames
    bool mTyping = false;   // text: the field was tapped, the text goes next
    int mCoveredFrames = 0;  // frames the current touch's control has been under something else
    int mTurns = 0;          // scroll: wheel turns so far
    std::string mCoveredBy;
    Vector2 mDragStart;  // where the dragworld finger went down (screen)
    Vector2 mHoldPoint;  // where the held finger is
    PointerGesture mFinger;
    std::string mFailure;
};

}  // namespace engine
