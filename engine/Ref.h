// A weak handle to a game object or component: empty once the target is destroyed.
// Anything that lives across frames (routines, handlers, timers, pools) holds one of these,
// never a raw pointer.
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
    Ref(const std::shared_ptr<T>& target) : mTarget(target) {}
    template <typename U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : mTarget(other.Weak()) {}
    // From a raw pointer to a live object (shared from its owner).
    Ref(T* target) {
        if (target) mTarget = std::static_pointer_cast<T>(target->shared_from_this());
    }

    // The target while it is alive (not destroyed), otherwise null. Valid for the current frame.
    T* Get() const {
        auto p = mTarget.lock();
        return p && IsAlive(*p) ? p.get() : nullptr;
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& other) const { return !mTarget.owner_before(other.mTarget) && !other.mTarget.owner_before(mTarget); }
    const std::weak_ptr<T>& Weak() const { return mTarget; }
    void Reset() { mTarget.reset(); }

private:
    std::weak_ptr<T> mTarget;
};

}  // namespace engine
