// The lobby tutorial's stat panel (step 27): the card information popup's numbers for the card
// explained, by its animal's class, with the animal skill's block and the count-up of what the
// next level adds.
#include <algorithm>
#include <cmath>
#include <string>

#include "battle/StatusHelper.h"
#include "data/DataManager.h"
#include "engine/Format.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "framework/AttackSpeedType.h"
#include "framework/BundleImageLoading.h"
#include "framework/BundleNames.h"
#include "framework/ControlLookup.h"
#include "framework/StringConstants.h"
#include "framework/StringTable.h"
#include "lobby/LobbyTutorial.h"

namespace {

// Placeholder that a skill's description may hold; SetupAnimalSkill puts the skill's target count
// in its place.
constexpr const char* COUNT_KEY = "[#Count]";

std::string Number(float value) { return engine::Format("{0}", {value}); }

// An empty ref is skipped, so a text FindStatPanel did not find leaves only its own value out and
// the rest of the panel still fills.
void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (auto* t = text.Get()) t->text = value;
}

// A text's group: the object holding the text and its label.
void ShowGroup(const engine::Ref<engine::Text>& text, bool shown) {
    auto* t = text.Get();
    if (!t) return;
    // Switching the parent takes the label away together with the value; a text without a parent
    // is switched by itself.
    auto* group = t->gameObject().Parent();
    (group ? group : &t->gameObject())->SetActive(shown);
}

// The range, targets and speed rows an attacker's and a helper's panels share.
void ShowFighterStats(const AnimalProto& row, const engine::Ref<engine::Text>& range,
                      const engine::Ref<engine::Text>& targets, const engine::Ref<engine::Text>& delay) {
    SetText(range, std::to_string(row.AttackRange));
    SetText(targets, std::to_string(row.TargetCount));
    // The delay is shown as the localized name of its speed type and not as a number.
    auto speed = ExtensionComponents::GetAttackSpeedType(row.AttackDelay);
    SetText(delay, StringTable::GetString(StringConstants::AttackSpeedTypeName(static_cast<int>(speed))));
}

// What the next level adds to the damage (or heal) stat.
float DamageRise(const CardData& card) {
    // Needs a card with an animal row, which SetupBaseStats has checked before any count-up
    // starts. The helper's heal increase uses it too, as heals are read from the damage stats.
    const AnimalProto& row = *card.AnimalProto();
    return std::fabs(StatusHelper::GetDamageStats(row, card.Level, 0) - StatusHelper::GetDamageStats(row, card.Level + 1, 0));
}

// Eases in and out: 0.25 gives 0.0625 * 2.5 = 0.156, 0.5 gives 0.5, and inputs outside 0 to 1 are
// held at the ends.
float SmoothStep01(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

}  // namespace

// Entry of the stat panel. The null check here covers the three class setups, which dereference
// the card and its row without testing them again; a card without a row leaves the panel as it
// was.
void LobbyTutorial::SetupBaseStats(std::shared_ptr<const CardData> card) {
    const AnimalProto* row = card ? card->AnimalProto() : nullptr;
    if (!row) return;
    switch (row->ClassType) {
        case ClassType::Tanker:
            OnOffStatsInfo(ClassType::Tanker);
            SetupTanker(card);
            break;
        case ClassType::Attacker:
            OnOffStatsInfo(ClassType::Attacker);
            SetupAttacker(card);
            break;
        case ClassType::Helper:
            OnOffStatsInfo(ClassType::Helper);
            SetupHelper(card);
            break;
        // Any other class changes nothing, so the panels keep their previous state.
        default: break;
    }
}

// Shows at most one class panel, since each is switched by its own comparison with the type.
void LobbyTutorial::OnOffStatsInfo(ClassType type) {
    if (auto* o = mTankerStatInfo.Obj.Get()) o->SetActive(type == ClassType::Tanker);
    if (auto* o = mAttackerStatInfo.Obj.Get()) o->SetActive(type == ClassType::Attacker);
    if (auto* o = mHelperStatInfo.Obj.Get()) o->SetActive(type == ClassType::Helper);
    // For Skill the three comparisons above are all false, so this hides the last block as well.
    // For the other classes SetupAnimalSkill decides whether the block shows.
    if (type == ClassType::Skill)
        if (auto* skill = mObj_AnimalSkill.Get()) skill->SetActive(false);
}

void LobbyTutorial::SetupTanker(std::shared_ptr<const CardData> card) {
    SetupAnimalSkill(card);
    const AnimalProto& row = *card->AnimalProto();
    SetText(mTankerStatInfo.Hp, Number(StatusHelper::GetHpStats(row, card->Level, 0)));
    // The three classes share one count-up handle. Stopping it first keeps an earlier card's count
    // from writing into the same text as the new one.
    StopCoroutine(mCountUp);
    mCountUp = StartCoroutine(CoIncreaseTankerStats(card));
}

void LobbyTutorial::SetupAttacker(std::shared_ptr<const CardData> card) {
    SetupAnimalSkill(card);
    const AnimalProto& row = *card->AnimalProto();
    auto& info = mAttackerStatInfo;
    std::string damage = Number(StatusHelper::GetDamageStats(row, card->Level, 0));
    ShowFighterStats(row, info.AttackRange, info.AttackTarget, info.AttackDelay);
    // Several hits are shown as a product: damage 120 with an attack count of 3 reads "120 x 3",
    // with a count of 1 just "120".
    SetText(info.AttackDamage, row.AttackCount < 2 ? damage : engine::Format("{0} x {1}", {damage, row.AttackCount}));
    SetText(info.SplashType, StringTable::GetString(StringConstants::SplashTypeName(static_cast<int>(row.SplashType))));
    StopCoroutine(mCountUp);
    mCountUp = StartCoroutine(CoIncreaseAttackerStats(card));
}

void LobbyTutorial::SetupHelper(std::shared_ptr<const CardData> card) {
    SetupAnimalSkill(card);
    const AnimalProto& row = *card->AnimalProto();
    auto& info = mHelperStatInfo;
    ShowFighterStats(row, info.AttackRange, info.HealTarget, info.HealDelay);
    SetText(info.HealDamage, Number(StatusHelper::GetDamageStats(row, card->Level, 0)));
    StopCoroutine(mCountUp);
    mCountUp = StartCoroutine(CoIncreaseHelperStats(card));
}

// Fills the block all three classes share. It is switched on first and off again when there is no
// skill to show; a null card counts as skill id 0 and leaves before the card is dereferenced
// further down.
void LobbyTutorial::SetupAnimalSkill(std::shared_ptr<const CardData> card) {
    auto* block = mObj_AnimalSkill.Get();
    if (block) block->SetActive(true);
    const int skillId = card ? card->CurrentAnimalSkillID() : 0;
    const SkillProto* skill = skillId != 0 ? DataManager::Skills().Find(skillId) : nullptr;
    if (!skill) {
        // Id 0 means the card has no skill and is hidden silently; only an id without a table row
        // is logged.
        if (skillId != 0) engine::Log::Warning("LobbyTutorial: no skill row " + std::to_string(skillId));
        if (block) block->SetActive(false);
        return;
    }
    // Exactly one of the two value groups is shown, because the template lays them on the same
    // place.
    const bool percent = skill->PercentType == SkillPercentType::Percent;
    ShowGroup(mText_AnimalSkillPercent, percent);
    ShowGroup(mText_AnimalSkillDamage, !percent);
    if (percent) SetText(mText_AnimalSkillPercent, engine::Format("{0:F1}%", {skill->Damage}));
    else SetText(mText_AnimalSkillDamage, Number(skill->Damage));
    // A skill without a duration hides the whole row, label included, instead of showing 0.
    ShowGroup(mText_AnimalSkillDuration, skill->Duration != 0);
    if (skill->Duration != 0) SetText(mText_AnimalSkillDuration, Number(skill->Duration));
    SetText(mText_AnimalSkillActuationCount, std::to_string(card->AnimalProto()->SkillActuationCount));
    if (auto* icon = mImage_AnimalSkillSlot.Get()) {
        // The load for the previous card is stopped first, so it cannot finish late and put its
        // icon over the new one.
        StopCoroutine(mSkillIcon);
        mSkillIcon = ExtensionComponents::LoadImageAsync(this, icon, BundleNames::Card, skill->IconName);
    }

    std::string desc = StringTable::GetString(skill->Desc);
    // Only the first placeholder is replaced: "Hits [#Count] enemies" with 3 targets becomes "Hits
    // 3 enemies". A description without it stays as it is.
    if (auto at = desc.find(COUNT_KEY); at != std::string::npos)
        desc.replace(at, std::string(COUNT_KEY).size(), std::to_string(skill->TargetCount()));
    SetText(mText_AnimalSkillDesc, desc);

    std::string name = StringTable::GetString(skill->Name);
    GradeType grade = card->GradeType();
    // Normal and Rare cards show the bare skill name; the other grades get the skill's level in
    // front.
    if (grade != GradeType::Normal && grade != GradeType::Rare) {
        const auto& settings = DataManager::GameSettings();
        // The tier is one above the condition level found for the card. With 5 entries in the
        // list, a result of 2 gives "Lv.3", while 4 gives tier 5, which is no longer below the
        // size and reads "Lv.MAX".
        int tier = settings.GetUpgradeConditionLevel(card->Level) + 1;
        std::string level =
            tier < static_cast<int>(settings.UpgradeConditionLevel.size()) ? std::to_string(tier) : std::string("MAX");
        name = "Lv." + level + " " + name;
    }
    SetText(mText_AnimalSkillName, name);
}

// The card is taken by value, so the coroutine's own shared pointer keeps it alive while the count
// runs over many frames.
engine::Routine LobbyTutorial::CoIncreaseTankerStats(std::shared_ptr<const CardData> card) {
    const AnimalProto& row = *card->AnimalProto();
    float d = std::fabs(StatusHelper::GetHpStats(row, card->Level, 0) - StatusHelper::GetHpStats(row, card->Level + 1, 0));
    co_await CoCountUp(mTankerStatInfo.IncreaseHp, d);
}

engine::Routine LobbyTutorial::CoIncreaseAttackerStats(std::shared_ptr<const CardData> card) {
    co_await CoCountUp(mAttackerStatInfo.IncreaseAttackDamage, DamageRise(*card));
}

engine::Routine LobbyTutorial::CoIncreaseHelperStats(std::shared_ptr<const CardData> card) {
    co_await CoCountUp(mHelperStatInfo.IncreaseHealDamage, DamageRise(*card));
}

// Over one second of frames the text reads "+n", n rising smoothly from 0 to the difference;
// the frame that reaches the second shows nothing new.
engine::Routine LobbyTutorial::CoCountUp(engine::Ref<engine::Text> text, float difference) {
    if (auto* t = text.Get()) t->gameObject().SetActive(true);
    float t = 0;
    while (t < 1) {
        // The ref is read again each frame, since the text may be gone after a wait. Rounding up
        // keeps whole numbers: a difference of 10 at t = 0.25 is 1.56 and reads "+2", and the
        // first frame reads "+0".
        if (auto* shown = text.Get())
            shown->text = "+" + std::to_string(static_cast<int>(std::ceil(difference * SmoothStep01(t))));
        t += engine::Time::DeltaTime();
        co_await engine::NextFrame();
    }
}

// Fills the panel's refs by the object names the template gives them, so a renamed object there
// must be renamed here too.
void LobbyTutorial::FindStatPanel() {
    auto& root = gameObject();
    // Searches inside one panel, because the attacker's and the helper's both hold a
    // "Text_AttackRange" and a search from the root could not tell them apart. A missing panel
    // gives empty refs.
    auto text = [](engine::GameObject* panel, const char* name) {
        return panel ? FindControl<engine::Text>(*panel, name) : engine::Ref<engine::Text>();
    };
    engine::GameObject* tanker = FindControlObject(root, "TankerStatInfo");
    mTankerStatInfo = {engine::Ref<engine::GameObject>(tanker), text(tanker, "Text_Hp"), text(tanker, "Text_IncreaseHp")};
    engine::GameObject* attacker = FindControlObject(root, "AttackerStatInfo");
    // The values are matched to the struct's fields by position and the texts share one type, so a
    // swapped pair would compile and show numbers in the wrong rows. Keep the order of the
    // declaration.
    mAttackerStatInfo = {engine::Ref<engine::GameObject>(attacker), text(attacker, "Text_AttackRange"),
                         text(attacker, "Text_AttackDamage"),       text(attacker, "Text_AttackTarget"),
                         text(attacker, "Text_AttackDelay"),        text(attacker, "Text_SplashType"),
                         text(attacker, "Text_IncreaseAttackDamage")};
    engine::GameObject* helper = FindControlObject(root, "HelperStatInfo");
    mHelperStatInfo = {engine::Ref<engine::GameObject>(helper), text(helper, "Text_AttackRange"),
                       text(helper, "Text_HealDamage"),        text(helper, "Text_HealTarget"),
                       text(helper, "Text_HealDelay"),         text(helper, "Text_IncreaseHealDamage")};
    // The skill block is shared by the classes and its names occur once in the layer, so these are
    // searched from the root.
    mObj_AnimalSkill = FindControlRef(root, "Obj_AnimalSkill");
    mText_AnimalSkillDamage = FindControl<engine::Text>(root, "Text_AnimalSkillDamage");
    mText_AnimalSkillPercent = FindControl<engine::Text>(root, "Text_AnimalSkillPercent");
    mText_AnimalSkillDuration = FindControl<engine::Text>(root, "Text_AnimalSkillDuration");
    mText_AnimalSkillActuationCount = FindControl<engine::Text>(root, "Text_AnimalSkillActuationCount");
    mImage_AnimalSkillSlot = FindControl<engine::Image>(root, "Image_AnimalSkillSlot");
    mText_AnimalSkillDesc = FindControl<engine::Text>(root, "Text_AnimalSkillDesc");
    mText_AnimalSkillName = FindControl<engine::Text>(root, "Text_AnimalSkillName");
}
