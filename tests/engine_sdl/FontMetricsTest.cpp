// What a headless run measures against what the window's SDL_ttf draws, on the fonts the game uses.
#include "engine/FontMetrics.h"

#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include <string>

#include "engine/TextLayout.h"

using namespace engine;

namespace {
class FontMetricsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_EQ(TTF_Init(), 0) << TTF_GetError(); }
    static void TearDownTestSuite() { TTF_Quit(); }

    // SDL_ttf's width of a line drawn at a size and style.
    static int Drawn(const std::string& file, int size, Text::FontStyle style, const std::string& line) {
        TTF_Font* font = TTF_OpenFont(file.c_str(), size);
        EXPECT_TRUE(font) << TTF_GetError();
        if (!font) return -1;
        if (style == Text::FontStyle::Bold) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
        int w = 0, h = 0;
        TTF_SizeUTF8(font, line.c_str(), &w, &h);
        TTF_CloseFont(font);
        return w;
    }
};

TEST_F(FontMetricsTest, AHeadlessMeasureAgreesWithWhatSdlTtfDraws) {
    const char* lines[] = {"Package", "Reward", "Records", "Gold Package", "Daily Reward x2", "AVATAR Toy Wave",
                           "Synthesis 1,250", "보상 받기", "패키지 상점"};
    for (const char* line : lines)
        for (int size : {14, 20, 28, 30, 44})
            for (auto style : {Text::FontStyle::Normal, Text::FontStyle::Bold}) {
                std::string file = FontMetrics::FontFile("", line);
                ASSERT_FALSE(file.empty());
                float measured = FontMetrics::LineWidth(file, size, style, line);
                int drawn = Drawn(file, size, style, line);
                // Never narrower than drawn, so a text measured to fit still fits when drawn; wider
                // by a pixel, or for bold by a tenth of the size at most, so it is not shrunk for nothing.
                std::string what = line + std::string(" at ") + std::to_string(size) + (style == Text::FontStyle::Bold ? " bold" : "");
                EXPECT_GE(measured, drawn) << what;
                EXPECT_LE(measured, drawn + 1 + (style == Text::FontStyle::Bold ? size / 10 : 0)) << what;
            }
}

TEST_F(FontMetricsTest, TheLineSkipIsSdlTtfs) {
    std::string file = FontMetrics::FontFile("", "Reward");
    for (int size : {14, 24, 30}) {
        TTF_Font* font = TTF_OpenFont(file.c_str(), size);
        ASSERT_TRUE(font);
        EXPECT_EQ(FontMetrics::LineSkip(file, size), TTF_FontLineSkip(font)) << size;
        TTF_CloseFont(font);
    }
}
}  // namespace
