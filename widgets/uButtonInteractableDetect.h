// Reports changes of its button's interactable flag made through MyInteractable.
#pragma once
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Signal.h"

class uButtonInteractableDetect : public engine::Component {
public:
    engine::Signal<bool> fireEvent;

    bool MyInteractable() const;
    // A value equal to the flag changes nothing and raises nothing.
    void SetMyInteractable(bool value);
    void OnInteractableChanged(bool interactable) { fireEvent.Invoke(interactable); }
};
