// The lobby's paid nickname change: the server takes the gems ("ChangeNickname") and keeps the
// change until a rename spends it; then the name is set as in the free mode. With a change
// already held, the name goes straight to the display-name call.
#include "backend/ExtensionComponents.h"
#include "backend/UserManager.h"
#include "data/DataManager.h"
#include "modes/NicknameCalls.h"
#include "modes/PopupNickname.h"

namespace {
bool HoldsPaidChange() {
    auto* model = UserManager::Instance.Get();
    return model && model->HasNicknameChangeCredit;
}
}  // namespace

void PopupNickname::OnClickChangeNicknameForGem() {
    if (Submitting()) return;
    if (!PassesNicknameRule(mLastInputNickname)) return;
    if (!HoldsPaidChange() &&
        ExtensionComponents::IsNotEnoughCurrency(DataManager::GameSettings().NicknameChangePrice, CurrencyType::Gem))
        return;
    mSubmit = StartCoroutine(CoChangeNicknameForGem());
}

engine::Routine PopupNickname::CoChangeNicknameForGem() {
    std::string name = mLastInputNickname;
    if (!HoldsPaidChange()) {
        auto call = NicknameCalls::ChangeNickname();
        co_await call;
        if (!call->IsSucceeded) co_return;
        if (auto response = call->Result) {
            auto applying = response->Apply();
            if (!applying.IsDone()) co_await applying;
        }
    }
    auto succeeded = std::make_shared<bool>(false);
    co_await CoSetDisplayName(name, succeeded);
    if (*succeeded) Close();
}
