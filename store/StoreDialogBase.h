// The base of the store page's tabs (the general tab, the accrued-payment tab): a dialog that
// the page opens at a scroll position. The base only opens the tab.
#pragma once
#include "framework/DialogBase.h"

class StoreDialogBase : public DialogBase {
public:
    virtual void OpenWithNormalized(float normalized) {
        (void)normalized;
        Open();
    }
};
