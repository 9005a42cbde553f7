// Stand-ins for the store's windows, pages and lobby widgets until the store's screens are
// built: each window opens with its name and a close button and is done when closed; the
// operations the lobby and the other screens call are here with their final signatures. The
// store's own issue replaces each class with the real one under the same name and template.
#pragma once
#include <string>

#include "backend/PlayerRecords.h"
#include "backend/StandInPopup.h"
#include "data/StoreRows.h"
#include "engine/DateTime.h"
#include "engine/Text.h"
#include "lobby/MainDialogBase.h"

class PopupAdsPot : public StandInPopup {
public:
    Result OpenPopup() { return OpenStandIn(); }
};
class PopupBellStore : public StandInPopup {
public:
    Result OpenPopup() { return OpenStandIn(); }
};
// The reveal of a chest the server already rolled.
class PopupGotcha : public StandInPopup {
public:
    Result OpenPopup(const ChestData&) { return OpenStandIn(); }
};
class PopupHeartRecharge : public StandInPopup {
public:
    Result OpenPopup() { return OpenStandIn(); }
};
class PopupHiddenFailStore : public StandInPopup {
public:
    Result OpenPopup(bool /*isStage*/) { return OpenStandIn(); }
};
class PopupHiddenPackage : public StandInPopup {
public:
    Result OpenPopup(const std::string& keyName) {
        mKeyName = keyName;
        return OpenStandIn();
    }
    const std::string& KeyName() const { return mKeyName; }

private:
    std::string mKeyName;
};
class PopupLobbyPackage : public StandInPopup {
public:
    Result OpenPopup() { return OpenStandIn(); }
};
class PopupPVPTicketRecharge : public StandInPopup {
public:
    Result OpenPopup() { return OpenStandIn(); }
};
class PopupPotInfo : public StandInPopup {
public:
    Result OpenPopup() { return OpenStandIn(); }
};
class PopupProbability : public StandInPopup {
public:
    Result OpenPopup() { return OpenStandIn(); }
};
class PopupStore : public StandInPopup {
public:
    Result OpenPopup() { return OpenStandIn(); }
};

// Lobby page 1. It places itself two pages left of the main page when first opened.
class MainStoreDialog : public MainDialogBase {
public:
    void Start() override { PlaceAt(MainSwipePages::PagesFromMain(MainSwipeType::Store)); }
    void OpenWithNormalized(float position) {
        Open();
        mNormalized = position;
    }
    void SetupNormalized(float position) { mNormalized = position; }
    void OnChangeTab() { ++mTabChanges; }
    float Normalized() const { return mNormalized; }
    int TabChanges() const { return mTabChanges; }

private:
    float mNormalized = 0;
    int mTabChanges = 0;
};

// Lobby page 5, two pages right of the main page.
class MainShamanPassDialog : public MainDialogBase {
public:
    void Start() override { PlaceAt(MainSwipePages::PagesFromMain(MainSwipeType::ShamanPass)); }
};

// One lobby offer button: shown with its countdown while its offer runs.
class HiddenStoreButtons : public engine::Component {
public:
    void Awake() override;
    void Update() override;
    void Setup(engine::DateTime remainTime, std::string keyName);
    const std::string& KeyName() const { return mKeyName; }
    engine::DateTime RemainTime() const { return mRemainTime; }

private:
    engine::Ref<engine::Text> mText_Remain;
    engine::DateTime mRemainTime;
    std::string mKeyName;
};

// Template paths of the store's stand-in pages and widgets.
namespace StoreTemplates {
inline constexpr const char* MAIN_STORE_DIALOG = "Prefab/UI/Main/MainStoreDialog";
inline constexpr const char* MAIN_SHAMAN_PASS_DIALOG = "Prefab/UI/Main/MainShamanPassDialog";
inline constexpr const char* HIDDEN_STORE_BUTTONS = "Prefab/UI/Main/HiddenStoreButtons";
}  // namespace StoreTemplates

// The store's window and page templates, for the game's start-up.
void RegisterStoreTemplates();
