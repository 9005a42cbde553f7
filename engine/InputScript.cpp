#include "engine/InputScript.h"

#include <charconv>
#include <cmath>
#include <memory>
#include <sstream>

#include "engine/Camera.h"
#include "engine/Collider2D.h"
#include "engine/RectTransform.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/InputField.h"
#include "engine/ObjectPath.h"
#include "engine/Trace.h"
#include "engine/World.h"

namespace engine {
namespace {

// A whole word read as a finite number.
bool ReadFloat(std::istringstream& words, float& out) {
    std::string word;
    if (!(words >> word)) return false;
    auto [p, ec] = std::from_chars(word.data(), word.data() + word.size(), out);
    return ec == std::errc() && p == word.data() + word.size() && std::isfinite(out);
}

std::string FormatPoint(const float point[2]) {
    std::ostringstream text;
    text << point[0] << ' ' << point[1];
    return text.str();
}

// The screen point of a named world object's collider (an object of the board, not of a canvas);
// nothing for an interface object or without a main camera.
std::optional<Vector2> WorldTapPoint(const std::string& name) {
    GameObject* o = FindNamedPreferShown(name);
    if (!o || o->GetComponent<RectTransform>()) return std::nullopt;
    auto* collider = o->GetComponent<Collider2D>();
    Camera* camera = Camera::Main();
    if (!collider || !camera) return std::nullopt;
    Vector2 center = collider->WorldCenter();
    Vector3 screen = camera->WorldToScreenPoint({center.x, center.y, o->transform().Position().z});
    return Vector2{screen.x, screen.y};
}

}  // namespace

std::optional<InputScript> InputScript::Parse(const std::string& text, std::string& error) {
    InputScript script;
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        auto first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') continue;
        std::istringstream words(line.substr(first));
        std::string verb, name;
        words >> verb;
        Command c{Command::Kind::Wait, {}, {}, 0, number};
        auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(number) + ": " + why;
            return std::nullopt;
        };
        // A whole non-negative number.
        auto readCount = [&](int& out) {
            std::string count;
            words >> count;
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
        } else if (verb == "wait" || verb == "tap" || verb == "text") {
            if (!(words >> c.name)) return fail(verb + " takes an object name");
            c.kind = verb == "wait" ? Command::Kind::Wait : verb == "tap" ? Command::Kind::Tap : Command::Kind::Text;
            if (c.kind == Command::Kind::Text) {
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
    return "line " + std::to_string(c.line) + " (" + (c.kind == Command::Kind::Wait ? "wait " + c.name : "command") + ")";
}

void InputScript::Step() {
    while (!Done()) {
        const Command& c = mCommands[mNext];
        switch (c.kind) {
            case Command::Kind::Wait:
                if (!FindNamed(c.name, true)) return;
                break;
            case Command::Kind::Tap:
                Trace::Line("input", "tap " + c.name);
                if (auto point = WorldTapPoint(c.name)) Input::Post({InputKind::Tap, *point, {}, 0, {}, {}});
                else Input::Post({InputKind::Tap, {}, {}, 0, c.name, {}});
                break;
            case Command::Kind::Text: {
                GameObject* o = FindNamedPreferShown(c.name);
                InputField* field = o ? o->GetComponentInChildren<InputField>() : nullptr;
                if (!field) return;  // wait for it to appear
                Trace::Line("input", "text " + c.name);
                field->Type(c.text);
                break;
            }
            case Command::Kind::TapWorld: {
                Camera* camera = Camera::Main();
                if (!camera) return;  // wait for the board's camera
                Vector3 screen = camera->WorldToScreenPoint({c.from[0], c.from[1], 0});
                Trace::Line("input", "tapworld " + FormatPoint(c.from));
                Input::Post({InputKind::Tap, {screen.x, screen.y}, {}, 0, {}, {}});
                break;
            }
            case Command::Kind::Back:
                Trace::Line("input", "back");
                Input::PostBack();
                break;
            case Command::Kind::DragWorld: {
                Camera* camera = Camera::Main();
                if (!camera) return;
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
                    if (!FindNamed(c.name, true)) return;  // wait for it to be shown
                    Trace::Line("input", "hold " + c.name + " " + std::to_string(c.frames));
                    Input::Post({InputKind::Press, {}, {}, 0, c.name, {}});
                    mHolding = true;
                    mFramesLeft = c.frames;
                    return;
                }
                if (mFramesLeft > 0) {
                    --mFramesLeft;
                    return;
                }
                Input::Post({InputKind::Release, {}, {}, 0, c.name, {}});
                mHolding = false;
                mFramesLeft = -1;
                break;
            case Command::Kind::Frames:
                if (mFramesLeft < 0) mFramesLeft = c.frames;
                if (mFramesLeft > 0) {
                    --mFramesLeft;
                    return;
                }
                mFramesLeft = -1;
                break;
        }
        ++mNext;
        // One input command a frame, so each is delivered and answered before the next.
        if (c.kind != Command::Kind::Wait && c.kind != Command::Kind::Frames) return;
    }
}

}  // namespace engine
