// The package section of the store's general tab. The packages, their list and their purchase
// flow come with their own screens; until then the section sets up empty and a package
// purchase has nothing more to show here (the purchase service has already granted it).
#pragma once
#include <memory>

#include "backend/PurchaseStore.h"
#include "engine/GameObject.h"
#include "engine/Routine.h"

class StorePackageController : public engine::Component {
public:
    // Lists the packages on sale; ends at once while there are none to list.
    engine::Routine CoSetup();
    // Takes up a finished package purchase; ends at once while the section is empty.
    engine::Routine CoPurchase(std::shared_ptr<PurchaseProduct> product);
};
