// Granting a paid store purchase: the cloud call of its kind, its answer applied to the player
// model, and the model's marks of what was bought. The completion of a new purchase and the
// resumption at login share it. ShamanPass, Gem and Package are sent until a call succeeds,
// HiddenStore once; `granted` tells whether a call went through.
#pragma once
#include <memory>

#include "backend/PlayerRecords.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

class UserManager;

engine::Routine CoGrantPurchase(engine::Ref<UserManager> model, ProductTemponaryData data,
                                std::shared_ptr<bool> granted);
