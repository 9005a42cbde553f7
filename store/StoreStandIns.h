// The store's windows, pages and lobby widgets, for the registries that hand them out and the
// game's start-up, and the lobby's offer button.
#pragma once
#include <string>

#include "backend/PlayerRecords.h"
#include "data/StoreRows.h"
#include "engine/DateTime.h"
#include "engine/Text.h"
#include "lobby/MainDialogBase.h"
#include "store/MainShamanPassDialog.h"
#include "store/MainStoreDialog.h"
#include "store/PopupAdsPot.h"
#include "store/PopupBellStore.h"
#include "store/PopupGotcha.h"
#include "store/PopupHiddenOffers.h"
#include "store/PopupPotInfo.h"
#include "store/PopupProbability.h"
#include "store/PopupRecharge.h"
#include "store/StorePackageController.h"
#include "store/PopupStore.h"
#include "store/StoreTemplates.h"

// One lobby offer button: hidden until set up, then shown with its countdown until its offer ends.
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

// Template paths of the season-pass page and the lobby's offer button.
namespace StoreTemplates {
inline constexpr const char* MAIN_SHAMAN_PASS_DIALOG = "Prefab/UI/Main/MainShamanPassDialog";
inline constexpr const char* HIDDEN_STORE_BUTTONS = "Prefab/UI/Main/HiddenStoreButtons";
}  // namespace StoreTemplates

// The store's window and page templates, for the game's start-up.
void RegisterStoreTemplates();
