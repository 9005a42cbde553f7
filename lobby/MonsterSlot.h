// One monster kind of a start popup's preview: its picture, its level or level range, and the
// boss background and tag for a boss.
#pragma once
#include "battle/UnitControls.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Text.h"
#include "framework/CanvasBehaviour.h"

class MonsterSlot : public CanvasBehaviour {
public:
    // The slot's own template; the start popups copy it for each monster kind shown.
    static constexpr const char* TEMPLATE = "Prefab/UI/Main/MonsterSlot";

    void Awake() override;

    // "Lv.{0}" for one level, "Lv.{0} ~ {1}" for a range. A monster without a row shows no picture.
    void Setup(MonsterType type, int monsterID, int minLevel, int maxLevel);

    engine::Ref<engine::GameObject> mObj_MonsterBG;
    engine::Ref<engine::GameObject> mObj_BossBG;
    engine::Ref<engine::GameObject> mObj_BossTag;
    engine::Ref<engine::Text> mText_Level;
    engine::Ref<engine::Image> mImage_Icon;

private:
    engine::Coroutine mIconLoad;
};
