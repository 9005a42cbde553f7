// Scripted input for headless runs and tests, one command a line:
//   wait NAME         until an object of that name is shown (active, under no switched-off canvas)
//   tap NAME          a tap on the first button on or under the first object of that name, a
//                     shown one before a hidden one
//   text NAME TEXT    types TEXT into that input field and ends the edit
// NAME may be a path, "PopupNotice/Button_Close": the part after each '/' is looked for under
// the object named before it (engine/ObjectPath.h).
//   back              the back key
//   frames N          let N frames pass
// Blank lines and lines starting with '#' are skipped. Commands run at the end of a frame; the
// input they post is delivered at the start of the next one.
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Engine;

class InputScript {
public:
    struct Command {
        enum class Kind { Wait, Tap, Text, Back, Frames } kind;
        std::string name;
        std::string text;
        int frames = 0;
        int line = 0;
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
};

}  // namespace engine
