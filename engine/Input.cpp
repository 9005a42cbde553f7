/*
 * Collects posted events in gQueue until Deliver moves them to gFrame, where queries read them
 * until the next delivery or reset. Listeners receive them in posting order, and an event posted
 * by a listener waits for the next delivery.
 */
#include "engine/Input.h"

#include <algorithm>

namespace engine {
namespace {
std::vector<InputEvent> gQueue, gFrame;
std::vector<std::pair<int, Input::Listener>> gListeners;
int gNextListener = 1;
int gDelivering = -1;
}  // namespace

void Input::Post(InputEvent event) { gQueue.push_back(std::move(event)); }
const std::vector<InputEvent>& Input::FrameEvents() { return gFrame; }
int Input::DeliveringIndex() { return gDelivering; }

bool Input::BackPressed() {
    return std::any_of(gFrame.begin(), gFrame.end(), [](auto& e) { return e.kind == InputKind::Back; });
}

int Input::AddListener(Listener listener) {
    int id = gNextListener++;
    gListeners.emplace_back(id, std::move(listener));
    return id;
}

void Input::RemoveListener(int id) {
    std::erase_if(gListeners, [id](auto& p) { return p.first == id; });
}

void Input::Deliver() {
    gFrame = std::move(gQueue);
    gQueue.clear();
    for (std::size_t i = 0; i < gFrame.size(); ++i) {
        gDelivering = static_cast<int>(i);
        // Iterating a copy lets a listener add or remove listeners; the change takes effect from
        // the next event.
        auto listeners = gListeners;
        for (auto& [id, l] : listeners) l(gFrame[i]);
    }
    gDelivering = -1;
}

void Input::Reset() {
    gQueue.clear();
    gFrame.clear();
    gListeners.clear();
    gDelivering = -1;
}

}  // namespace engine
