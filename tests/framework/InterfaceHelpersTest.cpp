/*
 * Checks the coroutine helpers that play interface animations and load bundle sprites, by stepping
 * the engine one frame at a time. A helper hands back a Coroutine, FramesUntil steps until it
 * ends, and the test then looks at what is left behind: the animator's state, the window's lock
 * count, or the image's sprite and alpha. The image tests first write a small bundle into a
 * temporary cache folder. Expected frame counts follow from 60 frames a second.
 */
#include <gtest/gtest.h>

#include "../engine/TempFolder.h"
#include "engine/AssetBundles.h"
#include "framework/BundleImageLoading.h"
#include "framework/InterfaceAnimation.h"
#include "WindowFixture.h"

using namespace engine;

namespace {
std::shared_ptr<const AnimatorController> OneState(float length, bool loop) {
    return std::make_shared<AnimatorController>(AnimatorController{"Show", {{"Show", length, loop}}});
}

class InterfaceHelpersTest : public WindowTest {
protected:
    // The animator is handed over disabled, so that finding it enabled later shows the helper
    // switched it on.
    Animator* MakeAnimator(GameObject* parent, float length, bool loop = false) {
        auto* animator = GameObject::Create("Animation", parent)->AddComponent<Animator>();
        animator->SetController(OneState(length, loop));
        animator->SetEnabled(false);
        return animator;
    }
    // Frames until the routine ends, at most `limit`.
    int FramesUntil(const Coroutine& c, int limit = 600) {
        int n = 0;
        while (!c.IsDone() && n < limit) {
            eng.Step();
            ++n;
        }
        return n;
    }
};
}  // namespace

TEST_F(InterfaceHelpersTest, LoopingAnimationEndsAfterItsFirstCycleAndIsSwitchedOff) {
    auto* holder = GameObject::Create("Holder")->AddComponent<TestPopup>();
    auto* animator = MakeAnimator(&holder->gameObject(), 0.5f, true);
    // The cast passes the holder as a plain Component, not as a window. A looping state has no end
    // of its own, so the helper has to stop after one cycle.
    auto wait = ExtensionComponents::StartUIAnimation(static_cast<Component*>(holder), animator);
    EXPECT_TRUE(animator->Enabled());
    int frames = FramesUntil(wait);
    EXPECT_NEAR(frames, 31, 1);  // half a second at 60 frames
    EXPECT_FALSE(animator->Enabled());
}

TEST_F(InterfaceHelpersTest, TwoLockingAnimationsKeepTheWindowLockedUntilBothEnd) {
    auto* popup = MakeWindow<TestPopup>("PopupReward");
    popup->Open();
    auto* shortOne = MakeAnimator(&popup->gameObject(), 0.2f);
    auto* longOne = MakeAnimator(&popup->gameObject(), 0.6f);
    auto first = ExtensionComponents::StartUIAnimation(popup, shortOne, true);
    auto second = ExtensionComponents::StartUIAnimation(popup, longOne, true);
    EXPECT_EQ(popup->LockCount(), 2);
    // The short animation needs about 12 frames and the long one about 36, so one lock is still
    // held when the first ends. Locks are counted, and input returns only at zero.
    FramesUntil(first);
    EXPECT_EQ(popup->LockCount(), 1);
    EXPECT_FALSE(TakesInput(popup));
    FramesUntil(second);
    EXPECT_EQ(popup->LockCount(), 0);
    EXPECT_TRUE(TakesInput(popup));
}

TEST_F(InterfaceHelpersTest, AStoppedLockingAnimationGivesItsLockBack) {
    auto* popup = MakeWindow<TestPopup>("PopupReward");
    popup->Open();
    auto wait = ExtensionComponents::StartUIAnimation(popup, MakeAnimator(&popup->gameObject(), 1), true);
    Frames(5);
    // Five frames into a one-second animation the routine is cut off and never reaches its normal
    // end, so the lock has to be released by the stopping itself.
    popup->StopCoroutine(wait);
    EXPECT_EQ(popup->LockCount(), 0);
}

TEST_F(InterfaceHelpersTest, ActiveAnimationShowsItsObjectAndHidesItAtTheEnd) {
    auto* popup = MakeWindow<TestPopup>("PopupReward");
    auto* animator = MakeAnimator(&popup->gameObject(), 0.25f);
    // The opposite start to the other tests: the animator is enabled but its object is inactive,
    // so the helper has to activate the object.
    animator->SetEnabled(true);
    animator->gameObject().SetActive(false);
    auto wait = ExtensionComponents::StartActiveAnimation(popup, animator, false);
    EXPECT_TRUE(animator->gameObject().ActiveSelf());
    FramesUntil(wait);
    EXPECT_FALSE(animator->gameObject().ActiveSelf());
    EXPECT_EQ(popup->LockCount(), 1);  // off the stack, without a lock of its own
}

class BundleImageTest : public InterfaceHelpersTest {
protected:
    BundleImageTest() {
        // The cache member is built before this body runs, so its path is ready. The bundle Card
        // consists of one sprite file and a version file.
        AssetBundles::SetCacheFolder(cache.Path().string());
        cache.Write("Card/card_101.png", "png");
        cache.Write("Card.version", "1");
    }
    // This body runs before the cache member is destroyed, so the bundles let go of the folder
    // before it disappears.
    ~BundleImageTest() override { AssetBundles::Reset(); }
    TempFolder cache;
};

TEST_F(BundleImageTest, FoundSpriteIsSetAndFadesInOverAQuarterSecond) {
    auto* owner = GameObject::Create("CardSlot")->AddComponent<TestPopup>();
    auto* image = GameObject::Create("Image_Card", &owner->gameObject())->AddComponent<Image>();
    auto load = ExtensionComponents::LoadImageAsync(owner, image, "Card", "card_101");
    EXPECT_EQ(image->color.a, 0);
    // Three frames are enough for the sprite to arrive and the fade to begin, but not to finish:
    // alpha lies strictly between 0 and 1.
    Frames(3);
    EXPECT_EQ(image->sprite, "card_101");
    EXPECT_GT(image->color.a, 0);
    EXPECT_LT(image->color.a, 1);
    int frames = FramesUntil(load);
    // A quarter of a second is 15 frames, and one more is allowed for the end of the routine.
    EXPECT_LE(frames, 16);
    EXPECT_EQ(image->color, Color::White());
}

TEST_F(BundleImageTest, MissingSpriteLeavesNoSpriteLogsOnceAndStillEndsOpaque) {
    auto* owner = GameObject::Create("CardSlot")->AddComponent<TestPopup>();
    auto* image = GameObject::Create("Image_Card", &owner->gameObject())->AddComponent<Image>();
    // An earlier sprite is set so that the test can tell clearing the image from leaving it alone.
    image->sprite = "old";
    auto load = ExtensionComponents::LoadImageAsync(owner, image, "Card", "card_999");
    FramesUntil(load);
    EXPECT_FALSE(image->HasSprite());
    EXPECT_EQ(image->color, Color::White());
    int misses = 0;
    // Adding the comparison counts the lines that match exactly, so a changed wording and a
    // repeated message both fail.
    for (auto& line : log.Lines()) misses += line.text == "Could not found Card : card_999";
    EXPECT_EQ(misses, 1);
}

TEST_F(BundleImageTest, WithoutAlphaIsOpaqueFromTheStart) {
    auto* owner = GameObject::Create("CardSlot")->AddComponent<TestPopup>();
    auto* image = GameObject::Create("Image_Card", &owner->gameObject())->AddComponent<Image>();
    // Starts fully transparent, so white straight after the call proves that alpha is set at once
    // and not when the load ends.
    image->color = {1, 1, 1, 0};
    auto load = ExtensionComponents::LoadImageAsyncWithOutAlpha(owner, image, "Card", "card_101");
    EXPECT_EQ(image->color, Color::White());
    FramesUntil(load);
    EXPECT_EQ(image->sprite, "card_101");
}
