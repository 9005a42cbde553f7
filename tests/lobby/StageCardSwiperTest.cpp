// The chapter card swiper on stand-in chapter cards: the threshold, the glide back, the restored
// card of a cancelled backward drag, the input lock on every way out and the card pool.
#include <gtest/gtest.h>

#include "backend/ExtensionComponents.h"
#include "data/DataManager.h"
#include "engine/BundleTemplates.h"
#include "engine/Enum.h"
#include "framework/BundleNames.h"
#include "framework/TemplateKit.h"
#include "lobby/StageCardSwiper.h"
#include "tests/framework/WindowFixture.h"

using namespace engine;

namespace {

// Height of a card and also the distance between neighbours: the cards rest at 0, -876 and 876.
constexpr float H = 876;

class StageCardSwiperTest : public WindowTest {
protected:
    StageCardSwiperTest() {
        // Static, so the tables are loaded once for the whole test run; each later test only
        // checks the stored outcome again.
        static bool loaded =
            DataManager::StaticLoadProtoData(std::string(BRACKMOOR_SOURCE_DIR) + "/assets/bundles/GameDatas").ok;
        EXPECT_TRUE(loaded);
        // Registers a bare card under the name of each chapter, so the swiper can build a card for
        // whichever chapter a row belongs to.
        for (Chapter chapter : EnumInfo<Chapter>::values) {
            const std::string name = "Chapter" + std::string(EnumName(chapter));
            BundleTemplates::Register(BundleNames::Battle_Effect, name, [](GameObject& root) {
                root.AddComponent<RectTransform>()->sizeDelta = {600, H};
                TemplateKit::Label(root, "Text_Chapter", "", 30, {0, 0}, {300, 40});
            });
        }
        swiperObject = GameObject::Create("StageCardSwiper");
        swiperObject->AddComponent<RectTransform>();
        swiper = swiperObject->AddComponent<StageCardSwiper>();
        swiper->Open();
        // The next chapter's card waits one height below and the previous one's a height above.
        // The last argument decides the place among the children: true puts the card last, false
        // puts it first.
        current = swiper->CreateOrGetChapter(Row(26), {0, 0}, true);
        next = swiper->CreateOrGetChapter(Row(51), {0, -H}, false);
        prev = swiper->CreateOrGetChapter(Row(1), {0, H}, false);
        swiper->SetCards(current, next, prev);
    }
    static const StageProto& Row(int stage) { return *ExtensionComponents::GetStage(stage, StageLevel::Easy); }
    // A drag from y 500 by `down` reference pixels (negative: up), let go.
    void Drag(float down, bool release = true) {
        // Both positions start at y 500 and only the current one moves, so the distance between
        // them is the drag. With release false the finger stays down and no glide starts.
        PointerEvent event{{0, 500}, {0, 500}};
        swiper->OnBeginDrag(event);
        event.position.y -= down;
        swiper->OnDrag(event);
        if (release) swiper->OnEndDrag(event);
    }
    static float Y(const StageCardSwiper::Card& card) { return card->Rect->AnchoredPosition().y; }

    GameObjectPtr swiperObject;
    StageCardSwiper* swiper = nullptr;
    StageCardSwiper::Card current, next, prev;
};

TEST_F(StageCardSwiperTest, ADragShortOfAFifthGlidesBackAndAFifthMovesAWholeCard) {
    // 0.19 of 876 is about 166 and falls short of the fifth, 175.2. The later drag of exactly 0.2
    // must count as a swipe, so the threshold itself is included.
    Drag(0.19f * H);
    EXPECT_EQ(swiper->SwipeType(), StageSwipeType::NONE);
    EXPECT_TRUE(swiper->IsLocked()) << "the glide holds the input";
    Frames(12);
    EXPECT_FLOAT_EQ(Y(current), 0);
    EXPECT_FALSE(swiper->IsLocked());

    Drag(0.2f * H);
    EXPECT_EQ(swiper->SwipeType(), StageSwipeType::NEXT);
    Frames(12);
    EXPECT_FLOAT_EQ(Y(current), -H);
    EXPECT_EQ(swiper->SwipeType(), StageSwipeType::NONE);
    EXPECT_FALSE(swiper->IsLocked());
}

TEST_F(StageCardSwiperTest, ACancelledBackwardDragRestoresTheCardThatWasCurrent) {
    Drag(-0.1f * H);
    // During a backward drag the card above takes the place of the current one, so a cancelled
    // drag has to undo that exchange as well as move the card back.
    EXPECT_EQ(swiper->CurrentData(), prev) << "the card above follows the finger";
    Frames(12);
    EXPECT_EQ(swiper->CurrentData(), current);
    EXPECT_EQ(swiper->PrevData(), prev);
    EXPECT_FLOAT_EQ(Y(prev), H) << "back at its place";
}

TEST_F(StageCardSwiperTest, WithoutANextCardADownwardDragIsIgnored) {
    // Half a card is far beyond the fifth, so the card stays still because there is no next one
    // and not because the drag is too short.
    swiper->SetCards(current, nullptr, prev);
    Drag(0.5f * H, false);
    EXPECT_FLOAT_EQ(Y(current), 0);
    EXPECT_EQ(swiper->SwipeType(), StageSwipeType::NONE);
}

TEST_F(StageCardSwiperTest, AMoveStoppedMidwayGivesTheInputBack) {
    Drag(0.3f * H);
    Frames(2);
    ASSERT_TRUE(swiper->IsLocked());
    // Stopping the coroutines cuts the glide off before its normal end, so the input lock must be
    // released on that path too.
    swiper->StopAllCoroutines();
    EXPECT_FALSE(swiper->IsLocked());
    // A new drag's glide replaces one still running: one lock at a time.
    Drag(0.3f * H);
    Frames(1);
    // This drag begins while the glide of the one before is still running. If the replaced glide
    // kept its lock, the swiper would remain locked after the twelve frames.
    Drag(-0.3f * H);
    Frames(12);
    EXPECT_FALSE(swiper->IsLocked());
}

TEST_F(StageCardSwiperTest, ACardReturnedToThePoolIsTakenAgainForItsChapter) {
    swiper->ReturnToPool(next);
    EXPECT_FALSE(next->Rect->gameObject().ActiveSelf());
    // The pool matches by chapter and not by stage: asking for stage 60 returns the card made for
    // stage 51, still with row 51. The position, the active state and the place among the children
    // are set anew.
    auto again = swiper->CreateOrGetChapter(Row(60), {0, -2 * H}, true);
    EXPECT_EQ(again, next);
    EXPECT_EQ(again->ProtoData.Stage, 51) << "it keeps the row it was made for";
    EXPECT_TRUE(again->Rect->gameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(Y(again), -2 * H);
    EXPECT_EQ(swiperObject->Children().back().get(), &again->Rect->gameObject());
    auto other = swiper->CreateOrGetChapter(Row(76), {0, 0}, false);
    EXPECT_NE(other, next);
    EXPECT_EQ(swiperObject->Children().front().get(), &other->Rect->gameObject());
}

}  // namespace
