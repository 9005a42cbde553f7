/*
 * Fills one monster preview from a type, an id and a level range. Awake finds the controls by name
 * and must run before Setup, which skips any control not found. Setup can be repeated on the same
 * slot, as it replaces the picture, text and boss marks each time.
 */
#include "lobby/MonsterSlot.h"

#include <string>

#include "data/DataManager.h"
#include "engine/Format.h"
#include "engine/Log.h"
#include "framework/BundleImageLoading.h"
#include "framework/BundleNames.h"
#include "framework/ControlLookup.h"

void MonsterSlot::Awake() {
    CanvasBehaviour::Awake();
    auto& root = gameObject();
    mObj_MonsterBG = FindControlRef(root, "Obj_MonsterBG");
    mObj_BossBG = FindControlRef(root, "Obj_BossBG");
    mObj_BossTag = FindControlRef(root, "Obj_BossTag");
    mText_Level = FindControl<engine::Text>(root, "Text_Level");
    mImage_Icon = FindControl<engine::Image>(root, "Image_Icon");
}

void MonsterSlot::Setup(MonsterType type, int monsterID, int minLevel, int maxLevel) {
    if (auto* icon = mImage_Icon.Get()) {
        if (!mIconLoad.IsDone()) StopCoroutine(mIconLoad);   // the picture of the monster before is not shown
        // Cleared before the lookup, so the old picture shows neither during the load nor when the
        // id has no row.
        icon->sprite.clear();
        if (const MonsterProto* row = DataManager::Monsters().Find(monsterID))
            mIconLoad = ExtensionComponents::LoadImageAsync(this, icon, BundleNames::Card, row->ResourcesName);
        else
            engine::Log::Warning("The monster " + std::to_string(monsterID) + " has no row: its slot shows no picture");
    }
    // Levels 5 and 5 give "Lv.5"; 5 and 8 give "Lv.5 ~ 8".
    if (auto* text = mText_Level.Get())
        text->text = minLevel == maxLevel ? engine::Format("Lv.{0}", minLevel) : engine::Format("Lv.{0} ~ {1}", minLevel, maxLevel);
    const bool boss = type == MonsterType::Boss;
    // Both states are set explicitly, so a slot that showed a boss goes back to the plain
    // background.
    if (auto* o = mObj_BossBG.Get()) o->SetActive(boss);
    if (auto* o = mObj_BossTag.Get()) o->SetActive(boss);
    if (auto* o = mObj_MonsterBG.Get()) o->SetActive(!boss);
}
