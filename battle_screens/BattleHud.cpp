/*
 * Keeps a pooled overlay on one target at a time: each Setup stores its own target and clears the
 * other two refs, and LateUpdate follows whichever is set. Awake looks the controls up by name, so
 * it has to run before a Setup can show anything. BeginSetup is the reset shared by the three
 * Setups, and the colour it stores is the base the hit flash leaves from and returns to. Buttons,
 * stat line and upgrade state matter only while the target is an animal.
 */
#include "battle_screens/BattleHud.h"

#include <algorithm>

#include "battle/ModeBattleInfos.h"
#include "engine/Format.h"
#include "engine/RectTransform.h"
#include "engine/RectTransformUtility.h"
#include "engine/Time.h"
#include "framework/ControlLookup.h"
#include "framework/GameInstanceManager.h"
#include "framework/TemplateBinding.h"
#include "units/AnimalController.h"
#include "units/BattleControllerBase.h"
#include "units/EnemyShamanController.h"
#include "units/ShamanController.h"

namespace {
uint8_t ToByte(float component) {
    // Clamped first, because converting a float outside 0 to 255 to a byte is undefined. Adding a
    // half rounds to the nearest: 0.5 becomes 127.5, then 128.
    float c = std::clamp(component, 0.0f, 1.0f) * 255.0f;
    return static_cast<uint8_t>(c + 0.5f);
}

bool IsReverseBattle() {
    auto* game = GameInstanceManager::Instance.Get();
    return game && game->IsReverseBattleInfo();
}

// A maximum of 0 gives an empty bar instead of a division by zero.
float Ratio(float current, float max) { return max > 0 ? current / max : 0; }
}  // namespace

void BattleHud::Awake() {
    engine::GameObject& root = gameObject();
    mObj_HpBar = FindControlRef(root, "Obj_HpBar");
    mImage_HpMask = FindControl<engine::Image>(root, "Image_HpMask");
    mImage_HpFill = FindControl<engine::Image>(root, "Image_HpFill");
    mObj_Arrow = FindControlRef(root, "Obj_Arrow");
    mObj_Recall = FindControlRef(root, "Obj_Recall");
    // The number in each control's name doubles as the ClassType value: OnOffHUDButtons and
    // OnClickUpgrade index these arrays with the class. The three buttons share one handler, which
    // reads the class from the unit again.
    for (int i = 0; i < 3; ++i) {
        mButton_Upgrade[i] = FindControl<engine::Button>(root, std::string("Button_Upgrade_") + std::to_string(i));
        mText_UpgradeElixir[i] = FindControl<engine::Text>(root, std::string("Text_UpgradeElixir_") + std::to_string(i));
        BindClick(mButton_Upgrade[i].Get(), this, &BattleHud::OnClickUpgrade);
    }
    mText_Infos = FindControl<engine::Text>(root, "Text_Infos");
    BindClick(FindControl<engine::Button>(root, "Button_Recall").Get(), this, &BattleHud::OnClickRecall);
    if (auto* main = engine::GameObject::Find("MainCanvas"))
        if (auto* ui = main->transform().Find("UI Camera"))
            mUICamera = engine::Ref<engine::Camera>(ui->gameObject().GetComponent<engine::Camera>());
    if (auto* bar = mObj_HpBar.Get()) bar->SetActive(false);
    if (auto* arrow = mObj_Arrow.Get()) arrow->SetActive(false);
}

void BattleHud::BeginSetup(engine::Color foreground) {
    if (auto* bar = mObj_HpBar.Get()) bar->SetActive(true);
    // Otherwise the flag is cleared only by a flash that runs to its end, so one cut short would
    // leave HudHitAnim refusing every hit of the next owner.
    mIsHitPlay = false;
    mForegroundColor = {ToByte(foreground.r), ToByte(foreground.g), ToByte(foreground.b), ToByte(foreground.a)};
    if (auto* fill = mImage_HpFill.Get()) fill->color = foreground;
    // The bar starts full for each new target; Follow then eases it down to the real ratio.
    if (auto* mask = mImage_HpMask.Get()) mask->SetFillAmount(1);
    OnOffHUDButtons(false);
}

// Upgrade level and price belong to one unit, so a reused overlay goes back to level 0 and price
// 1, and the labels are rewritten to match. The PVP flag is read once here; without a game
// instance it is false.
void BattleHud::Setup(BattleControllerBase& unit, engine::Color foreground, engine::Color /*timer*/) {
    auto* game = GameInstanceManager::Instance.Get();
    mIsPVP = game && dynamic_cast<const PVPBattleInfo*>(game->NextBattleInfo.get()) != nullptr;
    mController = engine::Ref<BattleControllerBase>(&unit);
    mShaman.Reset();
    mEnemyShaman.Reset();
    BeginSetup(foreground);
    mUpgradeLevel = 0;
    mCurrentUpgradeElixir = 1;
    for (auto& label : mText_UpgradeElixir)
        if (auto* text = label.Get()) text->text = "1";
}

// Leaves the upgrade level and price as they were: OnClickUpgrade stops without an animal in
// mController, which is cleared here.
void BattleHud::Setup(ShamanController& shaman, engine::Color foreground) {
    mShaman = engine::Ref<ShamanController>(&shaman);
    mController.Reset();
    mEnemyShaman.Reset();
    BeginSetup(foreground);
}

void BattleHud::Setup(EnemyShamanController& shaman, engine::Color foreground) {
    mEnemyShaman = engine::Ref<EnemyShamanController>(&shaman);
    mController.Reset();
    mShaman.Reset();
    BeginSetup(foreground);
}

BattleControllerBase* BattleHud::Controller() const { return mController.Get(); }

// Tells whether the recall control is switched on; no touch position is tested.
bool BattleHud::IsOnRecallButton() const {
    auto* recall = mObj_Recall.Get();
    return recall && recall->ActiveSelf();
}

void BattleHud::OnOffHUDButtons(bool isOn) {
    if (auto* recall = mObj_Recall.Get()) recall->SetActive(isOn);
    // All three are hidden before the animal's own is switched, so the button of an earlier
    // owner's class cannot stay on screen.
    for (auto& button : mButton_Upgrade)
        if (auto* b = button.Get()) b->gameObject().SetActive(false);
    if (auto* infos = mText_Infos.Get()) infos->gameObject().SetActive(isOn);
    auto* animal = dynamic_cast<AnimalController*>(mController.Get());
    const AnimalProto* row = animal ? animal->AnimalRow() : nullptr;
    if (row) {
        int index = static_cast<int>(row->ClassType);
        // A class value outside the array gets no upgrade button.
        if (index >= 0 && index < 3)
            if (auto* b = mButton_Upgrade[static_cast<std::size_t>(index)].Get()) b->gameObject().SetActive(isOn);
    }
}

void BattleHud::OnOffSkillArrow(bool isOn) {
    if (auto* arrow = mObj_Arrow.Get()) arrow->SetActive(isOn);
}

void BattleHud::LateUpdate() {
    if (auto* shaman = mShaman.Get()) {
        Follow(shaman->gameObject(), Ratio(shaman->CurrentHp(), shaman->MaxHp()));
        return;
    }
    if (auto* opponent = mEnemyShaman.Get()) {
        Follow(opponent->gameObject(), Ratio(opponent->CurrentHp(), opponent->MaxHp()));
        return;
    }
    auto* unit = mController.Get();
    if (!unit) return;
    if (auto* animal = dynamic_cast<AnimalController*>(unit)) {
        WriteStatLine();
        const AnimalProto* row = animal->AnimalRow();
        bool tanker = row && row->ClassType == ClassType::Tanker;
        // Set every frame, which overrides the bar BeginSetup switched on: an animal that is no
        // Tanker shows one only in reverse or PVP battles. Other units skip this block and keep
        // theirs.
        if (auto* bar = mObj_HpBar.Get()) bar->SetActive(IsReverseBattle() || mIsPVP || tanker);
    }
    Follow(unit->gameObject(), Ratio(unit->CurrentHp(), unit->MaxHp()));
}

void BattleHud::WriteStatLine() {
    auto* infos = mText_Infos.Get();
    auto* animal = dynamic_cast<AnimalController*>(mController.Get());
    if (!infos || !animal || !infos->gameObject().ActiveSelf()) return;
    const AnimalProto* row = animal->AnimalRow();
    if (!row) return;
    switch (row->ClassType) {
        case ClassType::Tanker: infos->text = engine::Format("MAX HP: {0}", {animal->MaxHp()}); break;
        case ClassType::Attacker: infos->text = engine::Format("ATK: {0}", {animal->Damage()}); break;
        // A Helper's healing comes from the same Damage() value as an Attacker's; only the label
        // differs.
        case ClassType::Helper: infos->text = engine::Format("HEAL: {0}", {animal->Damage()}); break;
        default: break;
    }
}

void BattleHud::Follow(const engine::GameObject& followed, float ratio) {
    if (auto* mask = mImage_HpMask.Get()) {
        // Covers a share of the remaining gap each frame: at 0.02 s the share is 0.1, so a bar at
        // 1 heading for 0.5 moves to 0.95. The cap at 1 keeps frames longer than 0.2 s from
        // overshooting.
        float t = std::min(1.0f, engine::Time::UnscaledDeltaTime() * 5);
        float current = mask->FillAmount();
        mask->SetFillAmount(current + (ratio - current) * t);
    }
    engine::Camera* main = engine::Camera::Main();
    auto* parent = gameObject().Parent();
    auto* rect = parent ? parent->GetComponent<engine::RectTransform>() : nullptr;
    if (!main || !rect) return;
    // The point is lowered in world units, projected to the screen by the main camera, then mapped
    // onto the parent's rectangle through the UI camera. If the mapping fails, the overlay stays
    // where it was.
    engine::Vector3 p = followed.transform().Position();
    p.y -= mHudHeight;
    engine::Vector3 screen = main->WorldToScreenPoint(p);
    engine::Vector3 world;
    if (engine::RectTransformUtility::ScreenPointToWorldPointInRectangle(*rect, {screen.x, screen.y}, mUICamera.Get(),
                                                                         world))
        transform().SetPosition(world);
}

void BattleHud::HudHitAnim() {
    // A hit during a running flash is dropped rather than restarting it. The inactive test comes
    // before the flag is set, so a hidden overlay is not marked as flashing.
    if (mIsHitPlay || !gameObject().ActiveInHierarchy()) return;
    mIsHitPlay = true;
    StartCoroutine(CoHitAnim(engine::Ref<BattleHud>(this)));
}

// Toward white and back, a quarter second of game time each; the base colour is the bar's own.
engine::Routine BattleHud::CoHitAnim(engine::Ref<BattleHud> self) {
    for (bool toWhite : {true, false}) {
        float t = 0;
        while (t < 1) {
            t += engine::Time::DeltaTime() * 4;
            // Looked up again after every wait, since the overlay may be gone by the next frame.
            auto* hud = self.Get();
            if (!hud) co_return;
            if (auto* fill = hud->mImage_HpFill.Get()) {
                float c = std::min(t, 1.0f);
                // Halfway to white, a base of 100 gives 100 + 155 * 0.5 = 177.5, cut to 177 and
                // scaled back to about 0.694.
                auto channel = [c, toWhite](uint8_t base) {
                    float from = toWhite ? base : 255.0f, to = toWhite ? 255.0f : base;
                    return static_cast<uint8_t>(from + (to - from) * c) / 255.0f;
                };
                // Taken from the stored colour, not from the fill, which this loop overwrites each
                // frame. Alpha stays untouched.
                const Color32 base = hud->mForegroundColor;
                fill->color = {channel(base.r), channel(base.g), channel(base.b), fill->color.a};
            }
            co_await engine::NextFrame();
        }
    }
    if (auto* hud = self.Get()) hud->mIsHitPlay = false;
}
