// The base of every window, dialog and screen widget that must stop working while the screen
// holding it is hidden. Behaviours form a tree that mirrors the object tree: each knows its
// nearest behaviour ancestor (its owner) and the behaviours it owns. Switching one off switches
// off everything beneath it in the same call; switching it on restores each to its own switch.
//
// A behaviour's effective state (its own switch and the state passed down to it) is applied as
// the component's enabled flag and as the flag of each SubCanvasBehaviour on its object.
// Behaviours may wake in any order: one that wakes above others adopts them.
#pragma once
#include <vector>

#include "engine/GameObject.h"
#include "engine/Ref.h"

class SubCanvasBehaviour;

class CanvasBehaviour : public engine::Component {
public:
    // Creation hook: links into the tree. Overrides call it first.
    void Awake() override;
    void OnTransformParentChanged() override;
    void OnDestroy() override;

    bool EnabledSelf() const { return mEnabledSelf; }
    // Stores the switch only; SetEnabled applies it.
    void SetEnabledSelf(bool enabled) { mEnabledSelf = enabled; }
    bool IgnoreParent() const { return mIgnoreParent; }
    // Refreshes only when the value changes.
    void SetIgnoreParent(bool ignore);

    // Hides Component::SetEnabled on purpose: a behaviour is switched through the tree.
    void SetEnabled(bool enable);
    void RefreshEnable();
    bool GetParentEnableRecursive() const;
    void RefreshEnabledRecursive(bool parentEnabled);
    void RegisterSubBehaviour(SubCanvasBehaviour* behaviour);
    void RefreshCanvasBehaviourHierarchy();

    CanvasBehaviour* OwnerBehaviour() const { return mOwnerBehaviour.Get(); }
    // Live children, in list order.
    std::vector<CanvasBehaviour*> ChildBehaviours() const;
    bool ParentEnabledCache() const { return mParentEnabledCache; }
    bool IsAwaken() const { return mIsAwaken; }
    // Live behaviours without an owner, in list order.
    static std::vector<CanvasBehaviour*> RootBehaviours();

protected:
    // Applies an effective state: the sub-behaviours' flags, then this component's own.
    virtual void OnSetEnabled(bool enable);
    // Windows and dialogs subscribe their handlers here when they are created.
    virtual void RegisterEventHandlers() {}

private:
    using Link = engine::Ref<CanvasBehaviour>;
    static std::vector<Link>& Roots();
    bool Owns(const CanvasBehaviour& other) const;  // other's object lies at or beneath ours
    void Detach();

    engine::Ref<CanvasBehaviour> mOwnerBehaviour;
    std::vector<Link> mChildBehaviours;
    std::vector<engine::Ref<SubCanvasBehaviour>> mSubBehaviours;
    bool mIsAwaken = false;
    bool mEnabledSelf = true;
    bool mParentEnabledCache = true;
    bool mIgnoreParent = false;
};

// A companion on the same object that follows its CanvasBehaviour's effective state.
class SubCanvasBehaviour : public engine::Component {
public:
    void Awake() override;
};
