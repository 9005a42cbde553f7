/*
 * Keeps the behaviour tree in step with the object tree and passes enabled states down it. Waking
 * or moving an object runs RefreshCanvasBehaviourHierarchy, which unlinks the behaviour, finds its
 * owner, adopts behaviours beneath it and then refreshes the states. A linked behaviour sits in
 * one list, its owner's children or the shared Roots, and mOwnerBehaviour must agree with that
 * list. OnDestroy hands the children on to the owner, or to Roots.
 */
#include "framework/CanvasBehaviour.h"

#include <algorithm>

#include "engine/Log.h"

namespace {
bool IsAtOrBeneath(const engine::GameObject* object, const engine::GameObject* ancestor) {
    // An object counts as beneath itself, so callers must rule out the behaviour they start from.
    for (const engine::GameObject* o = object; o; o = o->Parent())
        if (o == ancestor) return true;
    return false;
}
}  // namespace

std::vector<CanvasBehaviour::Link>& CanvasBehaviour::Roots() {
    static std::vector<Link> roots;
    return roots;
}

std::vector<CanvasBehaviour*> CanvasBehaviour::RootBehaviours() {
    std::vector<CanvasBehaviour*> out;
    for (auto& r : Roots())
        if (auto* b = r.Get()) out.push_back(b);
    return out;
}

std::vector<CanvasBehaviour*> CanvasBehaviour::ChildBehaviours() const {
    std::vector<CanvasBehaviour*> out;
    for (auto& c : mChildBehaviours)
        if (auto* b = c.Get()) out.push_back(b);
    return out;
}

void CanvasBehaviour::Awake() {
    RefreshCanvasBehaviourHierarchy();
    mIsAwaken = true;
}

void CanvasBehaviour::OnTransformParentChanged() {
    // A move before Awake needs no work, since Awake links from the final place.
    if (mIsAwaken) RefreshCanvasBehaviourHierarchy();
}

bool CanvasBehaviour::Owns(const CanvasBehaviour& other) const {
    return IsAtOrBeneath(&other.gameObject(), &gameObject());
}

// Takes this behaviour out of the list that holds it; on the first refresh it is in none and
// nothing is erased. Its children stay with it.
void CanvasBehaviour::Detach() {
    Link self(this);
    // The owner may itself be on its way out; its list is still the one that holds us.
    if (auto owner = mOwnerBehaviour.Weak().lock())
        std::erase(owner->mChildBehaviours, self);
    else
        std::erase(Roots(), self);
    mOwnerBehaviour.Reset();
}

void CanvasBehaviour::RefreshCanvasBehaviourHierarchy() {
    // This must come first: Detach finds the old list through mOwnerBehaviour, which the search
    // below overwrites.
    Detach();
    Link self(this);

    for (engine::GameObject* o = gameObject().Parent(); o; o = o->Parent())
        if (auto* found = o->GetComponent<CanvasBehaviour>()) {
            mOwnerBehaviour = Link(found);
            break;
        }

    auto& roots = Roots();
    // Walking backwards lets an entry be erased without shifting those still to be visited.
    for (std::size_t i = roots.size(); i-- > 0;) {
        CanvasBehaviour* root = roots[i].Get();
        if (!root) {
            roots.erase(roots.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (root == this || !Owns(*root)) continue;
        root->mOwnerBehaviour = self;
        roots.erase(roots.begin() + static_cast<std::ptrdiff_t>(i));
        mChildBehaviours.push_back(Link(root));
    }

    // A behaviour waking between two linked ones takes over the lower one. If A owns C and B wakes
    // between them, C moves from A's list to B's.
    if (CanvasBehaviour* owner = mOwnerBehaviour.Get()) {
        auto& siblings = owner->mChildBehaviours;
        for (std::size_t i = siblings.size(); i-- > 0;) {
            CanvasBehaviour* sibling = siblings[i].Get();
            if (!sibling || sibling == this || !Owns(*sibling)) continue;
            sibling->mOwnerBehaviour = self;
            mChildBehaviours.push_back(siblings[i]);
            siblings.erase(siblings.begin() + static_cast<std::ptrdiff_t>(i));
        }
        siblings.push_back(self);
    } else {
        roots.push_back(self);
    }
    // The new owner may be off, so the state is passed again to this behaviour and all it adopted.
    RefreshEnable();
}

void CanvasBehaviour::OnDestroy() {
    // The owner is taken before Detach, which resets the link.
    auto owner = mOwnerBehaviour.Weak().lock();
    Detach();
    for (auto& child : mChildBehaviours) {
        auto c = child.Weak().lock();
        if (!c) continue;
        if (owner) {
            c->mOwnerBehaviour = Link(owner);
            owner->mChildBehaviours.push_back(child);
        } else {
            c->mOwnerBehaviour.Reset();
            Roots().push_back(child);
        }
    }
    mChildBehaviours.clear();
}

void CanvasBehaviour::SetIgnoreParent(bool ignore) {
    if (mIgnoreParent == ignore) return;
    mIgnoreParent = ignore;
    RefreshEnable();
}

void CanvasBehaviour::SetEnabled(bool enable) {
    mEnabledSelf = enable;
    // This refreshes even if the value is unchanged, so a switch stored by SetEnabledSelf still
    // gets applied.
    RefreshEnable();
}

void CanvasBehaviour::RefreshEnable() { RefreshEnabledRecursive(mIgnoreParent ? true : GetParentEnableRecursive()); }

// Reads the switches themselves up to the root, not the cached states, so one stored but not yet
// applied counts. With A on and B off beneath it, C beneath B gets false.
bool CanvasBehaviour::GetParentEnableRecursive() const {
    const CanvasBehaviour* owner = mOwnerBehaviour.Get();
    if (!owner) return true;
    return owner->GetParentEnableRecursive() && owner->mEnabledSelf;
}

void CanvasBehaviour::RefreshEnabledRecursive(bool parentEnabled) {
    mParentEnabledCache = parentEnabled;
    // A child that is off itself stays off when its parent comes back on.
    bool effective = mEnabledSelf && parentEnabled;
    OnSetEnabled(effective);
    // A child's hook may re-link the tree; walk a copy.
    auto children = mChildBehaviours;
    for (auto& child : children)
        if (auto* c = child.Get()) c->RefreshEnabledRecursive(effective);
}

void CanvasBehaviour::OnSetEnabled(bool enable) {
    for (auto& sub : mSubBehaviours)
        if (auto* s = sub.Get()) s->SetEnabled(enable);
    // The base must be named: this class's own SetEnabled would refresh the tree and come back
    // here without end.
    engine::Component::SetEnabled(enable);
}

void CanvasBehaviour::RegisterSubBehaviour(SubCanvasBehaviour* behaviour) {
    if (!behaviour) return;
    mSubBehaviours.push_back(engine::Ref<SubCanvasBehaviour>(behaviour));
    // A late companion takes the current state at once instead of waiting for the next refresh.
    behaviour->SetEnabled(Enabled());
}

void SubCanvasBehaviour::Awake() {
    if (auto* owner = GetComponent<CanvasBehaviour>())
        owner->RegisterSubBehaviour(this);
    else
        engine::Log::Error("SubCanvasBehaviour on '" + gameObject().Name() + "' has no CanvasBehaviour beside it");
}
