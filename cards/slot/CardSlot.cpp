/*
 * Binds a card widget to its named controls and fills it from a CardData. Awake looks the controls
 * up once and keeps them as Refs, which are tested at each use because a control may be absent.
 * SetupData then shows or hides the face, sets the frame, starts the art load as a coroutine held
 * in mLoad, and hands over to ApplyLayout for the controls of the given use. The selection,
 * grey-out and class icon methods work on the same Refs, so they have nothing to act on before
 * Awake has run.
 */
#include "cards/slot/CardSlot.h"

#include "framework/BundleImageLoading.h"
#include "framework/BundleNames.h"
#include "framework/ControlLookup.h"
#include "framework/ResourceManager.h"

namespace {
void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (auto* o = object.Get()) o->SetActive(active);
}
}  // namespace

void CardSlot::Awake() {
    engine::GameObject& root = gameObject();
    mObj_Root = FindControlRef(root, "Obj_Root");
    mImage_BG = FindControl<engine::Image>(root, "Image_BG");
    mImage_Icon = FindControl<engine::Image>(root, "Image_Icon");
    mText_NeedPoint = FindControl<engine::Text>(root, "Text_NeedPoint");
    mText_AttackRange = FindControl<engine::Text>(root, "Text_AttackRange");
    mText_Level = FindControl<engine::Text>(root, "Text_Level");
    mText_CardPieceCount = FindControl<engine::Text>(root, "Text_CardPieceCount");
    mProgress_CardPiece = FindControl<ProgressBar>(root, "Progress_CardPiece");
    mShinyProgress = FindControl<ShinyEffect>(root, "ShinyProgress");
    mText_GetCount = FindControl<engine::Text>(root, "Text_GetCount");
    mText_Price = FindControl<engine::Text>(root, "Text_Price");
    mText_Desc = FindControl<engine::Text>(root, "Text_Desc");
    mText_Grade = FindControl<engine::Text>(root, "Text_Grade");
    mObj_BuySuccess = FindControlRef(root, "Obj_BuySuccess");
    mObj_Selected = FindControlRef(root, "Obj_Selected");
    mImage_Cooldown = FindControl<engine::Image>(root, "Image_Cooldown");
    mImage_ClassType = FindControl<engine::Image>(root, "Image_ClassType");
    mObj_UpgradeArrow = FindControlRef(root, "Obj_UpgradeArrow");
    mGrayScales.clear();
    for (auto* effect : root.GetComponentsInChildren<GrayScaleEffect>(true))
        mGrayScales.emplace_back(effect);
    mButton = engine::Ref<engine::Button>(root.GetComponent<engine::Button>());
    mAnim_Cooldown = engine::Ref<engine::Animator>(root.GetComponent<engine::Animator>());
    // The flash must not play on its own: CoCoolDown enables the animator when a cool-down ends
    // and disables it once the state has played through.
    if (auto* anim = mAnim_Cooldown.Get()) anim->SetEnabled(false);
    if (auto* overlay = mImage_Cooldown.Get()) overlay->gameObject().SetActive(false);
}

bool CardSlot::IsActive() const {
    auto* root = mObj_Root.Get();
    return root && root->ActiveSelf();
}

// Both tests count: a load that ended without giving a sprite is not loaded, nor is an old sprite
// while a new load runs.
bool CardSlot::IsLoad() const {
    auto* icon = mImage_Icon.Get();
    return mLoad.IsDone() && icon && icon->HasSprite();
}

void CardSlot::SetupData(CardSlotType type, std::shared_ptr<const CardData> data, bool isOn) {
    mData = std::move(data);
    SetActive(mObj_Root, isOn);
    auto* resources = ResourceManager::Instance.Get();
    if (!isOn) {
        if (auto* bg = mImage_BG.Get()) bg->sprite = resources ? resources->EmptyGradeBG : std::string();
        return;
    }
    if (!mData) return;
    const CardData& card = *mData;
    if (auto* bg = mImage_BG.Get(); bg && resources) bg->sprite = resources->GradeBGs[card.GradeType()];
    if (auto* icon = mImage_Icon.Get()) {
        // An earlier card's load still running would put its art over this card's.
        StopCoroutine(mLoad);
        if (gameObject().ActiveInHierarchy())
            mLoad = ExtensionComponents::LoadImageAsync(this, icon, BundleNames::Card, card.ResourceName());
    }
    ApplyLayout(type, card);
}

void CardSlot::ClassIconRule(const CardData& card) {
    auto* icon = mImage_ClassType.Get();
    if (!icon) return;
    const AnimalProto* animal = card.AnimalProto();
    // A card without an AnimalProto hides the icon here, so the one left by an earlier card does
    // not stay visible.
    icon->gameObject().SetActive(animal != nullptr);
    if (animal)
        if (auto* resources = ResourceManager::Instance.Get()) icon->sprite = resources->ClassTypes[animal->ClassType];
}

void CardSlot::OnClickButton(bool isOn) { SetActive(mObj_Selected, isOn); }

void CardSlot::UpdateGrayScales(bool isOn) {
    // isOn means in colour, so it maps to factor 0, and false maps to 0.9.
    for (auto& effect : mGrayScales)
        if (auto* e = effect.Get()) e->SetEffectFactor(isOn ? 0 : 0.9f);
}
