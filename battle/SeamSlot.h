// A face of a component from a layer above the battle (a unit manager, a screen), held with the
// component that provides it: the slot answers null once that component is gone, so nothing keeps a
// pointer to a freed object across frames.
#pragma once
#include "engine/GameObject.h"
#include "engine/Ref.h"

template <typename Face>
class SeamSlot {
public:
    void Set(Face* face, engine::Component* owner) {
        mFace = owner ? face : nullptr;
        mOwner = engine::Ref<engine::Component>(owner);
    }
    // Clears the slot when `owner` holds it (a manager going away after a newer one came).
    void Clear(const engine::Component* owner) {
        if (mOwner.Get() == owner) Set(nullptr, nullptr);
    }
    Face* Get() const { return mOwner.Get() ? mFace : nullptr; }
    engine::Component* Owner() const { return mOwner.Get(); }

private:
    Face* mFace = nullptr;
    engine::Ref<engine::Component> mOwner;
};

