/*
 * Turns the network layer's popup and blocker requests into window calls, looking the window up
 * again on each request so that one created or destroyed in between is noticed. Popup requests
 * hand back a result the caller can wait on, while blocking requests report nothing back.
 */
#include "backend/NetworkManagerUi.h"

#include "engine/Log.h"
#include "framework/GlobalPopupManager.h"
#include "framework/NetworkClickBlocker.h"

NetworkUi::Result LoggedNetworkUi::ShowPopup(int titleId, int textId, int buttonId) {
    engine::Log::Warning("Network popup " + std::to_string(titleId) + " / " + std::to_string(textId) + " [" +
                         std::to_string(buttonId) + "]");
    auto result = WindowResult<bool>::Make();
    // Finished before it is returned, so a routine that awaits it, as CoCall does before quitting,
    // is not left waiting for a click that cannot come.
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

NetworkUi::Result WindowNetworkUi::ShowPopup(int titleId, int textId, int buttonId) {
    if (auto* popup = GlobalPopupManager::Instance.Get()) return popup->Open(titleId, textId, buttonId, true);
    // The class name is needed: an unqualified call would pick this override again and recurse
    // without end.
    return LoggedNetworkUi::ShowPopup(titleId, textId, buttonId);
}

NetworkUi::Result WindowNetworkUi::ShowPopup(const std::string& title, const std::string& text,
                                             const std::string& button) {
    if (auto* popup = GlobalPopupManager::Instance.Get()) return popup->Open(title, text, button, true);
    return LoggedNetworkUi::ShowPopup(title, text, button);
}

void WindowNetworkUi::SetBlocking(bool visible) {
    // Calling an empty std::function throws, so without a lookup the request is ignored.
    if (!mClickBlocker) return;
    if (auto* blocker = mClickBlocker().Get()) blocker->SetVisible(visible);
}
