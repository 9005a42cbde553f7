// Scripted input for headless runs and tests, one command a line:
//   wait NAME         until an object of that name is shown (active, under no switched-off canvas)
//   tap NAME          a tap on the first button on or under the first object of that name, a
//                     shown one before a hidden one; a world object with a 2D collider (a board
//                     tile, a unit) is tapped where the main camera shows its collider's centre,
//                     so the tap reaches it through the camera's ray cast as a finger's would
//   text NAME TEXT    types TEXT into that input field and ends the edit
//   back              the back key
//   frames N          let N frames pass
//   hold NAME N       presses the first pointer handler on or under that object (a shown one
//                     first), lets N frames pass and lifts the finger: down, N frames, up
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

#include "engine/Vector.h"

namespace engine {

class Engine;

class InputScript {
public:
    struct Command {
        enum class Kind { Wait, Tap, Text, Back, Frames, DragWorld, TapWorld, Hold } kind;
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
    const std::vector<Command>& Commands() const { return mCommands; }

    // One end-of-frame step: runs every command that can run now.
    void Step();

private:
    std::vector<Command> mCommands;
    std::size_t mNext = 0;
    int mFramesLeft = -1;
    int mDragStep = 0;  // dragworld: 0 down, 1 move, 2 up
    bool mHolding = false;  // hold: pressed, waiting for its frames
    Vector2 mDragStart;  // where the dragworld finger went down (screen)
};

}  // namespace engine
