/*
 * Shows a product's price and starts its purchase on a click. Start waits frame by frame until the
 * purchase service is ready, then runs Setup again with the stored ID, so a price shown as "0" by
 * an earlier Setup is looked up once more.
 */
#include "store/PurchaseButton.h"

#include "backend/AppsFlyerManager.h"
#include "backend/IAPManager.h"
#include "engine/Log.h"
#include "framework/ControlLookup.h"
#include "framework/TemplateBinding.h"

void PurchaseButton::Awake() {
    mButton = engine::Ref<engine::Button>(gameObject().GetComponent<engine::Button>());
    // A text assigned beforehand is kept.
    if (!mText_Price) mText_Price = FindControl<engine::Text>(gameObject(), "Text_Price");
    BindClick(mButton.Get(), this, &PurchaseButton::OnClickPurchase);
}

void PurchaseButton::Start() { StartCoroutine(CoWaitInit(engine::Ref<PurchaseButton>(this))); }

engine::Routine PurchaseButton::CoWaitInit(engine::Ref<PurchaseButton> self) {
    // The reference is tested after each frame, so the wait ends when the button goes away first.
    while (self) {
        const IAPManager* iap = IAPManager::Instance.Get();
        if (iap && iap->IsInit()) break;
        co_await engine::NextFrame();
    }
    if (self) self->Setup(self->mProductID);
}

void PurchaseButton::Setup(const std::string& productID) {
    mProductID = productID;
    const IAPManager* iap = IAPManager::Instance.Get();
    mProduct = iap && iap->IsInit() && !productID.empty() ? iap->GetProduct(productID) : nullptr;
    if (auto* price = mText_Price.Get()) price->text = mProduct ? mProduct->localizedPrice : "0";
}

void PurchaseButton::OnClickPurchase() {
    auto* iap = IAPManager::Instance.Get();
    if (!iap) {
        engine::Log::Error("PurchaseButton: no purchase service to buy " + mProductID);
        return;
    }
    iap->Purchase(mProductID, mType);
    // Reported right after the purchase is asked for, without waiting for its outcome.
    if (auto* attribution = AppsFlyerManager::Instance.Get()) attribution->TryItemPurchase(mProductID);
}
