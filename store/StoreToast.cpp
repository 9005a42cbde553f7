/*
 * Traces the message id first, then shows the toast if ToastManager has an instance.
 */
#include "store/StoreToast.h"

#include <string>

#include "engine/Trace.h"
#include "framework/ToastManager.h"

void ShowStoreToast(int messageId) {
    engine::Trace::Line("store", "toast " + std::to_string(messageId));
    if (auto* toast = ToastManager::Instance.Get()) toast->Show(messageId, 1.0f);
}
