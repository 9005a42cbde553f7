// The button that starts a real-money purchase through the purchase service: it shows the
// product's localised price ("0" while the service knows no such product) and, pressed, buys it
// with the button's purchase type, which decides the event raised once the purchase is granted
// (Package: PURCHASE_PACKAGES, HiddenStore: PURCHASE_HIDDEN_STORE, ShamanPass, Gem).
//
//   button->Setup(row.ProductName);   // a slot's button; a template's own id is looked up at start
#pragma once
#include <string>

#include "backend/PurchaseStore.h"
#include "backend/RequestEnums.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Text.h"

class PurchaseButton : public engine::Component {
public:
    void Awake() override;
    // Waits for the purchase service, then looks the product up once.
    void Start() override;
    void Setup(const std::string& productID);
    void OnClickPurchase();
    const std::string& ProductID() const { return mProductID; }

    std::string mProductID;
    PurchaseType mType = PurchaseType::Package;
    engine::Ref<engine::Text> mText_Price;
    engine::Ref<engine::Button> mButton;

private:
    static engine::Routine CoWaitInit(engine::Ref<PurchaseButton> self);
    const PurchaseProduct* mProduct = nullptr;
};
