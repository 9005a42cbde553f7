/*
 * Tests two progress bars. The first sets a fill fraction at once or eases towards it over several
 * frames, and picks a state sprite and a shine when set directly. The second stores amounts per
 * axis and resizes its rectangle when told to. A fixed clock gives the animation the same time
 * step in every run, so frame counts and values can be checked.
 */
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "widgets/ProgressBar.h"
#include "widgets/uSlicedProgressbar.h"

using engine::GameObject;
using engine::Image;

namespace {
// A bar with a fill and a state image, on a steady 30 frames per second.
class ProgressBarTest : public ::testing::Test {
protected:
    ProgressBarTest() : eng(std::make_unique<engine::FixedClock>(1.0 / 30.0)) {
        engine::Log::SetEchoLevel(99);
        object = GameObject::Create("Progress_Loading");
        bar = object->AddComponent<ProgressBar>();
        fill = GameObject::Create("Fill", object.get())->AddComponent<Image>();
        state = GameObject::Create("State", object.get())->AddComponent<Image>();
        bar->mFillImage = engine::Ref<Image>(fill);
        bar->mImage_Sprite = engine::Ref<Image>(state);
        bar->mSprite_Progress = "bar_progress";
        bar->mSprite_Complete = "bar_complete";
    }
    // Fill amounts seen after each frame until the fill stops moving.
    std::vector<float> RunFill() {
        std::vector<float> seen;
        for (int frame = 0; frame < 30; ++frame) {
            eng.Step();
            seen.push_back(fill->FillAmount());
            if (seen.size() >= 2 && seen[seen.size() - 1] == seen[seen.size() - 2]) break;
        }
        return seen;
    }
    engine::Engine eng;
    engine::GameObjectPtr object;
    ProgressBar* bar;
    Image* fill;
    Image* state;
};

// Stands in for a real shine effect and counts how often it is started.
struct CountingShine : ShineEffect {
    void PlayFromStart() override { ++plays; }
    int plays = 0;
};
}  // namespace

TEST_F(ProgressBarTest, FillIsKeptInRangeAndPicksTheStateSprite) {
    // 1.2 is cut to 1, and the sprite follows the cut value, so an overshoot still shows the
    // complete state.
    bar->SetFillAmount(1.2f);
    EXPECT_EQ(fill->FillAmount(), 1);
    EXPECT_EQ(state->sprite, "bar_complete");
    // The complete sprite needs a full bar; 0.999 is still progress, with no rounding up.
    bar->SetFillAmount(0.999f);
    EXPECT_EQ(state->sprite, "bar_progress");
    bar->mSprite_Complete.clear();  // one sprite missing: the state image is left alone
    bar->SetFillAmount(1);
    EXPECT_EQ(state->sprite, "bar_progress");
}

TEST_F(ProgressBarTest, ShinePlaysOnlyOnAFullBar) {
    CountingShine shine;
    bar->SetFillAmount(0.5f, &shine);
    EXPECT_EQ(shine.plays, 0);
    // 3 is cut to 1 and so counts as full, which starts the shine once.
    bar->SetFillAmount(3, &shine);
    EXPECT_EQ(shine.plays, 1);
    EXPECT_EQ(state->sprite, "bar_complete");
}

TEST_F(ProgressBarTest, AnimatedFillEasesAndEndsExactlyOnTheTarget) {
    struct Case {
        float from, to;
    };
    for (Case c : {Case{0, 1}, Case{0.1f, 0.7f}, Case{0.9f, 0.25f}}) {
        fill->SetFillAmount(c.from);
        bar->SetFillAmountWithAnimation(c.to);
        EXPECT_EQ(fill->FillAmount(), c.from);  // the first step writes the start at once
        std::vector<float> seen = RunFill();
        // A third of a second at 30 frames per second is about 10 steps, plus the repeated value
        // that ends the recording; the bounds leave some room around that.
        ASSERT_GE(seen.size(), 9u);
        EXPECT_LE(seen.size(), 13u);  // about a third of a second
        EXPECT_EQ(seen.back(), c.to) << c.from << " -> " << c.to;
        // Turns the falling case round, so the same comparisons serve 0.9 to 0.25 as well as the
        // rising ones.
        float sign = c.to > c.from ? 1.0f : -1.0f;
        // The last entry is skipped because it repeats the target and its difference from the one
        // before is zero.
        for (std::size_t i = 1; i + 1 < seen.size(); ++i) {
            EXPECT_GT(sign * (seen[i] - seen[i - 1]), 0) << i;
            EXPECT_LT(sign * (c.to - seen[i]), sign * (c.to - c.from)) << i;
        }
        // Smooth step: slow at both ends, fastest in the middle.
        EXPECT_LT(std::abs(seen[1] - seen[0]), std::abs(seen[5] - seen[4]));
    }
    EXPECT_EQ(state->sprite, "");  // the animation leaves the state sprite alone
}

TEST(SlicedProgressbar, AmountsOnlyResizeOnUpdate) {
    engine::Engine eng;
    auto object = GameObject::Create("Bar");
    // The rectangle gets its 400 by 30 size before the bar is first activated, so that size is
    // there as the base for scaling.
    object->SetActive(false);
    auto* rect = object->AddComponent<engine::RectTransform>();
    rect->sizeDelta = {400, 30};
    auto* bar = object->AddComponent<uSlicedProgressbar>();
    object->SetActive(true);
    // A total of zero gives the amount 0 instead of a division by zero.
    bar->SetAmountX(3, 0);
    EXPECT_EQ(bar->amountDelta.x, 0);
    bar->SetAmountX(0, 5);
    EXPECT_EQ(bar->amountDelta.x, 0);
    // 3 of 4 is stored as 0.75, but the rectangle keeps its size until UpdateSizeDelta turns it
    // into 0.75 * 400 = 300.
    bar->SetAmountX(3, 4);
    EXPECT_EQ(rect->sizeDelta, (engine::Vector2{400, 30}));
    bar->UpdateSizeDelta();
    EXPECT_EQ(rect->sizeDelta, (engine::Vector2{300, 30}));
    bar->SetAmountY(0.5f);
    bar->UpdateSizeDelta();
    // The height becomes 0.5 * 30 = 15 while the width stays 300. Scaling starts from the original
    // size; working from the current one would shrink the width again to 225.
    EXPECT_EQ(rect->sizeDelta, (engine::Vector2{300, 15}));
}
