/*
 * Keeps the object tree, its active state and component lifetimes in step. Objects are owned
 * through shared pointers held by their parent's child list or by the world's root lists, while
 * mParent is a plain back link, so a change of parent must edit both sides. A change of active
 * state runs down the subtree through PropagateActive, which reaches the components' Activate and
 * Deactivate and so their hooks. Destruction first marks and stops coroutines, then hands a shared
 * pointer to the world's queue.
 */
#include "engine/GameObject.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/Log.h"
#include "engine/Routine.h"
#include "engine/World.h"

namespace engine {
namespace {
uint64_t gNextObjectId = 1;

// The list that holds an object: its parent's children, or the roots it sits in.
std::vector<GameObjectPtr>& OwnerList(GameObject& object, GameObject* parent) {
    if (parent) return const_cast<std::vector<GameObjectPtr>&>(parent->Children());
    auto& world = World::Current();
    // A root missing from the persistent list is taken to be a scene root, so this must be asked
    // before the object is erased from its list.
    for (auto& root : world.persistentRoots)
        if (root.get() == &object) return world.persistentRoots;
    return world.sceneRoots;
}

float WorldRotation(const GameObject* o) {
    float r = 0;
    // Angles turn about one axis, so they simply add: 15 degrees under a parent at 30 gives 45. A
    // null object gives 0.
    for (; o; o = o->Parent()) r += o->transform().localRotation;
    return r;
}

Vector3 Rotate(Vector3 v, float degrees) {
    // Positive degrees turn counterclockwise: (1, 0) by 90 becomes (0, 1). Zero returns the vector
    // untouched by rounding.
    if (degrees == 0) return v;
    float rad = degrees * std::numbers::pi_v<float> / 180.0f;
    float c = std::cos(rad), s = std::sin(rad);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}
}  // namespace

// ---- Transform -------------------------------------------------------------------------------

Vector3 Transform::Position() const {
    GameObject* parent = mOwner.Parent();
    if (!parent) return localPosition;
    const Transform& pt = parent->transform();
    // Scale first, then rotation, then offset. With a root parent at (10, 0), scale 2 and 90
    // degrees, local (1, 0) becomes (2, 0), then (0, 2), then (10, 2).
    return pt.Position() + Rotate(localPosition.Scaled(pt.LossyScale()), WorldRotation(parent));
}

void Transform::SetPosition(Vector3 world) {
    GameObject* parent = mOwner.Parent();
    if (!parent) {
        localPosition = world;
        return;
    }
    const Transform& pt = parent->transform();
    // Undoes Position in reverse order: (10, 2) under that same parent gives (0, 2), turned back
    // to (2, 0), divided to (1, 0).
    Vector3 d = Rotate(world - pt.Position(), -WorldRotation(parent));
    Vector3 s = pt.LossyScale();
    // An axis scaled to zero has no inverse; its local coordinate becomes 0 instead of infinity or
    // NaN.
    auto div = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
    localPosition = {div(d.x, s.x), div(d.y, s.y), div(d.z, s.z)};
}

Vector3 Transform::LossyScale() const {
    Vector3 s = localScale;
    for (GameObject* p = mOwner.Parent(); p; p = p->Parent()) s = s.Scaled(p->transform().localScale);
    return s;
}

Transform* Transform::Parent() const { return mOwner.Parent() ? &mOwner.Parent()->transform() : nullptr; }
int Transform::ChildCount() const { return static_cast<int>(mOwner.Children().size()); }

Transform* Transform::GetChild(int index) const {
    const auto& children = mOwner.Children();
    if (index < 0 || index >= static_cast<int>(children.size())) {
        Log::Error("Transform::GetChild: index " + std::to_string(index) + " out of range on '" + mOwner.Name() + "'");
        return nullptr;
    }
    return &children[static_cast<std::size_t>(index)]->transform();
}

Transform* Transform::Find(std::string_view path) const {
    const GameObject* current = &mOwner;
    // Each part is matched against direct children only, so "a/b" looks for "a" here and then "b"
    // below it. An empty path returns this transform.
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        const GameObject* next = nullptr;
        for (auto& child : current->Children())
            if (!child->IsDestroyed() && child->Name() == part) {
                next = child.get();
                break;
            }
        if (!next) return nullptr;
        current = next;
    }
    return const_cast<Transform*>(&current->transform());
}

void Transform::SetParent(GameObject* parent, bool worldPositionStays) {
    GameObject& self = mOwner;
    if (parent == self.mParent) return;
    // The walk starts at the new parent itself, so it refuses both self-parenting and a cycle,
    // which would make the upward loops endless.
    for (GameObject* p = parent; p; p = p->Parent())
        if (p == &self) {
            Log::Error("Transform::SetParent: '" + self.Name() + "' cannot become its own descendant");
            return;
        }
    // Position and active state depend on the ancestors, so both are read before the link changes.
    Vector3 world = Position();
    bool wasActive = self.ActiveInHierarchy();
    // The list may hold the last owner; without this pointer the erase could free the object in
    // mid-move.
    auto keep = self.shared_from_this();
    auto& from = OwnerList(self, self.mParent);
    std::erase(from, keep);
    self.mParent = parent;
    if (parent)
        parent->mChildren.push_back(keep);
    else
        World::Current().sceneRoots.push_back(keep);
    // Only the position is restored; local rotation and scale stay as they are and now combine
    // with the new ancestors.
    if (worldPositionStays) SetPosition(world);
    // Indexing rather than iterators, because a hook may add a component and reallocate the
    // vector.
    for (std::size_t i = 0; i < self.mComponents.size(); ++i) self.mComponents[i]->OnTransformParentChanged();
    bool nowActive = self.ActiveInHierarchy();
    if (wasActive != nowActive) self.PropagateActive(nowActive);
}

void Transform::SetSiblingIndex(int index) {
    auto& list = OwnerList(mOwner, mOwner.Parent());
    auto keep = mOwner.shared_from_this();
    std::erase(list, keep);
    // The index counts positions after removal: moving A to 1 in A, B, C leaves B, C and then
    // gives B, A, C.
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, keep);
}
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }
int Transform::GetSiblingIndex() const {
    auto& list = OwnerList(mOwner, mOwner.Parent());
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == &mOwner) return static_cast<int>(i);
    return -1;
}

// ---- GameObject ------------------------------------------------------------------------------

GameObject::GameObject(std::string name) : mName(std::move(name)), mId(gNextObjectId++) {}
GameObject::~GameObject() = default;

GameObjectPtr GameObject::Create(std::string name, GameObject* parent) {
    // The constructor is private, out of reach of std::make_shared.
    GameObjectPtr object(new GameObject(std::move(name)));
    if (parent) {
        object->mParent = parent;
        parent->mChildren.push_back(object);
    } else {
        World::Current().sceneRoots.push_back(object);
    }
    return object;
}

bool GameObject::ActiveInHierarchy() const {
    for (const GameObject* o = this; o; o = o->mParent)
        if (!o->mActiveSelf) return false;
    return true;
}

void GameObject::SetActive(bool active) {
    if (active == mActiveSelf) return;
    bool was = ActiveInHierarchy();
    mActiveSelf = active;
    bool now = ActiveInHierarchy();
    // Under an inactive parent both states are false, so only the flag changes and no hook runs.
    if (was != now && !mDestroyed) PropagateActive(now);
}

void GameObject::PropagateActive(bool becameActive) {
    auto keep = shared_from_this();
    for (std::size_t i = 0; i < mComponents.size(); ++i) {
        if (becameActive != ActiveInHierarchy()) return;  // a hook switched us back
        // The copied pointer keeps the component alive while its own hook runs.
        auto c = mComponents[i];
        if (becameActive)
            c->Activate();
        else
            c->Deactivate();
    }
    for (std::size_t i = 0; i < mChildren.size(); ++i) {
        auto child = mChildren[i];
        // A child switched off by its own flag was inactive before and stays so, along with its
        // subtree.
        if (child->mActiveSelf && !child->mDestroyed) child->PropagateActive(becameActive);
    }
}

void GameObject::Attach(std::shared_ptr<Component> component, FrameHooks hooks) {
    component->mObject = this;
    mComponents.push_back(component);
    // Registered before activation, so the world already holds the component when Awake runs. On
    // an inactive object, Awake waits for PropagateActive.
    World::Current().Register(component, hooks);
    if (ActiveInHierarchy() && !mDestroyed) component->Activate();
}

void GameObject::MarkDestroyed() {
    // Also ends the recursion at a child destroyed earlier, whose subtree is already marked.
    if (mDestroyed) return;
    mDestroyed = true;
    for (auto& c : mComponents) Scheduler::Current().StopOwnedBy(c.get());
    for (auto& child : mChildren) child->MarkDestroyed();
}

GameObject* GameObject::Find(std::string_view name) {
    struct Search {
        static GameObject* In(const std::vector<GameObjectPtr>& list, std::string_view name) {
            for (auto& o : list) {
                // An inactive object hides its whole subtree from the search, which goes depth
                // first and tries scene roots before persistent ones.
                if (o->IsDestroyed() || !o->ActiveSelf()) continue;
                if (o->Name() == name) return o.get();
                if (auto* found = In(o->Children(), name)) return found;
            }
            return nullptr;
        }
    };
    auto& world = World::Current();
    if (auto* o = Search::In(world.sceneRoots, name)) return o;
    return Search::In(world.persistentRoots, name);
}

void Destroy(GameObject* object) {
    if (!object || object->IsDestroyed()) return;
    object->MarkDestroyed();
    // Only the top object is queued; its children remain owned by its child list.
    World::Current().QueueFree(object->shared_from_this());
}

void Destroy(Component* component) {
    if (!component || component->mDestroyed) return;
    component->mDestroyed = true;
    Scheduler::Current().StopOwnedBy(component);
    World::Current().QueueFree(component->shared_from_this());
}

void DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    while (object->Parent()) object = object->Parent();
    auto& world = World::Current();
    auto keep = object->shared_from_this();
    // Nothing is erased for a root that is already persistent, so a repeated call adds no
    // duplicate.
    if (std::erase(world.sceneRoots, keep) > 0) world.persistentRoots.push_back(keep);
}

// ---- Component -------------------------------------------------------------------------------

Component::~Component() { ++sFreed; }

void Component::Activate() {
    if (IsDestroyed()) return;
    if (!mAwake) {
        // Set before the call, so a hook that leads back here cannot run Awake twice.
        mAwake = true;
        Awake();
    }
    // Checked after Awake, which may have disabled, destroyed or deactivated the component. mLive
    // keeps OnEnable from running twice without an OnDisable between.
    if (mEnabled && !mLive && !IsDestroyed() && mObject->ActiveInHierarchy()) {
        mLive = true;
        OnEnable();
    }
}

void Component::Deactivate() {
    if (mLive) {
        mLive = false;
        OnDisable();
    }
    // Runs even if the component was disabled, since disabling alone leaves its coroutines
    // running.
    Scheduler::Current().StopOwnedBy(this);
}

void Component::SetEnabled(bool enabled) {
    if (enabled == mEnabled) return;
    mEnabled = enabled;
    // On an inactive object only the flag is stored; Activate reads it later.
    if (!mObject || !mObject->ActiveInHierarchy()) return;
    if (enabled)
        Activate();
    else if (mLive) {
        mLive = false;
        OnDisable();
    }
}

bool Component::IsActiveAndEnabled() const { return mLive && !IsDestroyed(); }

Coroutine Component::StartCoroutine(Routine routine) {
    // IsDestroyed covers a missing object too, so it must come before the dereference.
    if (IsDestroyed() || !mObject->ActiveInHierarchy()) {
        Log::Error("Coroutine couldn't be started because the game object '" + (mObject ? mObject->Name() : std::string()) +
                   "' is inactive");
        return Coroutine(std::make_shared<CoroutineState>(CoroutineState{true, false, {}}));
    }
    return Scheduler::Current().Start(std::move(routine), this);
}

void Component::StopCoroutine(const Coroutine& coroutine) { Scheduler::Current().Stop(coroutine); }
void Component::StopAllCoroutines() { Scheduler::Current().StopOwnedBy(this); }

}  // namespace engine
