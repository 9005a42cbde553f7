/*
 * Fills one skill card from a table row, showing more of it the richer the slot type is. Awake
 * finds the controls by name and SetupData then writes to those that exist, so a layout may leave
 * some out. The row is copied into the slot, and that copy decides whether the slot counts as
 * active.
 */
#include "battle_screens/SkillSlot.h"

#include <cmath>

#include "engine/Format.h"
#include "framework/BundleImageLoading.h"
#include "framework/BundleNames.h"
#include "framework/ControlLookup.h"
#include "framework/StringTable.h"

namespace {
constexpr int SECONDS = 10005;

void Write(const engine::Ref<engine::Text>& text, std::string value) {
    if (auto* t = text.Get()) t->text = std::move(value);
}
}  // namespace

void SkillSlot::Awake() {
    engine::GameObject& root = gameObject();
    mImage_Icon = FindControl<engine::Image>(root, "Image_Icon");
    mText_NeedElixir = FindControl<engine::Text>(root, "Text_NeedElixir");
    mText_SkillName = FindControl<engine::Text>(root, "Text_SkillName");
    mText_Damage = FindControl<engine::Text>(root, "Text_Damage");
    mText_Duration = FindControl<engine::Text>(root, "Text_Duration");
    mImage_Range = FindControl<engine::Image>(root, "Image_Range");
    mText_Range = FindControl<engine::Text>(root, "Text_Range");
    mObj_Selected = FindControlRef(root, "Obj_Selected");
}

void SkillSlot::SetupData(SkillSlotType type, const SkillProto* proto) {
    auto* icon = mImage_Icon.Get();
    if (!proto) {
        mSkillProto.reset();
        if (auto* button = GetComponent<engine::Button>()) button->interactable = false;
        // The icon is hidden, not just left unset, so a slot emptied after use does not show the
        // previous skill.
        if (icon) icon->gameObject().SetActive(false);
        return;
    }
    mSkillProto = *proto;
    if (icon) {
        icon->gameObject().SetActive(true);
        if (gameObject().ActiveInHierarchy())
            ExtensionComponents::LoadImageAsync(this, icon, BundleNames::Card, proto->IconName);
    }
    // The types build on each other: UserProfile stops after the icon, Battle after the cost, and
    // only Detail goes on.
    if (type == SkillSlotType::UserProfile) return;
    Write(mText_NeedElixir, std::to_string(proto->NeedElixir));
    if (type != SkillSlotType::Detail) return;
    Write(mText_SkillName, StringTable::GetString(proto->Name));
    // The sign is dropped for display, so -120 and 120 both read 120.
    Write(mText_Damage, engine::Format("{0}", {std::fabs(proto->Damage)}));
    // A duration of zero is shown as a dash instead of "0" seconds.
    Write(mText_Duration, proto->Duration != 0 ? StringTable::GetStringFormatKey(SECONDS, proto->Duration) : "-");
    Write(mText_Range, "");
}

void SkillSlot::OnClickButton(bool isOn) {
    if (auto* selected = mObj_Selected.Get()) selected->SetActive(isOn);
}
