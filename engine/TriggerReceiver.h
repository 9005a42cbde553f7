// Implemented by components that want to hear when a collider on their object starts or stops
// touching another (at least one of the two being a trigger). Called in the trigger phase.
#pragma once

namespace engine {

class Collider2D;

class TriggerReceiver {
public:
    virtual ~TriggerReceiver() = default;
    virtual void OnTriggerEnter2D(Collider2D* /*other*/) {}
    virtual void OnTriggerExit2D(Collider2D* /*other*/) {}
};

}  // namespace engine
