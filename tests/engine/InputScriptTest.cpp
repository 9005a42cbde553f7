#include "engine/InputScript.h"

#include "EngineFixture.h"
#include "engine/Button.h"
#include "engine/Input.h"
#include "engine/InputField.h"
#include "engine/UiInput.h"

using namespace engine;

TEST(InputScriptParse, RefusesMalformedLinesWithTheirNumber) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {{"wait\n", "line 1: wait takes an object name"},
                          {"# note\nframes x\n", "line 2: frames takes a whole number"},
                          {"jump A\n", "line 1: unknown command 'jump'"}};
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(InputScript::Parse(c.text, error)) << c.text;
        EXPECT_EQ(error, c.error);
    }
    std::string error;
    auto ok = InputScript::Parse("wait A\r\n\ntap A\ntext Field hello world\nback\nframes 3\n", error);
    ASSERT_TRUE(ok) << error;
    ASSERT_EQ(ok->Commands().size(), 5u);
    EXPECT_EQ(ok->Commands()[2].text, "hello world");
}

class InputScriptRun : public EngineTest {};

TEST_F(InputScriptRun, WaitsForObjectsThenTapsTypesAndGoesBack) {
    UiInput::Install();
    std::string error;
    auto script = InputScript::Parse("wait Popup\ntap Button_Ok\ntext InputField Ada\nframes 2\nback\n", error);
    ASSERT_TRUE(script);
    script->Attach(eng);
    Frames(3);
    EXPECT_FALSE(script->Done());
    EXPECT_NE(script->Pending().find("wait Popup"), std::string::npos);

    auto popup = GameObject::Create("Popup");
    auto* button = GameObject::Create("Button_Ok", popup.get())->AddComponent<Button>();
    auto* field = GameObject::Create("InputField", popup.get())->AddComponent<InputField>();
    int clicks = 0;
    std::string ended;
    button->onClick.AddListener([&] { ++clicks; });
    field->onEndEdit.AddListener([&](const std::string& t) { ended = t; });
    bool back = false;
    for (int i = 0; i < 10 && !script->Done(); ++i) {
        eng.Step();
        back = back || Input::BackPressed();
    }
    eng.Step();
    back = back || Input::BackPressed();
    EXPECT_TRUE(script->Done());
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(ended, "Ada");
    EXPECT_TRUE(back);
}
