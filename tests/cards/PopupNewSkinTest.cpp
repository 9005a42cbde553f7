// The new-skin popup: wearing the skin tells the lobby to give back its figure before the skin
// table changes and to build the new one after the close; not wearing it raises nothing.
#include <gtest/gtest.h>

#include <vector>

#include "cards/CardStandIns.h"
#include "cards/PopupNewSkin.h"
#include "engine/Log.h"
#include "tests/lobby/StageSelectFixture.h"

using nlohmann::json;

namespace {

// Checks the order in which wearing a new skin raises its two events. The fixture listens to both
// and writes each as one line holding the event, the skin worn at that moment and whether the
// popup was open, so a single comparison covers order, model and popup together. The scripted
// backend moves the worn flag to the skin that was sent. Closing without wearing and a refused
// wear must both leave the list empty.
class PopupNewSkinTest : public StageSelectTest {
protected:
    PopupNewSkinTest() {
        RegisterCardTemplates();
        popup = registry->PopupNewSkin();
        // Skin id, then colour id, then whether it is worn: skin 1 is worn in colour 1, and skin 3
        // is owned but not worn.
        model->HasSkin = {{1, {{1, true}}}, {3, {{1, false}}}};
        backend->responders["ApplySkin"] = [](const json& body) {
            return json{{"SkinData", {{"1", {{"1", false}}}, {body["skinId"].dump(), {{"1", true}}}}}};
        };
        EventManager::registerEventProcessor(nullptr, GAME_EVENT::RETURN_TO_POOL_SHAMAN, EventManager::EVENT_AVERAGE_PRIORITY,
                                             [this](const EventPtr&) { Seen("return"); });
        EventManager::registerEventProcessor(nullptr, GAME_EVENT::UPDATE_PROFILE_SHAMAN, EventManager::EVENT_AVERAGE_PRIORITY,
                                             [this](const EventPtr&) { Seen("update"); });
    }
    // The event, the skin worn when it came and whether the popup was still shown.
    void Seen(const std::string& event) {
        seen.push_back(event + " " + model->SkinName() + (popup->IsCanvasActive() ? " open" : " closed"));
    }
    PopupNewSkin* popup = nullptr;
    std::vector<std::string> seen;
};

TEST_F(PopupNewSkinTest, WearingRaisesTheReturnBeforeTheSkinChangesAndTheUpdateAfterTheClose) {
    ASSERT_TRUE(popup);
    auto closed = popup->OpenPopup(3);
    popup->Close();
    EXPECT_TRUE(closed->IsDone);
    EXPECT_TRUE(seen.empty()) << "closed without wearing";

    auto result = popup->OpenPopup(3);
    popup->OnClickApply();
    Frames(5);
    ASSERT_EQ(backend->Calls("ApplySkin"), 1);
    EXPECT_EQ(backend->bodies.back()["skinId"], 3);
    EXPECT_EQ(backend->bodies.back()["colorId"], 1);
    // The first line still names the old skin, which proves that the return came before the skin
    // table changed. The second names the new skin with the popup already closed.
    EXPECT_EQ(seen, (std::vector<std::string>{"return Shaman_Basic_S1 open", "update Shaman_Frost_S1 closed"}));
    EXPECT_TRUE(result->IsDone);

    // Drops the two lines of the wear above, so that whatever is found after the next close
    // belongs to that opening.
    seen.clear();
    popup->OpenPopup(3);
    popup->Close();
    EXPECT_TRUE(seen.empty()) << "a later announcement starts with the flag cleared";
}

TEST_F(PopupNewSkinTest, ARefusedWearChangesNothingAndASkinWithoutARowClosesAtOnce) {
    backend->responders["ApplySkin"] = [](const json&) { return ScriptedBackend::Refusal(50019); };
    auto result = popup->OpenPopup(3);
    popup->OnClickApply();
    Frames(5);
    EXPECT_TRUE(seen.empty());
    EXPECT_FALSE(result->IsDone) << "the popup stays for another try";
    EXPECT_EQ(model->SkinName(), "Shaman_Basic_S1");
    popup->Close();

    // The capture must exist before the popup opens, because the error naming the skin id is
    // logged during that call.
    engine::LogCapture log;
    auto missing = popup->OpenPopup(999);
    EXPECT_TRUE(missing->IsDone);
    EXPECT_FALSE(popup->IsCanvasActive());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "999"));
}

}  // namespace
