// The tutorial overlay over the lobby scene's fixture: the overlay made alone under a screen canvas
// (or the whole lobby), "UpdateTutorial" answered by the scripted backend with the next progress,
// the loading blocker counted, TUTORIAL_FINISH counted, and small stand-ins of the card and
// profile popups carrying the names the lobby tutorial looks up.
#pragma once
#include <memory>
#include <string>

#include "LobbySceneFixture.h"
#include "engine/Resources.h"
#include "framework/GameEvent.h"
#include "framework/TemplateKit.h"
#include "lobby/LobbyTutorial.h"
#include "lobby/TutorialManager.h"

// The network's popups as the lobby fixture's, with the blocker's showings counted.
class CountingNetworkUi : public SilentNetworkUi {
public:
    void SetBlocking(bool visible) override { blocks += visible ? 1 : 0; }
    int blocks = 0;
};

class TutorialTest : public LobbySceneTest {
protected:
    TutorialTest() {
        countingUi = std::make_shared<CountingNetworkUi>();
        network->SetUi(countingUi);
        backend->responders["UpdateTutorial"] = [this](const nlohmann::json&) {
            return nlohmann::json{{"Tutorial", ++serverProgress}};
        };
        // At the level the lobby's own handlers use: the bus runs only the first level present.
        EventManager::registerEventProcessor(nullptr, GAME_EVENT::TUTORIAL_FINISH, EventManager::EVENT_AVERAGE_PRIORITY,
                                             [this](const EventPtr&) { ++finishEvents; });
    }

    // The overlay alone, as the lobby holds it: under a full-screen canvas with a root panel
    // beneath it on the window stack.
    TutorialManager* MakeOverlay() {
        auto canvas = engine::GameObject::Create("MainCanvas");
        TemplateKit::ScreenRoot(*canvas, 0);
        root = engine::GameObject::Create("RootPanel", canvas.get())->AddComponent<TestRootPanel>();
        manager->TrackWindow(root);
        auto made = engine::Instantiate(engine::Resources::Load(TutorialManager::TEMPLATE), canvas.get());
        overlay = made ? made->GetComponent<TutorialManager>() : nullptr;
        EXPECT_TRUE(overlay);
        return overlay;
    }

    // A popup of the card screens on the stack, named as the lobby tutorial looks it up.
    TestPopup* OpenFixturePopup(const std::string& name) {
        auto* popup = MakeWindow<TestPopup>(name, &engine::GameObject::Find("MainCanvas")->transform().gameObject());
        popup->Open();
        return popup;
    }

    int Updates() const { return backend->Calls("UpdateTutorial"); }
    bool HandShown() const { return overlay->Hand()->gameObject().ActiveSelf(); }
    bool MessageShown() const { return overlay->MessageBox()->ActiveSelf(); }
    bool LayerShows(const char* name) {
        auto* layer = overlay->Lobby();
        auto* object = layer ? FindControlObject(layer->gameObject(), name) : nullptr;
        return object && object->ActiveSelf();
    }

    std::shared_ptr<CountingNetworkUi> countingUi;
    TutorialManager* overlay = nullptr;
    TestRootPanel* root = nullptr;
    int serverProgress = 0;
    int finishEvents = 0;
};
