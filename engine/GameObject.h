// Game objects, their transform tree and their components.
//
// An object has a name, an active flag, a parent and ordered children, a transform, a layer,
// a tag and components. Roots belong to the active scene (or to the persistent set once marked
// with DontDestroyOnLoad); children belong to their parent. Destroy marks at once (the object
// tests as dead immediately) and frees at the end of the frame.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/Ref.h"
#include "engine/Vector.h"

namespace engine {

class Component;
class GameObject;
class Routine;
class Coroutine;

using GameObjectPtr = std::shared_ptr<GameObject>;

// Which per-frame hooks a component type may declare, so the world's Update and LateUpdate passes
// visit only those that can do something. A hook counts as absent only when name lookup from the
// type finds the base's own (public) one; any other declaration, visible or not, counts as present.
struct FrameHooks {
    bool update = true;  // Start or Update (Start comes with the first Update visit)
    bool lateUpdate = true;
};
// Absent when `&T::Hook` names the base's own member; a hook declared anywhere below it (public or
// not, or of another signature) is present.
#define BRACKMOOR_BASE_HOOK(T, Hook) (requires { requires std::is_same_v<decltype(&T::Hook), void (Component::*)()>; })
template <typename T>
constexpr FrameHooks FrameHooksOf() {
    constexpr bool start = !BRACKMOOR_BASE_HOOK(T, Start), update = !BRACKMOOR_BASE_HOOK(T, Update),
                   late = !BRACKMOOR_BASE_HOOK(T, LateUpdate);
    // LateUpdate waits for Start, which the Update pass runs: a late hook keeps the Update visit.
    return {start || update || late, late};
}
#undef BRACKMOOR_BASE_HOOK

class Transform {
public:
    explicit Transform(GameObject& owner) : mOwner(owner) {}

    Vector3 localPosition;
    Vector3 localScale = Vector3::One();
    float localRotation = 0;  // degrees about the view axis

    Vector3 Position() const;  // world position
    void SetPosition(Vector3 world);
    Vector3 LossyScale() const;

    GameObject& gameObject() const { return mOwner; }
    Transform* Parent() const;
    int ChildCount() const;
    Transform* GetChild(int index) const;
    // A descendant by name or "a/b/c" path; null when absent.
    Transform* Find(std::string_view path) const;
    void SetParent(GameObject* parent, bool worldPositionStays = true);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    void SetSiblingIndex(int index);
    int GetSiblingIndex() const;

private:
    GameObject& mOwner;
};

class GameObject : public std::enable_shared_from_this<GameObject> {
public:
    // A new active object under `parent`, or a root of the active scene.
    static GameObjectPtr Create(std::string name, GameObject* parent = nullptr);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& Name() const { return mName; }
    void SetName(std::string name) { mName = std::move(name); }
    int layer = 0;
    std::string tag;

    Transform& transform() { return mTransform; }
    const Transform& transform() const { return mTransform; }

    bool ActiveSelf() const { return mActiveSelf; }
    bool ActiveInHierarchy() const;
    void SetActive(bool active);
    bool IsDestroyed() const { return mDestroyed; }
    uint64_t Id() const { return mId; }

    GameObject* Parent() const { return mParent; }
    const std::vector<GameObjectPtr>& Children() const { return mChildren; }

    template <typename T, typename... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_shared<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c), FrameHooksOf<T>());
        return raw;
    }
    template <typename T>
    T* GetComponent() const {
        for (auto& c : mComponents)
            if (auto* t = dynamic_cast<T*>(c.get()); t && IsAlive(*c)) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : mComponents)
            if (auto* t = dynamic_cast<T*>(c.get()); t && IsAlive(*c)) out.push_back(t);
        return out;
    }
    // Self first, then descendants depth first.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy()) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto& child : mChildren)
            if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    // Self first, then ancestors.
    template <typename T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->mParent)
            if (auto* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::shared_ptr<Component>>& Components() const { return mComponents; }

    // Unity-style whole-scene lookup of an active object by name; null when absent.
    static GameObject* Find(std::string_view name);

private:
    friend class Transform;
    friend class Component;
    friend class World;
    friend class SceneManager;
    friend void Destroy(GameObject*);
    friend void DontDestroyOnLoad(GameObject*);
    GameObject(std::string name);

    void Attach(std::shared_ptr<Component> component, FrameHooks hooks);
    void PropagateActive(bool becameActive);
    void MarkDestroyed();
    template <typename T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !ActiveInHierarchy()) return;
        for (auto* t : GetComponents<T>()) out.push_back(t);
        for (auto& child : mChildren) child->CollectInChildren(out, includeInactive);
    }

    std::string mName;
    uint64_t mId;
    bool mActiveSelf = true;
    bool mDestroyed = false;
    GameObject* mParent = nullptr;
    std::vector<GameObjectPtr> mChildren;
    std::vector<std::shared_ptr<Component>> mComponents;
    Transform mTransform{*this};
};

// Behaviour attached to an object. Hooks run as the engine's frame says (see Engine.h).
class Component : public std::enable_shared_from_this<Component> {
public:
    Component() = default;
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject& gameObject() const { return *mObject; }
    Transform& transform() const { return mObject->transform(); }
    bool Enabled() const { return mEnabled; }
    void SetEnabled(bool enabled);
    // Enabled, awake and on an object active in the hierarchy.
    bool IsActiveAndEnabled() const;
    bool IsDestroyed() const { return mDestroyed || !mObject || mObject->IsDestroyed(); }

    template <typename T>
    T* GetComponent() const { return mObject->GetComponent<T>(); }
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const { return mObject->GetComponentInChildren<T>(includeInactive); }
    template <typename T>
    T* GetComponentInParent() const { return mObject->GetComponentInParent<T>(); }

    // Runs the routine at once up to its first wait; it dies with this object
    // (destroyed or deactivated). Refused, with an error logged, while the object is inactive.
    Coroutine StartCoroutine(Routine routine);
    void StopCoroutine(const Coroutine& coroutine);
    void StopAllCoroutines();

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTransformParentChanged() {}
    virtual void OnApplicationFocus(bool /*focus*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

    // Components freed since start-up (the world sweeps its lists only after one went).
    static uint64_t FreedCount() { return sFreed; }

private:
    friend class GameObject;
    friend class World;
    friend void Destroy(Component*);
    void Activate();    // Awake once, then OnEnable
    void Deactivate();  // OnDisable, routines stopped

    GameObject* mObject = nullptr;
    bool mEnabled = true;
    bool mAwake = false;
    bool mStarted = false;
    bool mLive = false;  // between OnEnable and OnDisable
    bool mDestroyed = false;
    static inline uint64_t sFreed = 0;
};

// Marks an object and its subtree dead now; they are freed at the end of the frame.
void Destroy(GameObject* object);
void Destroy(Component* component);
// Keeps a root object (or the root of the object's tree) alive across scene loads.
void DontDestroyOnLoad(GameObject* object);

inline bool IsAlive(const GameObject& object) { return !object.IsDestroyed(); }
inline bool IsAlive(const Component& component) { return !component.IsDestroyed(); }

}  // namespace engine
