/*
 * Checks which clear packages a player has earned, given the furthest normal stage and the
 * furthest reverse stage.
 */
#include <gtest/gtest.h>

#include "data/ChapterPackageRule.h"

TEST(ChapterPackageRule, ThePackagesNumberAgainstTheFurthestChapter) {
    StageProto chapter3;
    chapter3.Chapter = Chapter::Desert;
    chapter3.Stage = 60;
    // Stage 151 in Volcano earns package 6, while stage 60 in Desert earns package 2 but not yet
    // 3.
    StageProto past;
    past.Chapter = Chapter::Volcano;
    past.Stage = 151;
    struct Case {
        const char* product;
        const StageProto* stage;
        const StageProto* reverse;
        bool earned;
    };
    const Case cases[] = {
        {"Stage 2 Clear Package", &chapter3, nullptr, true},   {"Stage 3 Clear Package", &chapter3, nullptr, false},
        {"Stage 2 Clear Package", nullptr, &chapter3, false},  {"Reverse 2 Clear Package", &chapter3, nullptr, false},
        {"Reverse 2 Clear Package", nullptr, &chapter3, true}, {"Stage 6 Clear Package", &chapter3, nullptr, false},
        {"Stage 6 Clear Package", &past, nullptr, true},       {"Reverse 6 Clear Package", nullptr, &past, true},
        {"Stage x Clear Package", &past, nullptr, false},      {"Stage", &past, nullptr, false},
    };
    // The product's first word picks the progress that counts; a null there, or a name without a
    // number, earns nothing.
    for (const auto& c : cases) EXPECT_EQ(ChapterPackageRule::IsEarned(c.product, c.stage, c.reverse), c.earned) << c.product;
}
