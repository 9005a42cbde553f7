/*
 * Checks the components that keep labels, fonts, images and dropdowns in step with the current
 * language. While enabled, a component is in a shared list, and a language change, a debug toggle
 * or a table refresh applies it again. A disabled or hidden one keeps its old content and catches
 * up when it is enabled. Apply updates a component directly, which the tests use when the id is
 * set after the component was added.
 */
#include "engine/Dropdown.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "framework/LocalizedDropDown.h"
#include "framework/LocalizedFont.h"
#include "framework/LocalizedImage.h"
#include "framework/LocalizedText.h"
#include "tests/framework/StringTableFixture.h"

namespace {
using L = SupportedLanguage;

class LocalizedComponentsTest : public StringTableTest {
protected:
    // A label whose localised text is set up before it is enabled, as a template would.
    struct Label {
        engine::GameObjectPtr object;
        engine::Text* text;
        LocalizedText* localized;
    };
    // The object stays inactive while its components are added, because enabling applies the text.
    // Activating it last means that the first update already sees the id and the enabled flag.
    Label MakeLabel(int id, bool enabled = true) {
        auto object = engine::GameObject::Create("Label");
        object->SetActive(false);
        auto* text = object->AddComponent<engine::Text>();
        text->text = "template";
        auto* localized = object->AddComponent<LocalizedText>();
        localized->StringTableId = id;
        localized->SetEnabled(enabled);
        object->SetActive(true);
        return {object, text, localized};
    }
};

TEST_F(LocalizedComponentsTest, LanguageChangeReappliesEnabledTextsOnly) {
    Label shown = MakeLabel(20001);
    Label disabled = MakeLabel(20001, false);
    Label hidden = MakeLabel(20001);
    // It was active long enough to get its English text, so it keeps "Notice" through the change,
    // while the label that was never enabled keeps "template".
    hidden.object->SetActive(false);
    EXPECT_EQ(shown.text->text, "Notice");
    EXPECT_EQ(disabled.text->text, "template");

    LocalizationBase::SetLanguage(L::KR);
    EXPECT_EQ(shown.text->text, "공지");
    EXPECT_EQ(shown.text->font, "Fonts/Korean.ttf");
    EXPECT_EQ(disabled.text->text, "template");
    EXPECT_EQ(hidden.text->text, "Notice");

    // Enabling and activating both apply the current language, so a change missed in the meantime
    // is made up here.
    disabled.localized->SetEnabled(true);
    hidden.object->SetActive(true);
    EXPECT_EQ(disabled.text->text, "공지");
    EXPECT_EQ(hidden.text->text, "공지");
}

TEST_F(LocalizedComponentsTest, DebugToggleAndRefreshReapply) {
    Label label = MakeLabel(20001);
    StringTable::ToggleDebugString();
    EXPECT_EQ(label.text->text, "[20001]Notice");
    StringTable::ToggleDebugString();
    // Overwritten by hand, so that only a real update by the refresh can bring "Notice" back.
    label.text->text = "stale";
    StringTable::RefreshAllStringTable();
    EXPECT_EQ(label.text->text, "Notice");
}

TEST_F(LocalizedComponentsTest, DestroyedComponentsAreLeftOut) {
    Label kept = MakeLabel(1);
    Label gone = MakeLabel(1);
    engine::Destroy(gone.object.get());
    // Destroying takes the component out of the list at once, before the frame is stepped. The
    // label still holds a pointer to the object here, which must not keep it listed.
    EXPECT_EQ(LocalizationBase::EnabledList().size(), 1u);
    LocalizationBase::SetLanguage(L::KR);
    EXPECT_EQ(kept.text->text, "확인");
    eng.Step();
    // Drops the last handle held by the test, so the second language change runs after the object
    // has been let go.
    gone = {};
    LocalizationBase::SetLanguage(L::EN);
    EXPECT_EQ(kept.text->text, "OK");
}

TEST_F(LocalizedComponentsTest, NegativeIdShowsNoneTextInTheStyleFont) {
    // Created disabled so that the bold style is set before the first update.
    Label label = MakeLabel(-1, false);
    label.localized->FontStyle = StringFontStyle::Bold;
    label.localized->SetEnabled(true);
    EXPECT_EQ(label.text->text, "NONE Text");
    EXPECT_EQ(label.text->font, "Fonts/English-Bold.ttf");
}

TEST_F(LocalizedComponentsTest, MissingControlMakesTheUpdateDoNothing) {
    auto object = engine::GameObject::Create("Bare");
    auto* localized = object->AddComponent<LocalizedText>();
    localized->StringTableId = 1;
    // There is no Text on the object yet, so this call has nothing to write to and must simply
    // return.
    localized->Apply();
    EXPECT_EQ(localized->GetTargetUIComponent(), nullptr);
    // A control added later is found on the next update.
    auto* text = object->AddComponent<engine::Text>();
    localized->Apply();
    EXPECT_EQ(text->text, "OK");
}

TEST_F(LocalizedComponentsTest, FontFollowsTheLanguageAndLeavesTheText) {
    auto object = engine::GameObject::Create("Label");
    auto* text = object->AddComponent<engine::Text>();
    text->text = "12,345";
    // This component is added last and picks the font as soon as it is enabled. It has no text id,
    // so the number in the label stays as it is.
    object->AddComponent<LocalizedFont>();
    EXPECT_EQ(text->font, "Fonts/English.ttf");
    LocalizationBase::SetLanguage(L::KR);
    EXPECT_EQ(text->font, "Fonts/Korean.ttf");
    EXPECT_EQ(text->text, "12,345");
}

TEST_F(LocalizedComponentsTest, ImageSpriteIsTheTablePath) {
    auto object = engine::GameObject::Create("Banner");
    auto* image = object->AddComponent<engine::Image>();
    auto* localized = object->AddComponent<LocalizedImage>();
    localized->StringTableId = 40001;
    // The component was enabled when it was added, before it had an id, so it has to be applied by
    // hand.
    localized->Apply();
    EXPECT_EQ(image->sprite, "Images/Banner_EN");
    LocalizationBase::SetLanguage(L::KR);
    EXPECT_EQ(image->sprite, "Images/Banner_KR");
    // Debug mode puts the id before texts, as in "[20001]Notice". A sprite path must not get that
    // prefix, or it would no longer name the image.
    StringTable::ToggleDebugString();
    EXPECT_EQ(image->sprite, "Images/Banner_KR");
    // With this id the sprite is cleared; the banner of the previous id must not remain.
    localized->StringTableId = 5;
    localized->Apply();
    EXPECT_FALSE(image->HasSprite());
}

TEST_F(LocalizedComponentsTest, DropDownChangesOnlyTheOptionsItHasIdsFor) {
    auto object = engine::GameObject::Create("Sort");
    auto caption = engine::GameObject::Create("Caption", object.get());
    auto item = engine::GameObject::Create("Item", object.get());
    auto* dropdown = object->AddComponent<engine::Dropdown>();
    dropdown->captionText = caption->AddComponent<engine::Text>();
    dropdown->itemText = item->AddComponent<engine::Text>();
    dropdown->AddOptions({"a", "b", "c"});
    // The second option is selected, so the caption has to change from "b" to that option's new
    // text.
    dropdown->SetValueWithoutNotify(1);
    auto* localized = object->AddComponent<LocalizedDropDown>();
    // Two ids for three options: the first two are replaced and the third keeps "c". Caption and
    // items have separate font styles, and only the items are bold.
    localized->StringIndexList = {1, 8};
    localized->ItemFontStyle = StringFontStyle::Bold;
    localized->Apply();
    ASSERT_EQ(dropdown->options.size(), 3u);
    EXPECT_EQ(dropdown->options[0].text, "OK");
    EXPECT_EQ(dropdown->options[1].text, "Cancel");
    EXPECT_EQ(dropdown->options[2].text, "c");
    EXPECT_EQ(dropdown->captionText->text, "Cancel");
    EXPECT_EQ(dropdown->captionText->font, "Fonts/English.ttf");
    EXPECT_EQ(dropdown->itemText->font, "Fonts/English-Bold.ttf");

    // Now there are more ids than options. The fourth id is ignored and must not add an option.
    localized->StringIndexList = {1, 8, 20001, 20004};
    LocalizationBase::SetLanguage(L::KR);
    EXPECT_EQ(dropdown->options[0].text, "확인");
    EXPECT_EQ(dropdown->options[2].text, "공지");
    EXPECT_EQ(dropdown->options.size(), 3u);
}

}  // namespace
