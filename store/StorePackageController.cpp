#include "store/StorePackageController.h"

engine::Routine StorePackageController::CoSetup() { co_return; }

engine::Routine StorePackageController::CoPurchase(std::shared_ptr<PurchaseProduct> product) {
    (void)product;
    co_return;
}
