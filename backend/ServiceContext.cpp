#include "backend/ServiceContext.h"

#include "backend/NetworkManager.h"
#include "framework/GlobalPopupManager.h"
#include "framework/StringTable.h"

void ServiceContext::Notice(int titleId, const std::string& message, int buttonId) {
    if (ShowNotice) {
        ShowNotice(titleId, message, buttonId);
        return;
    }
    if (auto* popup = GlobalPopupManager::Instance.Get())
        popup->Open(StringTable::GetString(titleId), message, StringTable::GetString(buttonId), true);
}

void ServiceContext::ShowClickBlocker() {
    if (SetClickBlocker) SetClickBlocker(true);
    else if (auto* network = NetworkManager::Instance.Get()) network->SetBlock(true);
}

void ServiceContext::HideClickBlocker() {
    if (SetClickBlocker) SetClickBlocker(false);
    else if (auto* network = NetworkManager::Instance.Get()) network->SetBlock(false);
}
