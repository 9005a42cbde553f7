/*
 * Checks how text is broken into lines and shrunk to fit a box. The first tests call the layout
 * functions directly and judge the resulting lines and font size, measuring widths with the same
 * font metrics where an exact size would depend on the font. The last one goes through a Text
 * component, whose lines depend on its own fields and on the rectangle of its object.
 */
#include "engine/TextLayout.h"

#include <string>

#include "EngineFixture.h"
#include "engine/FontMetrics.h"
#include "engine/RectTransform.h"

using namespace engine;

namespace {
using Style = Text::FontStyle;

float Width(const std::string& line, int size) {
    return FontMetrics::LineWidth(FontMetrics::FontFile("", line), size, Style::Normal, line);
}

TEST(TextLayoutTest, LinesBreakOnlyAtSpacesAndAWordWiderThanTheBoxStaysWhole) {
    TextLines one = LayOutText("Package", "", 30, Style::Normal, {60, 200}, false, 10);
    ASSERT_EQ(one.lines.size(), 1u);
    EXPECT_EQ(one.lines[0], "Package");
    // The lone word is wider than 60 and has no space to break at, so it overflows and the layout
    // reports that.
    EXPECT_FALSE(one.fits);

    const std::string words = "Daily Reward Package Records";
    TextLines many = LayOutText(words, "", 30, Style::Normal, {200, 400}, false, 10);
    EXPECT_GT(many.lines.size(), 1u);
    EXPECT_EQ(many.Joined(), "Daily Reward\nPackage\nRecords");
    for (const auto& line : many.lines) EXPECT_LE(Width(line, 30), 200) << line;
    EXPECT_TRUE(many.fits);
    // The text's own breaks stay.
    EXPECT_EQ(LayOutText("Gold\nPackage", "", 30, Style::Normal, {600, 400}, false, 10).lines.size(), 2u);
}

TEST(TextLayoutTest, BestFitShrinksToTheLargestSizeThatFitsAndNoFurtherThanTheMinimum) {
    Vector2 button{110, 50};
    TextLines fitted = LayOutText("Package", "", 30, Style::Normal, button, true, 12);
    EXPECT_TRUE(fitted.fits);
    EXPECT_LT(fitted.fontSize, 30);
    EXPECT_EQ(fitted.lines.size(), 1u);
    EXPECT_LE(Width("Package", fitted.fontSize), button.x);
    // One size up must overflow the width of 110. Without this check, a search that stopped at too
    // small a size would still pass.
    EXPECT_GT(Width("Package", fitted.fontSize + 1), button.x);

    // Lines count against the height: two words that would wrap in a low box shrink onto one line.
    TextLines low = LayOutText("Daily Reward", "", 30, Style::Normal, {150, 36}, true, 12);
    EXPECT_TRUE(low.fits);
    EXPECT_EQ(low.lines.size(), 1u);
    // In a taller box they wrap at the size asked.
    TextLines tall = LayOutText("Daily Reward", "", 30, Style::Normal, {150, 80}, true, 12);
    EXPECT_EQ(tall.fontSize, 30);
    EXPECT_EQ(tall.lines.size(), 2u);

    TextLines tiny = LayOutText("Package", "", 30, Style::Normal, {20, 50}, true, 12);
    // At size 12 the word is still wider than 20, so shrinking stops at the minimum and the whole
    // word comes back marked as not fitting.
    EXPECT_EQ(tiny.fontSize, 12);
    EXPECT_FALSE(tiny.fits);
    EXPECT_EQ(tiny.lines[0], "Package");
}

TEST(TextLayoutTest, RichTextTagsTakeNoRoom) {
    // A {0, 0} box does not wrap here: both words stay on one line, so the width can be compared
    // with that of the plain text.
    TextLines tagged = LayOutText("<color=#ffcc00>Gold</color> <b>x2</b>", "", 24, Style::Normal, {0, 0}, false, 10);
    EXPECT_EQ(tagged.Joined(), "Gold x2");
    EXPECT_EQ(tagged.width, Width("Gold x2", 24));
    // Only recognised tags are removed; an unknown one stays as ordinary text.
    EXPECT_EQ(StripRichText("a <size=30>b</size> <unknown>"), "a b <unknown>");
}

class TextLinesTest : public EngineTest {};

TEST_F(TextLinesTest, ATextsLinesFollowItsWordsSettingsAndRectangle) {
    auto object = GameObject::Create("Label");
    auto* rect = object->AddComponent<RectTransform>();
    rect->sizeDelta = {120, 40};
    auto* text = object->AddComponent<Text>();
    text->text = "Reward";
    text->fontSize = 30;
    EXPECT_EQ(text->Lines().fontSize, 30);
    text->text = "Records Reward";
    text->bestFit = true;
    EXPECT_LT(text->Lines().fontSize, 30);
    EXPECT_TRUE(text->Lines().fits);
    rect->sizeDelta = {400, 40};
    // Widening the box brings back the full 30, so an earlier shrink must not stick to the
    // component.
    EXPECT_EQ(text->Lines().fontSize, 30);
    EXPECT_EQ(text->Lines().lines.size(), 1u);
}
}  // namespace
