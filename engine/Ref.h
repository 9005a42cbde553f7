// A weak handle to a game object or component: empty once the target is destroyed.
// Anything that lives across frames (routines, handlers, timers, pools) holds one of these,
// never a raw pointer. Get() is on every unit's per-frame path: it tests the handle without taking
// a share of the target (the pointer kept beside the handle is read only while the target lives).
#pragma once
#include <memory>

namespace engine {

class GameObject;
class Component;
bool IsAlive(const GameObject& object);
bool IsAlive(const Component& component);

template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(const std::shared_ptr<T>& target) : mTarget(target), mRaw(target.get()) {}
    // A freed target converts to an empty handle's pointer (a cast through a freed object is void).
    template <typename U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : mTarget(other.Weak()), mRaw(other.Weak().expired() ? nullptr : other.Raw()) {}
    // From a raw pointer to a live object (shared from its owner).
    Ref(T* target) {
        if (target) {
            mTarget = std::static_pointer_cast<T>(target->shared_from_this());
            mRaw = target;
        }
    }

    // The target while it is alive (not destroyed), otherwise null. Valid for the current frame.
    T* Get() const { return mRaw && !mTarget.expired() && IsAlive(*mRaw) ? mRaw : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& other) const { return !mTarget.owner_before(other.mTarget) && !other.mTarget.owner_before(mTarget); }
    const std::weak_ptr<T>& Weak() const { return mTarget; }
    // The target's address, whether or not it still lives; dereference only after Weak() shows it does.
    T* Raw() const { return mRaw; }
    void Reset() {
        mTarget.reset();
        mRaw = nullptr;
    }

private:
    std::weak_ptr<T> mTarget;
    T* mRaw = nullptr;
};

}  // namespace engine
