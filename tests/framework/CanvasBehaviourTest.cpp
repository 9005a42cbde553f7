/*
 * Checks how canvas behaviours form a tree of owners and pass their enabled state down it. A
 * behaviour's owner is the nearest behaviour on an ancestor object, and one without an owner is
 * kept in a root list. Adding, destroying or moving a behaviour rewires these links, and switching
 * one off reaches what lies beneath without altering the own switches there. The tests build small
 * object trees, change one thing and read back owners, child lists and effective state.
 */
#include "framework/CanvasBehaviour.h"

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/Log.h"

using namespace engine;

namespace {
struct Passive : CanvasBehaviour {};
struct Follower : SubCanvasBehaviour {};

class CanvasBehaviourTest : public ::testing::Test {
protected:
    CanvasBehaviourTest() { Log::SetEchoLevel(99); }
    GameObject* Make(const char* name, GameObject* parent = nullptr) {
        auto o = GameObject::Create(name, parent);
        return o.get();
    }
    Engine eng;
};

std::vector<CanvasBehaviour*> Children(CanvasBehaviour* b) { return b->ChildBehaviours(); }
}  // namespace

TEST_F(CanvasBehaviourTest, HidingSwitchesOffEverythingBeneathAndShowingRestoresOwnSwitches) {
    auto* window = Make("Window");
    auto* top = window->AddComponent<Passive>();
    auto* topSub = window->AddComponent<Follower>();
    auto* middle = Make("Middle", window)->AddComponent<Passive>();
    auto* middleSub = middle->gameObject().AddComponent<Follower>();
    auto* leaf = Make("Leaf", &middle->gameObject())->AddComponent<Passive>();
    auto* offLeaf = Make("OffLeaf", &middle->gameObject())->AddComponent<Passive>();
    // This one goes off before its ancestor does, so it must stay off when the ancestor returns.
    offLeaf->SetEnabled(false);

    top->SetEnabled(false);
    for (Component* c : std::initializer_list<Component*>{top, topSub, middle, middleSub, leaf, offLeaf})
        EXPECT_FALSE(c->Enabled()) << c->gameObject().Name();
    // Enabled is the effective state; EnabledSelf is the own switch, which the push from above
    // leaves alone.
    EXPECT_TRUE(middle->EnabledSelf());

    top->SetEnabled(true);
    EXPECT_TRUE(top->Enabled());
    EXPECT_TRUE(topSub->Enabled());
    EXPECT_TRUE(middle->Enabled());
    EXPECT_TRUE(middleSub->Enabled());
    EXPECT_TRUE(leaf->Enabled());
    EXPECT_FALSE(offLeaf->Enabled());  // its own switch is off
}

TEST_F(CanvasBehaviourTest, ChildCreatedBeforeItsAncestorIsAdoptedFromTheRootList) {
    auto* parent = Make("Parent");
    auto* child = Make("Child", Make("Between", parent))->AddComponent<Passive>();
    EXPECT_EQ(child->OwnerBehaviour(), nullptr);

    // The child was awake first and has no owner yet; the new behaviour must find it across the
    // object Between, which carries no behaviour.
    auto* ancestor = parent->AddComponent<Passive>();
    EXPECT_EQ(child->OwnerBehaviour(), ancestor);
    EXPECT_EQ(Children(ancestor), std::vector<CanvasBehaviour*>{child});
    auto roots = CanvasBehaviour::RootBehaviours();
    EXPECT_EQ(std::count(roots.begin(), roots.end(), child), 0);

    ancestor->SetEnabled(false);
    EXPECT_FALSE(child->Enabled());
}

TEST_F(CanvasBehaviourTest, BehaviourWakingBetweenOwnerAndChildTakesTheChildOver) {
    auto* grand = Make("Grand")->AddComponent<Passive>();
    auto* middleObject = Make("Middle", &grand->gameObject());
    auto* child = Make("Child", middleObject)->AddComponent<Passive>();
    auto* sibling = Make("Sibling", &grand->gameObject())->AddComponent<Passive>();
    ASSERT_EQ(child->OwnerBehaviour(), grand);

    auto* middle = middleObject->AddComponent<Passive>();
    EXPECT_EQ(child->OwnerBehaviour(), middle);
    EXPECT_EQ(middle->OwnerBehaviour(), grand);
    // The child leaves grand's list, and middle is appended behind the sibling already there.
    EXPECT_EQ(Children(grand), (std::vector<CanvasBehaviour*>{sibling, middle}));
}

TEST_F(CanvasBehaviourTest, DestroyingAMiddleBehaviourHandsItsChildrenToItsOwner) {
    auto* top = Make("Top")->AddComponent<Passive>();
    auto* middle = Make("Middle", &top->gameObject())->AddComponent<Passive>();
    auto* leaf = Make("Leaf", &middle->gameObject())->AddComponent<Passive>();

    // Only the component is destroyed, so the objects stay and leaf lives on; the new links are
    // checked after a step has run.
    Destroy(middle);
    eng.Step();
    EXPECT_EQ(leaf->OwnerBehaviour(), top);
    EXPECT_EQ(Children(top), std::vector<CanvasBehaviour*>{leaf});
    top->SetEnabled(false);
    EXPECT_FALSE(leaf->Enabled());
}

TEST_F(CanvasBehaviourTest, DestroyingARootMakesItsChildrenRoots) {
    auto* top = Make("Top")->AddComponent<Passive>();
    auto* leaf = Make("Leaf", &top->gameObject())->AddComponent<Passive>();
    Destroy(top);
    eng.Step();
    EXPECT_EQ(leaf->OwnerBehaviour(), nullptr);
    auto roots = CanvasBehaviour::RootBehaviours();
    EXPECT_EQ(std::count(roots.begin(), roots.end(), leaf), 1);
}

TEST_F(CanvasBehaviourTest, IgnoreParentIsOverriddenByAPushFromAboveButNotByItsOwnRefresh) {
    auto* top = Make("Top")->AddComponent<Passive>();
    auto* window = Make("Window", &top->gameObject())->AddComponent<Passive>();
    window->SetIgnoreParent(true);

    // A push from above sets the window's state in spite of the flag; the window's own refresh
    // honours it.
    top->SetEnabled(false);
    EXPECT_FALSE(window->Enabled());
    window->RefreshEnable();
    EXPECT_TRUE(window->Enabled());

    // Setting the value it already has does not refresh.
    top->SetEnabled(false);
    // Top was already off, yet its repeated switch-off pushed down again and turned the window
    // off. Had this setter refreshed, the window would be on below.
    window->SetIgnoreParent(true);
    EXPECT_FALSE(window->Enabled());
}

TEST_F(CanvasBehaviourTest, ReparentingAnAwakeBehaviourMovesItToItsNewOwner) {
    auto* a = Make("A")->AddComponent<Passive>();
    auto* b = Make("B")->AddComponent<Passive>();
    auto* item = Make("Item", &a->gameObject())->AddComponent<Passive>();
    // Moving the object is enough: the item leaves A's list and joins B, so B's switch now governs
    // it.
    item->transform().SetParent(&b->gameObject());
    EXPECT_EQ(item->OwnerBehaviour(), b);
    EXPECT_TRUE(Children(a).empty());
    b->SetEnabled(false);
    EXPECT_FALSE(item->Enabled());
}
