/*
 * Finds each tab's controls by name when the tab wakes, so the names must match those given by the
 * template.
 */
#include "modes/SocialDialogs.h"

#include "engine/InputField.h"
#include "framework/ControlLookup.h"

void SocialFriendDialog::Awake() {
    SocialDialogBase::Awake();
    mScrollView = FindControl<FriendScrollView>(gameObject(), "ScrollView");
    mObj_FacebookConnect = FindControlRef(gameObject(), "Obj_FacebookConnect");
}

void SocialSearchDialog::Awake() {
    SocialDialogBase::Awake();
    mObj_Exclamation = FindControlRef(gameObject(), "Obj_Exclamation");
    mObj_SearchData = FindControlRef(gameObject(), "Obj_SearchData");
    // Without a search field the dialog still wakes, just with no listener attached.
    if (auto field = FindControl<engine::InputField>(gameObject(), "InputField_Search"); auto* input = field.Get()) {
        // A Ref, so an edit that ends after the dialog is gone is ignored.
        engine::Ref<SocialSearchDialog> self(this);
        input->onEndEdit.AddListener([self](const std::string& text) {
            if (auto* dialog = self.Get()) dialog->OnEndEditSearch(text);
        });
    }
}
