/*
 * Drives a vertical picker that snaps the entry nearest to a centre marker, together with a label
 * recolouring helper and a component that restarts tweens on activation. The fixture builds the
 * picker while it is inactive, registers a listener that records reported indices, then activates
 * it and lets one frame pass for measuring. Tests move the container as a drag would or ask for an
 * entry directly, then run frames until the glide ends. Entry n is centred when the container's y
 * is 100 * n - 200.
 */
#include <vector>

#include "../engine/EngineFixture.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "engine/Tween.h"
#include "widgets/uActivationTween.h"
#include "widgets/uScrollSnapTextColorChange.h"
#include "widgets/uVerticalScrollSnap.h"

using engine::GameObject;
using engine::RectTransform;

namespace {
// Entries 100 apart going down; the centre marker lies where entry 2 sits while the container rests at 0.
class ScrollSnapTest : public EngineTest {
protected:
    void Build(int entries) {
        root = GameObject::Create("Picker");
        root->SetActive(false);
        auto box = GameObject::Create("Container", root.get());
        container = box->AddComponent<RectTransform>();
        for (int i = 0; i < entries; ++i) {
            auto entry = GameObject::Create("Entry" + std::to_string(i), box.get());
            entry->AddComponent<RectTransform>()->SetAnchoredPosition({0, -100.0f * i});
            labels.push_back(entry->AddComponent<engine::Text>());
        }
        auto mark = GameObject::Create("Center", root.get());
        auto* centre = mark->AddComponent<RectTransform>();
        centre->SetAnchoredPosition({0, -200});
        centre->sizeDelta = {300, 80.6f};
        snap = root->AddComponent<uVerticalScrollSnap>();
        snap->container = engine::Ref<RectTransform>(container);
        snap->center = engine::Ref<RectTransform>(centre);
        // Registered before activation, so that the entry reported on start is recorded too; this
        // is why the expected lists begin with 2.
        snap->snapEvent.AddListener([this](int index) { reported.push_back(index); });
        root->SetActive(true);
        Frames(1);  // start measures once
    }
    // The frame between moving and releasing gives the picker an update with the container at its
    // new place while the drag is still on.
    void DragTo(float y) {
        snap->StartDrag();
        container->SetAnchoredPosition({0, y});
        Frames(1);
        snap->EndDrag();
    }
    float RestY() {
        Frames(90);
        return container->AnchoredPosition().y;
    }
    engine::GameObjectPtr root;
    RectTransform* container = nullptr;
    uVerticalScrollSnap* snap = nullptr;
    std::vector<engine::Text*> labels;
    std::vector<int> reported;
};
}  // namespace

TEST_F(ScrollSnapTest, ReleasedDragGlidesToTheEntryNearestTheCentre) {
    Build(5);
    EXPECT_EQ(reported, (std::vector<int>{2}));
    // At y = 130 entry 3 lies at 130 - 300 = -170, which is 30 from the marker at -200, while
    // entry 4 at -270 is 70 away. The target is known right after the release; the container gets
    // to y = 100 only over the following frames.
    DragTo(130);  // entry 3 is 30 from the centre
    EXPECT_EQ(snap->TargetItemIndex(), 3);
    EXPECT_NEAR(RestY(), 100, 0.01);
    DragTo(-190);  // past the first entry
    EXPECT_EQ(snap->TargetItemIndex(), 0);
    EXPECT_NEAR(RestY(), -200, 0.01);
    EXPECT_EQ(reported, (std::vector<int>{2, 3, 0}));
}

// At y = 150 entries 3 and 4 lie at -150 and -250, both 50 from the marker. The higher index wins,
// so the container rests at 200.
TEST_F(ScrollSnapTest, ATieGoesToTheLaterEntry) {
    Build(5);
    DragTo(150);
    EXPECT_EQ(snap->TargetItemIndex(), 4);
    EXPECT_NEAR(RestY(), 200, 0.01);
}

// With two entries the distance is not their real gap of 100 but the marker's height, 80.6,
// rounded to 81.
TEST_F(ScrollSnapTest, TwoEntriesUseTheMarkersHeightAsTheirDistance) {
    Build(2);
    EXPECT_EQ(snap->ItemDistance(), 81);
}

TEST_F(ScrollSnapTest, SnapToItemTakesEffectTwoFramesLater) {
    Build(5);
    // The request is held back: after one frame nothing new is reported, and the second frame
    // reports entry 1.
    snap->SnapToItem(1);
    Frames(1);
    EXPECT_EQ(reported, (std::vector<int>{2}));
    Frames(1);
    EXPECT_EQ(reported, (std::vector<int>{2, 1}));
    EXPECT_NEAR(RestY(), -100, 0.01);
    snap->SnapToItem(1);  // already reported
    snap->SnapToItem(5);  // no such entry
    Frames(5);
    EXPECT_EQ(reported, (std::vector<int>{2, 1}));
    // The capture starts after the earlier calls, so the single error counted belongs to the
    // negative index.
    engine::LogCapture log;
    snap->SnapToItem(-1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
}

// OnSnap is called directly, so no picker movement is involved. It has to recolour all labels, not
// only the newly snapped one, or the previous entry would stay highlighted.
TEST_F(ScrollSnapTest, LabelsShowWhichEntryIsSnapped) {
    Build(4);
    auto* colours = root->AddComponent<uScrollSnapTextColorChange>();
    colours->container = engine::Ref<GameObject>(&container->gameObject());
    colours->OnColor = {1, 0, 0, 1};
    colours->OffColor = {0, 0, 0, 1};
    colours->OnSnap(1);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(labels[i]->color, i == 1 ? colours->OnColor : colours->OffColor) << i;
}

TEST_F(EngineTest, ActivationTweenRestartsTweensWhenShown) {
    auto object = GameObject::Create("Popup");
    auto* move = object->AddComponent<engine::TweenPosition>();
    move->from = {0, -50, 0};
    move->to = {0, 0, 0};
    move->duration = 1;
    // With playOnEnable off, a restart can only come from the activation component.
    move->playOnEnable = false;
    object->AddComponent<uActivationTween>();
    Frames(90);
    EXPECT_EQ(object->transform().localPosition, (engine::Vector3{0, 0, 0}));
    object->SetActive(false);
    object->SetActive(true);
    // The start position has to be applied during activation itself, before any frame runs, or the
    // popup would show at its end position first.
    EXPECT_EQ(object->transform().localPosition, (engine::Vector3{0, -50, 0}));
    EXPECT_TRUE(move->IsPlaying());
    Frames(90);
    EXPECT_EQ(object->transform().localPosition, (engine::Vector3{0, 0, 0}));
}
