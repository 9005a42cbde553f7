/*
 * Pins down child and component lookups, button colour blocks and asset name constants. The
 * lookups run on a small object tree and answer null instead of failing, so a caller needs just
 * one check. Colours and names are compared with fixed values, so a change to them has to be made
 * here too.
 */
#include "framework/GameDef.h"

#include "engine/Text.h"
#include "framework/ComponentFindDef.h"
#include "tests/engine/EngineFixture.h"

namespace {
using GameDef::ColorDef;
using GameDef::ComponentFindDef;

using GameDefTest = EngineTest;

TEST_F(GameDefTest, ChildLookupsAnswerNullOnAnyFailure) {
    // First, Second and Third take the indexes 0, 1 and 2 in order of creation. Deep hangs under
    // First and carries the only Text.
    auto root = engine::GameObject::Create("Root");
    auto first = engine::GameObject::Create("First", root.get());
    engine::GameObject::Create("Second", root.get());
    auto third = engine::GameObject::Create("Third", root.get());
    auto deep = engine::GameObject::Create("Deep", first.get());
    auto* label = deep->AddComponent<engine::Text>();

    EXPECT_EQ(ComponentFindDef::GetChildComponent(root.get(), 5), nullptr);
    EXPECT_EQ(ComponentFindDef::GetChildComponent(root.get(), -1), nullptr);
    EXPECT_EQ(ComponentFindDef::GetChildComponent(root.get(), 2), third.get());
    EXPECT_EQ(ComponentFindDef::GetChildComponent(nullptr, 0), nullptr);
    // Paths start below the given object, with a slash between levels. An empty path gives null,
    // not the object itself.
    EXPECT_EQ(ComponentFindDef::GetChildComponent(root.get(), "First/Deep"), deep.get());
    EXPECT_EQ(ComponentFindDef::GetChildComponent(root.get(), "First/Missing"), nullptr);
    EXPECT_EQ(ComponentFindDef::GetChildComponent(root.get(), ""), nullptr);
    EXPECT_EQ(ComponentFindDef::GetChildComponent<engine::Text>(root.get(), "First/Deep"), label);
    // Index 1 is a child without a Text and index 7 no child at all; the caller cannot tell the
    // two apart.
    EXPECT_EQ(ComponentFindDef::GetChildComponent<engine::Text>(root.get(), 1), nullptr);
    EXPECT_EQ(ComponentFindDef::GetChildComponent<engine::Text>(root.get(), 7), nullptr);
    EXPECT_EQ(ComponentFindDef::GetComponent<engine::Text>(nullptr), nullptr);

    // No Step follows, yet First already counts as gone: Deep is no longer reached through it, and
    // index 0 gives null rather than moving on to Second.
    engine::Destroy(first.get());
    EXPECT_EQ(ComponentFindDef::GetChildComponent(root.get(), "First/Deep"), nullptr);
    EXPECT_EQ(ComponentFindDef::GetChildComponent(root.get(), 0), nullptr);
}

TEST_F(GameDefTest, ButtonColourBlocks) {
    // 200 / 255 is about 0.784 and the alpha 128 / 255 about 0.502.
    const engine::Color grey{200 / 255.f, 200 / 255.f, 200 / 255.f, 1};
    const engine::Color halfGrey{200 / 255.f, 200 / 255.f, 200 / 255.f, 128 / 255.f};

    auto standard = ColorDef::GetStandardButtonColorBlock();
    EXPECT_EQ(standard.normalColor, engine::Color::White());
    EXPECT_EQ(standard.pressedColor, grey);
    EXPECT_EQ(standard.selectedColor, engine::Color::Clear());
    EXPECT_EQ(standard.disabledColor, halfGrey);
    EXPECT_FLOAT_EQ(standard.fadeDuration, 0.1f);

    auto disabled = ColorDef::GetDisableButtonColorBlock();
    // Here the normal and highlighted states already look disabled, while a press shows the same
    // opaque grey as in the standard block.
    EXPECT_EQ(disabled.normalColor, halfGrey);
    EXPECT_EQ(disabled.highlightedColor, halfGrey);
    EXPECT_EQ(disabled.disabledColor, halfGrey);
    EXPECT_EQ(disabled.pressedColor, grey);
    EXPECT_EQ(disabled.selectedColor, engine::Color::Clear());
    EXPECT_FLOAT_EQ(disabled.colorMultiplier, 1);
}

TEST_F(GameDefTest, AssetNamesKeepTheirExactTexts) {
    // EXPECT_STREQ compares the characters, where EXPECT_EQ would compare two addresses.
    EXPECT_STREQ(GameDef::StringDef::FX_CLEAN_GROUND_ENEMY, "FX_Clean_Ground Enemy");
    EXPECT_STREQ(GameDef::StringDef::HIDDEN_STORE_REVERSE_CHAPTER_6, "Reverse 6 Clear Package");
}

}  // namespace
