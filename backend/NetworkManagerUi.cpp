#include "backend/NetworkManagerUi.h"

#include "engine/Log.h"

NetworkUi::Result LoggedNetworkUi::ShowPopup(int titleId, int textId, int buttonId) {
    engine::Log::Warning("Network popup " + std::to_string(titleId) + " / " + std::to_string(textId) + " [" +
                         std::to_string(buttonId) + "]");
    auto result = WindowResult<bool>::Make();
    result->Done(true);
    return result;
}

NetworkUi::Result LoggedNetworkUi::ShowPopup(const std::string& title, const std::string& text,
                                             const std::string& button) {
    engine::Log::Warning("Network popup " + title + " / " + text + " [" + button + "]");
    auto result = WindowResult<bool>::Make();
    result->Done(true);
    return result;
}

void LoggedNetworkUi::SetBlocking(bool) {}
