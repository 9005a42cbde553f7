// The store's windows, pages and lobby widgets: the built ones by their headers, and stand-ins
// for those still to come (each opens with its name and a close button and is done when closed,
// with the operations the lobby and the other screens call in their final signatures).
#pragma once
#include <string>

#include "backend/PlayerRecords.h"
#include "backend/StandInPopup.h"
#include "data/StoreRows.h"
#include "engine/DateTime.h"
#include "engine/Text.h"
#include "lobby/MainDialogBase.h"
#include "store/MainStoreDialog.h"
#include "store/PopupAdsPot.h"
#include "store/PopupGotcha.h"
#include "store/PopupPotInfo.h"
#include "store/PopupProbability.h"
#include "store/PopupStore.h"
#include "store/StoreTemplates.h"

class PopupBellStore : public StandInPopup {
public:
    Result OpenPopup() { return OpenStandIn(); }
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
inline constexpr const char* MAIN_SHAMAN_PASS_DIALOG = "Prefab/UI/Main/MainShamanPassDialog";
inline constexpr const char* HIDDEN_STORE_BUTTONS = "Prefab/UI/Main/HiddenStoreButtons";
}  // namespace StoreTemplates

// The store's window and page templates, for the game's start-up.
void RegisterStoreTemplates();
