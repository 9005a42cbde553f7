/*
 * Checks when component hooks, coroutines and systems run within a frame, and which effects of
 * activating, destroying or reparenting come at once and which wait. Components append lines to a
 * shared trace through a global pointer, and a test compares the whole list with the order it
 * expects. Awake and OnEnable can run during setup, before a frame is stepped, so several tests
 * clear the trace before the part they check. Time passes only by stepping the fixture's engine.
 */
#include <string>
#include <vector>

#include "EngineFixture.h"

using namespace engine;

namespace {
// Points at the running test's trace and is null between tests.
std::vector<std::string>* gTrace = nullptr;

struct Recorder : Component {
    std::string id;
    explicit Recorder(std::string name) : id(std::move(name)) {}
    void Add(const char* what) {
        // The id comes first, so two recorders on one object can be told apart, as in "b.Update".
        if (gTrace) gTrace->push_back(id + "." + what);
    }
    void Awake() override { Add("Awake"); }
    void OnEnable() override { Add("OnEnable"); }
    void Start() override { Add("Start"); }
    void Update() override { Add("Update"); }
    void LateUpdate() override { Add("LateUpdate"); }
    void OnDisable() override { Add("OnDisable"); }
    void OnDestroy() override { Add("OnDestroy"); }
};

Routine CoMark(std::vector<std::string>* t) {
    for (;;) {
        // Waits before its first mark, so starting the routine writes nothing and each later frame
        // adds one line.
        co_await NextFrame();
        t->push_back("routine");
    }
}

struct SystemProbe {
    std::vector<std::string>* t;
};
}  // namespace

class GameObjectTest : public EngineTest {
protected:
    GameObjectTest() { gTrace = &trace; }
    // The engine lives in the base class and outlives trace, which is destroyed right after this
    // body. With the pointer cleared, a Recorder hook called while the engine goes down writes
    // nothing instead of touching a dead vector.
    ~GameObjectTest() override { gTrace = nullptr; }
    std::vector<std::string> trace;
};

TEST_F(GameObjectTest, FrameOrderIsUpdateRoutinesLateUpdateSystemsFree) {
    auto a = GameObject::Create("a");
    auto* ra = a->AddComponent<Recorder>("a");
    a->AddComponent<Recorder>("b");
    ra->StartCoroutine(CoMark(&trace));
    // Registered before the animation system yet expected after it: the phase sets the order, not
    // the order of adding.
    eng.AddSystem(Engine::Phase::Triggers, [this] { trace.push_back("triggers"); });
    eng.AddSystem(Engine::Phase::Animation, [this] { trace.push_back("animation"); });
    eng.AddEndOfFrame([this] { trace.push_back("end"); });
    // Drops the Awake and OnEnable lines written while the components were added.
    trace.clear();
    Frames(1);
    // Start comes right before the same component's first Update, not in a pass of its own, so b
    // starts after a has updated. The routine resumes between the two passes.
    EXPECT_EQ(trace, (std::vector<std::string>{"a.Start", "a.Update", "b.Start", "b.Update", "routine", "a.LateUpdate",
                                               "b.LateUpdate", "animation", "triggers", "end"}));
}

// Systems may change the list while it runs: one added starts with the next frame, one removed
// (itself or one further on) runs no more, in this pass either.
TEST_F(GameObjectTest, SystemsAddedOrRemovedWhileTheyRunTakeEffectSafely) {
    int later = 0, added = 0;
    bool changed = false;
    int first = 0;
    // The lambda holds first by reference because its number is known only once AddSystem has
    // returned. By the time the system runs it is set, so the system can remove itself.
    first = eng.AddSystem(Engine::Phase::Animation, [&] {
        trace.push_back("first");
        // Keeps the change to one pass: were first still called in a later frame, it would show in
        // the trace without adding another system.
        if (changed) return;
        changed = true;
        added = eng.AddSystem(Engine::Phase::Animation, [&] { trace.push_back("added"); });
        eng.RemoveSystem(later);
        eng.RemoveSystem(first);
    });
    later = eng.AddSystem(Engine::Phase::Animation, [&] { trace.push_back("later"); });
    eng.AddSystem(Engine::Phase::Animation, [&] { trace.push_back("last"); });
    Frames(1);
    EXPECT_EQ(trace, (std::vector<std::string>{"first", "last"}));
    trace.clear();
    Frames(1);
    // The new system goes to the end of its phase, after last, which was there before it.
    EXPECT_EQ(trace, (std::vector<std::string>{"last", "added"}));
    EXPECT_GT(added, 0);
}

TEST_F(GameObjectTest, AwakeAndEnableAtOnceDeferredWhileInactive) {
    auto parent = GameObject::Create("p");
    parent->SetActive(false);
    auto child = GameObject::Create("c", parent.get());
    child->AddComponent<Recorder>("c");
    // The child is active itself, but its parent is not, so even Awake is held back.
    EXPECT_TRUE(trace.empty());
    parent->SetActive(true);
    // No frame was stepped: SetActive calls the held-back hooks before it returns.
    EXPECT_EQ(trace, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
    trace.clear();
    parent->SetActive(false);
    EXPECT_EQ(trace, (std::vector<std::string>{"c.OnDisable"}));
    EXPECT_FALSE(child->ActiveInHierarchy());
    // Switching off a parent leaves the child's own flag alone, so the child comes back with the
    // parent.
    EXPECT_TRUE(child->ActiveSelf());
}

TEST_F(GameObjectTest, DestroyedTestsDeadAtOnceAndIsFreedAtFrameEnd) {
    auto parent = GameObject::Create("p");
    auto child = GameObject::Create("c", parent.get());
    child->AddComponent<Recorder>("c");
    Ref<GameObject> ref(child);
    std::weak_ptr<GameObject> weak = child;
    // Gives up the test's own hold, so that weak shows whether the engine still keeps the object.
    child.reset();
    trace.clear();
    Destroy(ref.Get());
    EXPECT_FALSE(ref);
    EXPECT_FALSE(weak.expired());  // still held until the frame ends
    // OnDisable and OnDestroy wait for the end of the frame too, and run before the object is
    // freed.
    EXPECT_TRUE(trace.empty());
    Frames(1);
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(trace, (std::vector<std::string>{"c.OnDisable", "c.OnDestroy"}));
    EXPECT_EQ(parent->Children().size(), 0u);
}

TEST_F(GameObjectTest, DestroyedComponentIsSkippedAndRemoved) {
    auto o = GameObject::Create("o");
    auto* r = o->AddComponent<Recorder>("r");
    Ref<Recorder> ref(r);
    Destroy(r);
    EXPECT_FALSE(ref);
    EXPECT_EQ(o->GetComponent<Recorder>(), nullptr);
    trace.clear();
    Frames(1);
    // Neither Start nor Update appears: a component destroyed before its first frame never starts,
    // but still gets its closing hooks.
    EXPECT_EQ(trace, (std::vector<std::string>{"r.OnDisable", "r.OnDestroy"}));
    EXPECT_TRUE(o->Components().empty());
}

TEST_F(GameObjectTest, TransformTreePositionsAndLookups) {
    auto root = GameObject::Create("root");
    root->transform().localPosition = {10, 0, 0};
    root->transform().localScale = {2, 2, 1};
    auto a = GameObject::Create("a", root.get());
    auto b = GameObject::Create("b", a.get());
    b->transform().localPosition = {1, 1, 0};
    // The parent's scale applies to the local offset: 10 + 2 * 1 = 12 across and 0 + 2 * 1 = 2 up;
    // a adds nothing.
    EXPECT_EQ(b->transform().Position(), (Vector3{12, 2, 0}));
    EXPECT_EQ(root->transform().Find("a/b"), &b->transform());
    EXPECT_EQ(root->transform().Find("a/missing"), nullptr);
    b->transform().SetParent(nullptr);  // world position stays
    EXPECT_EQ(b->transform().Position(), (Vector3{12, 2, 0}));
    // With false the local numbers stay and the world position moves instead: under root, (12, 2)
    // now lies at (34, 4).
    b->transform().SetParent(root.get(), false);
    EXPECT_EQ(b->transform().localPosition, (Vector3{12, 2, 0}));
    // Joins behind a, which is already root's child 0.
    EXPECT_EQ(b->transform().GetSiblingIndex(), 1);
    b->transform().SetAsFirstSibling();
    EXPECT_EQ(root->transform().GetChild(0), &b->transform());
    EXPECT_EQ(root->transform().GetChild(5), nullptr);
    EXPECT_EQ(GameObject::Find("b"), b.get());
}

TEST_F(GameObjectTest, ComponentCreatedDuringUpdateStartsNextFrame) {
    struct Spawner : Component {
        bool spawned = false;
        void Update() override {
            if (!spawned) {
                spawned = true;
                // Adds a component while the Update pass is running, so the pass must cope with a
                // list that grows under it.
                gameObject().AddComponent<Recorder>("late");
            }
        }
    };
    auto o = GameObject::Create("o");
    o->AddComponent<Spawner>();
    Frames(1);
    EXPECT_EQ(trace, (std::vector<std::string>{"late.Awake", "late.OnEnable"}));
    Frames(1);
    // Entries 0 and 1 are the Awake and OnEnable of the frame before, so Start is the first thing
    // the second frame adds.
    EXPECT_EQ(trace[2], "late.Start");
}

// The Update and LateUpdate passes visit only the types that declare those hooks: whatever a type
// declares, however it declares it (privately, in a base between it and Component, Start alone),
// still runs in creation order, and a LateUpdate still waits for its Start.
namespace {
struct LateOnly : Component {
    void LateUpdate() override { gTrace->push_back("late.LateUpdate"); }
};
struct StartOnly : Component {
    void Start() override { gTrace->push_back("start.Start"); }
};
class PrivateUpdate : public Component {
    // Private here, so code outside the class cannot name this override, though a virtual call
    // through the base still reaches it.
    void Update() override { gTrace->push_back("private.Update"); }
};
class ProtectedBase : public Component {
protected:
    void Update() override { gTrace->push_back("base.Update"); }
};
// Has no Update of its own: looking only at what this type itself declares would miss the
// inherited one.
struct FromProtectedBase : ProtectedBase {};
struct NoHooks : Component {};
}  // namespace

TEST_F(GameObjectTest, EveryDeclaredFrameHookRunsHoweverItsTypeDeclaresIt) {
    auto o = GameObject::Create("o");
    o->AddComponent<LateOnly>();
    o->AddComponent<NoHooks>();
    o->AddComponent<StartOnly>();
    o->AddComponent<PrivateUpdate>();
    o->AddComponent<FromProtectedBase>();
    o->AddComponent<Recorder>("r");
    trace.clear();
    Frames(2);
    // StartOnly has no Update, yet its Start takes its place in the Update pass, ahead of
    // components created later. It runs in the first frame only, and NoHooks adds no line.
    EXPECT_EQ(trace, (std::vector<std::string>{"start.Start", "private.Update", "base.Update", "r.Start", "r.Update",
                                               "late.LateUpdate", "r.LateUpdate", "private.Update", "base.Update",
                                               "r.Update", "late.LateUpdate", "r.LateUpdate"}));
    // Switched off and on again, each takes up its hooks where it left them.
    o->SetActive(false);
    // A whole frame passes while the object is off, so the hooks have truly stopped before they
    // resume.
    Frames(1);
    o->SetActive(true);
    trace.clear();
    Frames(1);
    // No Start appears again: a component starts once, however often it is switched off and on.
    EXPECT_EQ(trace, (std::vector<std::string>{"private.Update", "base.Update", "r.Update", "late.LateUpdate", "r.LateUpdate"}));
}
