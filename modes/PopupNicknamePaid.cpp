// The lobby's paid nickname change: the server takes the gems ("ChangeNickname") and keeps the
// change until a rename spends it; then the name is set as in the free mode. With a change
// already held, the name goes straight to the display-name call.
#include "backend/ExtensionComponents.h"
#include "backend/UserManager.h"
#include "data/DataManager.h"
#include "modes/NicknameCalls.h"
#include "framework/StringConstants.h"
#include "framework/StringTable.h"
#include "modes/PopupNickname.h"

namespace {
bool HoldsPaidChange() {
    auto* model = UserManager::Instance.Get();
    return model && model->HasNicknameChangeCredit;
}
}  // namespace

void PopupNickname::ShowPaidPrice() {
    const bool held = HoldsPaidChange();
    if (auto* gem = mImage_Gem.Get()) gem->SetActive(!held);
    if (auto* price = mText_Price.Get())
        price->text = held ? StringTable::GetString(StringConstants::CONFIRM)
                           : std::to_string(DataManager::GameSettings().NicknameChangePrice);
}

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
        ShowPaidPrice();   // paid: a refused name leaves the change held
    }
    auto succeeded = std::make_shared<bool>(false);
    co_await CoSetDisplayName(name, succeeded);
    if (*succeeded) Close();
}
