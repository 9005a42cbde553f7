/*
 * Builds the store's general tab and runs its countdown. Awake finds the controls and hides the
 * sections; Start then waits for the package section before it shows and fills the rest. Opening
 * the tab sets the scroll position, the countdown and the free-gem button from the player model.
 * Purchase and video results come in through the events registered here and are handled by the
 * offer methods.
 */
#include "store/StoreGeneralDialog.h"

#include <string>

#include "backend/UserManager.h"
#include "engine/Enum.h"
#include "framework/ControlLookup.h"
#include "framework/EventManager.h"
#include "framework/GameDef.h"
#include "framework/GameEvent.h"
#include "framework/TimeSpanFormat.h"

namespace {
// The controls "<name>_0", "<name>_1", … of one array field, up to the first missing one.
template <typename T>
std::vector<engine::Ref<T>> Array(engine::GameObject& root, const std::string& name) {
    std::vector<engine::Ref<T>> found;
    // A gap in the numbering ends the search: with controls _0, _1 and _3 the result has two
    // entries, and _3 is not found.
    for (int i = 0;; ++i) {
        auto control = FindControl<T>(root, name + "_" + std::to_string(i));
        if (!control) return found;
        found.push_back(control);
    }
}
}  // namespace

void StoreGeneralDialog::Awake() {
    StoreDialogBase::Awake();
    auto& root = gameObject();
    mScrollView = FindControl<engine::ScrollRect>(root, "ScrollView");
    mGemSlots = Array<GemSlot>(root, "GemSlots");
    mGoldSlots = Array<GoldSlot>(root, "GoldSlots");
    mDailySummonCard = Array<CardSlot>(root, "DailySummonCard");
    mAdsChestSlots = Array<AdsChestSlot>(root, "AdsChestSlots");
    mChargeChestSlots = Array<ChargeChestSlot>(root, "ChargeChestSlots");
    mFreeChestSlot = FindControl<FreeChestSlot>(root, "FreeChestSlot");
    mText_DailySummonInitTime = FindControl<engine::Text>(root, "Text_DailySummonInitTime");
    mPackages = FindControl<StorePackageController>(root, "Packages");
    mObj_FreeGem = FindControlRef(root, "Obj_FreeGem");
    // Each section root is found by the name of its enum value, such as "Golds", so renaming
    // either the value or the control breaks the link.
    for (StoreGeneralType type : StoreGeneralTypeList::sEnumArray)
        mGeneralObjectList[type] = FindControlRef(root, std::string(engine::EnumName(type)));
    ShowSections(false);
}

void StoreGeneralDialog::RegisterEventHandlers() {
    using E = GAME_EVENT;
    EventManager::Register<&StoreGeneralDialog::PurchaseGem>(this, E::PURCHASE_GEM);
    EventManager::Register<&StoreGeneralDialog::PurchasePackage>(this, E::PURCHASE_PACKAGES);
    EventManager::Register<&StoreGeneralDialog::AdsFinishUpdateDailySummon>(this, E::ADS_FINISH_UPDATE_DAILY_SUMMON);
    EventManager::Register<&StoreGeneralDialog::AdsFinishFreeGem>(this, E::ADS_FINISH_FREE_GEM);
}

void StoreGeneralDialog::ShowSections(bool shown) {
    for (const auto& [type, section] : mGeneralObjectList)
        if (auto* root = section.Get()) root->SetActive(shown);
}

// The package section is not among these, because its controller builds it separately. The method
// can be called repeatedly, since each step refills its slots.
void StoreGeneralDialog::SetupSections() {
    SetupGems();
    SetupGolds();
    SetupDailySummon();
    SetupChargeChests();
    SetupAdsChests();
}

void StoreGeneralDialog::Start() { mStart = StartCoroutine(CoStart(engine::Ref<StoreGeneralDialog>(this))); }

engine::Routine StoreGeneralDialog::CoStart(engine::Ref<StoreGeneralDialog> self) {
    if (auto* packages = self->mPackages.Get()) {
        engine::Coroutine setup = packages->Setup();
        co_await setup;
    }
    // The package setup spans at least a frame, so the tab may be gone by now.
    if (!self) co_return;
    self->ShowSections(true);
    self->SetupSections();
    self->mBuilt = true;
}

void StoreGeneralDialog::OpenWithNormalized(float normalized) {
    StoreDialogBase::OpenWithNormalized(normalized);
    const UserManager* model = UserManager::Instance.Get();
    if (model) {
        auto it = model->AdsTime.find(GameDef::StringDef::ADS_DAILY_SUMMON_INIT);
        // The server's time is turned into local time because Update compares it with the local
        // clock. With no entry the earlier countdown stays.
        if (it != model->AdsTime.end()) mRemainTime = it->second.ToLocalTime();
    }
    SetupNormalized(normalized);
    // Decided anew at each opening; without a player model the button is hidden.
    if (auto* freeGem = mObj_FreeGem.Get())
        freeGem->SetActive(model && model->IsAdsAvailable(GameDef::StringDef::ADS_FREE_GEM));
}

void StoreGeneralDialog::SetupNormalized(float normalized) {
    if (auto* scroll = mScrollView.Get()) scroll->SetVerticalNormalizedPosition(normalized);
}

// An empty mRemainTime means that no countdown runs. With a target of 12:00:00, at 11:58:30 the
// text shows the 90 seconds left; at 12:00:01 it becomes "00:00" and the value is cleared, so
// later frames return at once.
void StoreGeneralDialog::Update() {
    if (!mRemainTime) return;
    const engine::DateTime now = engine::DateTime::Now();
    auto* text = mText_DailySummonInitTime.Get();
    if (*mRemainTime < now) {
        if (text) text->text = "00:00";
        mRemainTime.reset();
        return;
    }
    if (text) text->text = ExtensionComponents::FormatTimeSpan(*mRemainTime - now);
}

// Covers what is stored in mTask: buying gold, buying a summon card and taking the free chest.
// Video claims and package follow-ups do not count as busy.
bool StoreGeneralDialog::IsBusy() const { return !mTask.IsDone(); }
