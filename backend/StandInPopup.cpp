/*
 * Ties a popup's life to one shared result: opening renews it and hands it to the caller, closing
 * completes it.
 */
#include "backend/StandInPopup.h"

#include "backend/PopupTemplateParts.h"
#include "engine/Ref.h"
#include "framework/TemplateKit.h"
#include "framework/WindowSound.h"

using namespace TemplateKit;
using namespace PopupTemplateParts;

StandInPopup::Result StandInPopup::OpenStandIn() {
    Open();
    RenewWindowResult(mResult);
    return mResult;
}

void StandInPopup::Close() {
    WindowBase::Close();
    // Moving the result out first leaves mResult null, so IsOpen is already false when Done runs
    // and a second Close completes nothing.
    if (auto result = std::move(mResult)) result->Done();
}

void BuildStandInPopup(engine::GameObject& root, StandInPopup& popup, const std::string& title) {
    PopupRoot(root);
    root.AddComponent<WindowSound>();
    auto& window = Window(root, {0, 0}, {600, 420});
    Label(window, "Text_Title", title, 34, {0, 130}, {540, 60});
    Label(window, "Text_Desc", "Not available yet", 26, {0, 20}, {540, 80});
    // The listener holds a Ref and tests it on each click.
    engine::Ref<StandInPopup> ref(&popup);
    PushButton(window, "Button_Close", "Close", {0, -130}, {220, 80}, PLAIN_COLOR)->onClick.AddListener([ref] {
        if (auto* p = ref.Get()) p->Close();
    });
}
