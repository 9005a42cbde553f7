/*
 * Parses a line-based script into commands and plays them at the end of frames by posting input
 * events. Step works on the command at mNext and returns without advancing while its target is not
 * ready, so the same command is tried again on the next call. Progress within a command that spans
 * frames is kept in members such as mTyping, mHolding, mDragStep and mFramesLeft, which must be
 * back at rest before the next command starts. A failure skips the remaining commands and quits
 * the application.
 */
#include "engine/InputScript.h"

#include <charconv>
#include <cmath>
#include <memory>
#include <sstream>

#include "engine/Application.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/ObjectPath.h"
#include "engine/RectTransform.h"
#include "engine/ScreenTouch.h"
#include "engine/ScrollRect.h"
#include "engine/UiInput.h"
#include "engine/Trace.h"

namespace engine {
namespace {

// A whole word read as a finite number.
bool ReadFloat(std::istringstream& words, float& out) {
    std::string word;
    if (!(words >> word)) return false;
    auto [p, ec] = std::from_chars(word.data(), word.data() + word.size(), out);
    // The parse must end at the word's end, so "12px" is refused. The finite check is needed
    // because from_chars accepts "inf" and "nan".
    return ec == std::errc() && p == word.data() + word.size() && std::isfinite(out);
}

std::string FormatPoint(const float point[2]) {
    std::ostringstream text;
    text << point[0] << ' ' << point[1];
    return text.str();
}

const char* VerbOf(InputScript::Command::Kind kind) {
    using Kind = InputScript::Command::Kind;
    switch (kind) {
        case Kind::Wait: return "wait";
        case Kind::Tap: return "tap";
        case Kind::Text: return "text";
        case Kind::Back: return "back";
        case Kind::Frames: return "frames";
        case Kind::DragWorld: return "dragworld";
        case Kind::TapWorld: return "tapworld";
        case Kind::Hold: return "hold";
        case Kind::Scroll: return "scroll";
    }
    return "command";
}

}  // namespace

std::optional<InputScript> InputScript::Parse(const std::string& text, std::string& error) {
    InputScript script;
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        // getline leaves the carriage return of a CRLF line, which would otherwise become part of
        // the last word.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        auto first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') continue;
        std::istringstream words(line.substr(first));
        std::string verb, name;
        words >> verb;
        // The line number travels with the command, so that Pending can name it while the script
        // runs.
        Command c{Command::Kind::Wait, {}, {}, 0, number};
        auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(number) + ": " + why;
            return std::nullopt;
        };
        // A whole non-negative number.
        auto readCount = [&](int& out) {
            std::string count;
            words >> count;
            // A missing word leaves the string empty, which from_chars reports as an error, so
            // absent and malformed counts fail alike.
            auto [p, ec] = std::from_chars(count.data(), count.data() + count.size(), out);
            return ec == std::errc() && p == count.data() + count.size() && out >= 0;
        };
        if (verb == "back") {
            c.kind = Command::Kind::Back;
        } else if (verb == "frames") {
            if (!readCount(c.frames)) return fail("frames takes a whole number");
            c.kind = Command::Kind::Frames;
        } else if (verb == "hold") {
            std::string extra;
            // Reading one more word must fail; if it succeeds, the line has something after the
            // count.
            if (!(words >> c.name) || !readCount(c.frames) || (words >> extra))
                return fail("hold takes an object name and a whole number of frames");
            c.kind = Command::Kind::Hold;
        } else if (verb == "dragworld") {
            if (!ReadFloat(words, c.from[0]) || !ReadFloat(words, c.from[1]) || !ReadFloat(words, c.to[0]) ||
                !ReadFloat(words, c.to[1]))
                return fail("dragworld takes four numbers: X1 Y1 X2 Y2");
            c.kind = Command::Kind::DragWorld;
        } else if (verb == "tapworld") {
            std::string extra;
            if (!ReadFloat(words, c.from[0]) || !ReadFloat(words, c.from[1]) || (words >> extra))
                return fail("tapworld takes two numbers: X Y");
            c.kind = Command::Kind::TapWorld;
        } else if (verb == "wait" || verb == "tap" || verb == "text" || verb == "scroll") {
            if (!(words >> c.name)) return fail(verb + " takes an object name");
            c.kind = verb == "wait"   ? Command::Kind::Wait
                     : verb == "tap"  ? Command::Kind::Tap
                     : verb == "text" ? Command::Kind::Text
                                      : Command::Kind::Scroll;
            if (c.kind == Command::Kind::Text) {
                // Takes the rest of the line, inner spaces included, and drops the leading ones:
                // "text Name  hi there" types "hi there". Nothing after the name gives an empty
                // text.
                std::getline(words, c.text);
                auto start = c.text.find_first_not_of(' ');
                c.text = start == std::string::npos ? std::string() : c.text.substr(start);
            }
        } else {
            return fail("unknown command '" + verb + "'");
        }
        script.mCommands.push_back(std::move(c));
    }
    return script;
}

void InputScript::Attach(Engine& engine) {
    // The script outlives no engine: it is owned by the callback's shared state.
    auto self = std::make_shared<InputScript*>(this);
    engine.AddEndOfFrame([self] { (*self)->Step(); });
}

std::string InputScript::Pending() const {
    if (Done()) return {};
    const Command& c = mCommands[mNext];
    std::string what = VerbOf(c.kind);
    if (!c.name.empty()) what += " " + c.name;
    if (!mCoveredBy.empty()) what += ": " + mCoveredBy;
    return "line " + std::to_string(c.line) + " (" + what + ")";
}

void InputScript::Fail(const std::string& what) {
    mFailure = "input: " + what;
    Trace::Line("input", what);
    // Leaves no command to run, so later steps do nothing while the application quits.
    mNext = mCommands.size();
    Application::Quit(kFailedExitCode);
}

bool InputScript::WaitOutCover(const std::string& what) {
    // Counts blocked attempts across frames. With a grace of 2, the first two calls wait and the
    // third fails. Both paths return false, so callers can return the result directly.
    if (mCoveredFrames++ < kCoverGraceFrames) {
        mCoveredBy = what;
        return false;
    }
    Fail(what);
    return false;
}

bool InputScript::Touch(const Command& c, std::string_view verb, bool hold) {
    auto touch = TouchNamed(c.name, hold ? ScreenTouch::Aim::Handler : ScreenTouch::Aim::Control);
    // An object not yet shown does not use up the grace frames; only one that is shown but not
    // reached does.
    if (!touch) return false;  // wait for it to be shown
    if (!touch->Reached()) return WaitOutCover(touch->Describe(verb));
    // A successful touch clears the count, so the next command starts with its full grace.
    mCoveredFrames = 0;
    mCoveredBy.clear();
    mHoldPoint = touch->point;
    mFinger.Press(touch->point);
    // A tap presses and releases in the same step; a hold leaves the finger down for Step to lift
    // at mHoldPoint.
    if (!hold) mFinger.Release(touch->point);
    return true;
}

bool InputScript::ScrollTo(const Command& c) {
    GameObject* row = FindNamed(c.name, true);
    if (!row) return false;  // wait for the list to hold it
    // Tested before any turn is made, so a row already in view needs no scrolling, and a turn
    // posted in one frame is judged in the next.
    if (ShownCentre(*row)) {
        mTurns = 0;
        mCoveredFrames = 0;
        mCoveredBy.clear();
        return true;
    }
    ScrollRect* list = row->GetComponentInParent<ScrollRect>();
    auto* rect = row->GetComponent<RectTransform>();
    // The view is empty both when no list encloses the row and when the list gives no clip
    // rectangle.
    auto view = list ? list->ClipRect() : std::nullopt;
    if (!rect || !view) {
        Fail("scroll " + FullPath(*row) + " lies in no list");
        return false;
    }
    ScreenTouch wheel;
    wheel.named = &list->gameObject();
    wheel.point = view->Center();
    // The event will be posted at the view's centre, so what lies there must belong to the list
    // before a turn is spent.
    Graphic* hit = UiInput::Raycast(wheel.point);
    wheel.reached = hit ? &hit->gameObject() : nullptr;
    if (!wheel.Reached()) {
        WaitOutCover(wheel.Describe("scroll"));
        return false;
    }
    // Bounds the attempts, so a row the list cannot bring into view ends in a failure instead of
    // an endless retry.
    if (mTurns++ >= kMaxScrollTurns) {
        Fail("scroll " + FullPath(*row) + " did not come into its list's view");
        return false;
    }
    if (mTurns == 1) Trace::Line("input", "scroll " + c.name);
    // Brings the row's centre to the middle of the view; the list keeps within its content.
    InputEvent turn;
    turn.kind = InputKind::Scroll;
    turn.position = wheel.point;
    // With the view's centre at y 300 and the row's at y 100, the delta is +200, the distance the
    // row has to move.
    turn.delta = wheel.point - rect->ScreenRect().Center();
    Input::Post(std::move(turn));
    return false;
}

void InputScript::Step() {
    // Waits that are met and frame counts that have run out go straight on to the next command
    // within the same call.
    while (!Done()) {
        const Command& c = mCommands[mNext];
        switch (c.kind) {
            case Command::Kind::Wait:
                if (!FindShown(c.name)) return;
                break;
            case Command::Kind::Tap:
                if (!Touch(c, "tap", false)) return;
                Trace::Line("input", "tap " + c.name);
                break;
            case Command::Kind::Text:
                // The field is tapped in one frame, the text typed into it in the next.
                if (!mTyping) {
                    if (!Touch(c, "text", false)) return;
                    Trace::Line("input", "text " + c.name);
                    mTyping = true;
                    return;
                }
                mTyping = false;
                Input::Post({InputKind::Text, {}, {}, 0, c.text});
                break;
            case Command::Kind::TapWorld: {
                Camera* camera = Camera::Main();
                if (!camera) return;  // wait for the board's camera
                // Converted when the event is posted, so the tap follows wherever the camera
                // stands at that moment.
                Vector3 screen = camera->WorldToScreenPoint({c.from[0], c.from[1], 0});
                Trace::Line("input", "tapworld " + FormatPoint(c.from));
                Input::Post({InputKind::Tap, {screen.x, screen.y}, {}, 0, {}});
                break;
            }
            case Command::Kind::Back:
                Trace::Line("input", "back");
                Input::PostBack();
                break;
            case Command::Kind::DragWorld: {
                Camera* camera = Camera::Main();
                if (!camera) return;
                // Step 0 begins at the start point; steps 1 and 2 move and end at the target. Each
                // is converted afresh with the current camera.
                const float* world = mDragStep == 0 ? c.from : c.to;
                Vector3 screen = camera->WorldToScreenPoint({world[0], world[1], 0});
                Vector2 point{screen.x, screen.y};
                InputEvent e;
                e.position = point;
                if (mDragStep == 0) {
                    Trace::Line("input", "dragworld " + FormatPoint(c.from) + " " + FormatPoint(c.to));
                    e.kind = InputKind::DragBegin;
                    mDragStart = point;
                } else if (mDragStep == 1) {
                    e.kind = InputKind::DragMove;
                    // The single move carries the whole path: from screen (100, 100) to (300, 100)
                    // the delta is (200, 0).
                    e.delta = point - mDragStart;
                } else {
                    e.kind = InputKind::DragEnd;
                }
                Input::Post(std::move(e));
                if (++mDragStep < 3) return;  // one step a frame
                mDragStep = 0;
                break;
            }
            case Command::Kind::Hold:
                if (!mHolding) {
                    if (!Touch(c, "hold", true)) return;
                    Trace::Line("input", "hold " + c.name + " " + std::to_string(c.frames));
                    mHolding = true;
                    // For a hold of 2, the next two steps count down and the third posts the
                    // release; a hold of 0 releases on the next step.
                    mFramesLeft = c.frames;
                    return;
                }
                if (mFramesLeft > 0) {
                    --mFramesLeft;
                    return;
                }
                mFinger.Release(mHoldPoint);  // lifted where it went down
                mHolding = false;
                // Here -1 means that no count is running; a leftover 0 would make a following
                // frames command finish at once.
                mFramesLeft = -1;
                break;
            case Command::Kind::Scroll:
                if (!ScrollTo(c)) return;
                break;
            case Command::Kind::Frames:
                // Loads the count on the first visit only. "frames 2" returns twice and passes on
                // the third step, while "frames 0" passes immediately.
                if (mFramesLeft < 0) mFramesLeft = c.frames;
                if (mFramesLeft > 0) {
                    --mFramesLeft;
                    return;
                }
                mFramesLeft = -1;
                break;
        }
        // The reference c still names the finished command after this, which the check below
        // relies on.
        ++mNext;
        // One input command a frame, so each is delivered and answered before the next.
        if (c.kind != Command::Kind::Wait && c.kind != Command::Kind::Frames) return;
    }
}

}  // namespace engine
