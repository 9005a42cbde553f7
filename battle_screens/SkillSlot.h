// A widget that shows one skill card: its icon and, by use, its elixir cost, name, damage,
// duration and range. Battle shows the icon and the cost; UserProfile the icon only; Detail the
// whole card. With no skill it shows nothing and its button (when it has one) takes no taps.
#pragma once
#include <memory>
#include <optional>

#include "data/UnitRows.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/Text.h"

enum class SkillSlotType { Battle = 0, UserProfile = 1, Detail = 2 };

class SkillSlot : public engine::Component {
public:
    void Awake() override;

    void SetupData(SkillSlotType type, const SkillProto* proto);
    void OnClickButton(bool isOn);
    const SkillProto* ProtoData() const { return mSkillProto ? &*mSkillProto : nullptr; }
    bool IsActive() const { return mSkillProto.has_value(); }

    engine::Ref<engine::Image> mImage_Icon;
    engine::Ref<engine::Text> mText_NeedElixir;
    engine::Ref<engine::Text> mText_SkillName;
    engine::Ref<engine::Text> mText_Damage;
    engine::Ref<engine::Text> mText_Duration;
    engine::Ref<engine::Image> mImage_Range;
    engine::Ref<engine::Text> mText_Range;
    engine::Ref<engine::GameObject> mObj_Selected;

private:
    // A copy: the tables may be reloaded while the widget lives.
    std::optional<SkillProto> mSkillProto;
};
