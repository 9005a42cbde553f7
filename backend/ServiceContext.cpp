#include "backend/ServiceContext.h"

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
