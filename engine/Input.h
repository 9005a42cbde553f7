// Input events: taps, drags, keys and the back key. Presenters and scripts post them; the engine
// delivers the queue at the start of each frame, to its listeners and to this frame's queries.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/Vector.h"

namespace engine {

// Press and Release are a touch held in place: down on the control, then up, frames later.
enum class InputKind { Tap, DragBegin, DragMove, DragEnd, Scroll, Key, Back, Text, Press, Release };

struct InputEvent {
    InputKind kind = InputKind::Tap;
    Vector2 position;   // screen pixels of the reference resolution, origin bottom-left
    Vector2 delta;      // drags and scrolls
    int key = 0;        // key code for Key
    std::string text;   // Text
    // Tap, DragBegin: the touch's down came before as a Press of its own (a real pointer held in its
    // frames); the tap or the drag's end brings only its up.
    bool afterPress = false;
};

class Input {
public:
    static void Post(InputEvent event);
    static void PostBack() { Post({InputKind::Back, {}, {}, 0, {}}); }

    // Events delivered this frame.
    static const std::vector<InputEvent>& FrameEvents();
    // The event the listeners are being given now (its place in FrameEvents), or -1 outside the
    // delivery: what a handler acts on, for those that keep a record of what moved them.
    static int DeliveringIndex();
    static bool BackPressed();  // a back key this frame

    using Listener = std::function<void(const InputEvent&)>;
    static int AddListener(Listener listener);
    static void RemoveListener(int id);

    // Engine: moves the queue into this frame's events and calls the listeners.
    static void Deliver();
    static void Reset();
};

}  // namespace engine
