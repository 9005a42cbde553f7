/*
 * Ties one slot to a store row and switches it between two looks, the ready marker and the
 * countdown text. Setup finds the row's chest and the player's stored time for that chest type,
 * then Update compares the time with the clock each frame and turns the slot ready once it has
 * passed. An empty mRemainTime means no countdown is running, so Update returns at once.
 */
#include "store/AdsChestSlot.h"

#include "backend/UserManager.h"
#include "framework/BundleImageLoading.h"
#include "framework/ControlLookup.h"
#include "framework/TimeSpanFormat.h"
#include "store/PotRules.h"
#include "framework/StringConstants.h"
#include "store/StoreToast.h"

void AdsChestSlot::Awake() {
    CanvasBehaviour::Awake();
    auto& root = gameObject();
    mImage_Icon = FindControl<engine::Image>(root, "Image_Icon");
    mText_Time = FindControl<engine::Text>(root, "Text_Time");
    mText_Name = FindControl<engine::Text>(root, "Text_Name");
    mObj_CanGet = FindControlRef(root, "Obj_CanGet");
    mGlowSlot = FindControl<PotParticleSlot>(root, "GlowSlot");
    mParticleSlot = FindControl<PotParticleSlot>(root, "ParticleSlot");
}

void AdsChestSlot::ShowReady(bool ready) {
    if (auto* marker = mObj_CanGet.Get()) marker->SetActive(ready);
    if (auto* time = mText_Time.Get()) time->gameObject().SetActive(!ready);
}

void AdsChestSlot::Setup(const StoreProto& protoData) {
    // The state is cleared before the chest lookup, so a row without a chest leaves the slot as
    // not set up, even if it showed a pot before.
    mChestType = ChestType::Star;
    // Only the address is kept, so the row must outlive the slot.
    mProtoData = &protoData;
    mRemainTime.reset();
    if (auto* time = mText_Time.Get()) time->text = "00:00";
    const ChestProto* chest = PotChestOf(protoData);
    gameObject().SetActive(chest != nullptr);
    if (!chest) return;
    for (auto* slot : {mGlowSlot.Get(), mParticleSlot.Get()})
        if (slot) slot->Setup(chest->ChestType);
    mChestType = chest->ChestType;

    // A pot with no entry in AdsTime has no cool-down and counts as ready.
    bool ready = true;
    const UserManager* model = UserManager::Instance.Get();
    if (model) {
        auto it = model->AdsTime.find(PotCoolDownKey(mChestType));
        if (it != model->AdsTime.end()) {
            mRemainTime = it->second.ToLocalTime();
            ready = (*mRemainTime - engine::DateTime::Now()).TotalSeconds() <= 0;
        }
    }
    ShowReady(ready);
    if (auto* icon = mImage_Icon.Get())
        mIconLoad = ExtensionComponents::LoadImageAsync(this, icon, protoData.BundleName, protoData.IconName);
}

void AdsChestSlot::Update() {
    if (mChestType == ChestType::Star || !mRemainTime) return;
    const engine::DateTime now = engine::DateTime::Now();
    if (*mRemainTime < now) {
        ShowReady(true);
        if (auto* time = mText_Time.Get()) time->text = "00:00";
        mRemainTime.reset();
        return;
    }
    if (auto* time = mText_Time.Get()) time->text = ExtensionComponents::FormatTimeSpan(*mRemainTime - now);
}

// A slot that is not set up answers false without a toast.
bool AdsChestSlot::IsReadyToWatch() const {
    if (!mProtoData || mChestType == ChestType::Star) return false;
    if (IsPotReady(mChestType)) return true;
    ShowStoreToast(StringConstants::ERR_NOT_AVAILABLE_YET);
    return false;
}
