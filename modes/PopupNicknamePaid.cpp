// The lobby's paid nickname change: the server takes the gems ("ChangeNickname"), then the
// name is set as in the free mode.
#include "backend/ExtensionComponents.h"
#include "data/DataManager.h"
#include "modes/NicknameCalls.h"
#include "modes/PopupNickname.h"

void PopupNickname::OnClickChangeNicknameForGem() {
    if (Submitting()) return;
    if (!PassesNicknameRule(mLastInputNickname)) return;
    if (!sUnusedPaidChange &&
        ExtensionComponents::IsNotEnoughCurrency(DataManager::GameSettings().NicknameChangePrice, CurrencyType::Gem))
        return;
    mSubmit = StartCoroutine(CoChangeNicknameForGem());
}

engine::Routine PopupNickname::CoChangeNicknameForGem() {
    std::string name = mLastInputNickname;
    if (!sUnusedPaidChange) {
        auto call = NicknameCalls::ChangeNickname();
        co_await call;
        if (!call->IsSucceeded) co_return;
        if (auto response = call->Result) {
            auto applying = response->Apply();
            if (!applying.IsDone()) co_await applying;
        }
        // Paid from here on: a refused name must not cost the player a second time.
        sUnusedPaidChange = true;
    }
    auto succeeded = std::make_shared<bool>(false);
    co_await CoSetDisplayName(name, succeeded);
    if (*succeeded) Close();
}
