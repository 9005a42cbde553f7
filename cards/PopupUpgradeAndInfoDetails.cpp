// What the card popup shows of a card: title, face, grade, class, the class's stat panel or the
// skill panel, the animal's own skill, and the next-level increases counted up over a second.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "backend/UserManager.h"
#include "battle/StatusHelper.h"
#include "cards/PopupUpgradeAndInfo.h"
#include "data/DataManager.h"
#include "engine/Format.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "framework/AttackSpeedType.h"
#include "framework/BundleImageLoading.h"
#include "framework/BundleNames.h"
#include "framework/ResourceManager.h"
#include "framework/StringConstants.h"
#include "framework/StringTable.h"

namespace {
void Show(const engine::Ref<engine::GameObject>& object, bool active) {
    if (auto* o = object.Get()) o->SetActive(active);
}
// As with Show, a text missing from the template is skipped.
void Write(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (auto* t = text.Get()) t->text = value;
}
// Switches the text object alone, unlike ShowRow. The increase labels use it, so hiding one leaves
// the rest of its row in place.
void ShowText(const engine::Ref<engine::Text>& text, bool active) {
    if (auto* t = text.Get()) t->gameObject().SetActive(active);
}
// A value row: the text's parent object, shown or hidden as a whole.
void ShowRow(const engine::Ref<engine::Text>& text, bool active) {
    auto* t = text.Get();
    if (!t) return;
    // A text without a parent is switched by itself.
    engine::GameObject* row = t->gameObject().Parent();
    (row ? row : &t->gameObject())->SetActive(active);
}
std::string Plain(float value) { return engine::Format("{0}", {value}); }
// The damage or heal line: the single value, or "{0} x {1}" for several hits.
std::string HitText(float damage, int attackCount) {
    // The damage is per hit and is not multiplied out: 12 with three hits reads "12 x 3", while a
    // count of 0 or 1 reads as the plain number.
    return attackCount < 2 ? Plain(damage) : engine::Format("{0} x {1}", {damage, attackCount});
}
// The delay is shown as a named speed class instead of a number.
std::string SpeedName(float attackDelay) {
    return StringTable::GetString(
        StringConstants::AttackSpeedTypeName(static_cast<int>(ExtensionComponents::GetAttackSpeedType(attackDelay))));
}
// Guards each request for the stats of Level + 1, so the next level is asked for only while it is
// within the maximum.
bool BelowMax(const CardData& card) { return card.Level < DataManager::GameSettings().CardMaxLevel; }
}  // namespace

// The one way a card gets on show: opening, browsing and sorting all come through here. Old
// routines stop first, then the source of the card is settled, and everything below reads that
// source and not the argument.
void PopupUpgradeAndInfo::RefreshData(const CardData& card) {
    StopRoutines();
    const UserManager* model = UserManager::Instance.Get();
    mCardId = card.ID;
    // For a held card the copy is dropped so that ShownCard finds the live record: a list copy at
    // level 3 whose record has reached level 5 is shown at 5. A card not held has no record, so
    // the argument is kept.
    if (model && model->HasCard.count(card.ID)) mCardData.reset();
    else mCardData = card;
    const CardData& shown = *ShownCard();

    Write(mText_Title, StringTable::GetStringFormatKey(StringConstants::LEVEL_WITHOUT_COMMA, shown.Level) + " " +
                           StringTable::GetString(shown.Name()));
    if (auto* slot = mCardSlot.Get()) {
        slot->gameObject().SetActive(true);
        // The slot gets its own copy of the card, so a later change to the player's record reaches
        // the face with the next RefreshData.
        slot->SetupData(CardSlotType::Upgrade, std::make_shared<const CardData>(shown), true);
    }
    if (auto* grade = mText_Grade.Get()) {
        grade->text = StringTable::GetString(StringConstants::GradeName(shown.GradeType()));
        if (auto* resources = ResourceManager::Instance.Get()) grade->color = resources->GradeColors[shown.GradeType()];
    }
    // A card with both rows counts as an animal. One with neither also goes to ShowAnimalCard,
    // which handles the missing row.
    if (shown.SkillProto() && !shown.AnimalProto()) ShowSkillCard(shown);
    else ShowAnimalCard(shown);
}

// Needs a card with a skill row, which RefreshData checks before calling. The animal panels are
// hidden here because the previous card may have left them showing.
void PopupUpgradeAndInfo::ShowSkillCard(const CardData& card) {
    const SkillProto& skill = *card.SkillProto();
    Write(mText_Class, StringTable::GetString(StringConstants::ClassTypeName(ClassType::Skill)));
    Show(mObj_AnimalSkill, false);
    Show(mTankerStatInfo.Obj, false);
    Show(mAttackerStatInfo.Obj, false);
    Show(mHelperStatInfo.Obj, false);
    Show(mObj_SkillStat, true);

    const float value = StatusHelper::GetDamageStats(skill, card.Level);
    const bool percent = skill.PercentType != SkillPercentType::Value;
    // Exactly one of the three value rows is shown. Percent is decided first, so a healing skill
    // with a percent value appears in the percent row and not in the heal row.
    const bool heal = !percent && skill.SkillType == SkillType::Card_Heal;
    ShowRow(mText_SkillPercent, percent);
    ShowRow(mText_SkillHeal, heal);
    ShowRow(mText_SkillDamage, !percent && !heal);
    if (percent) Write(mText_SkillPercent, engine::Format("{0}%", {value}));
    else Write(heal ? mText_SkillHeal : mText_SkillDamage, Plain(value));
    ShowRow(mText_SkillDuration, skill.Duration != 0);
    if (skill.Duration != 0) Write(mText_SkillDuration, Plain(skill.Duration));
    Write(mText_SkillTaget, std::to_string(skill.TargetCount()));
    Write(mText_SkillCoolDown, Plain(card.CoolDown()));

    // All three are hidden before one is chosen, so a card at the maximum level, which returns
    // just below, shows no increase.
    for (auto* text : {&mText_IncreaseSkillDamage, &mText_IncreaseSkillHeal, &mText_IncreaseSkillPercent})
        ShowText(*text, false);
    if (!BelowMax(card)) return;
    // The absolute difference is taken because CoCountUp puts a plus sign in front of it: 10 now
    // and 12 at the next level gives 2.
    const float diff = std::fabs(value - StatusHelper::GetDamageStats(skill, card.Level + 1));
    // Follows the same order of choice as the value rows, so the increase stands beside the value
    // it belongs to.
    const engine::Ref<engine::Text>& shownIncrease =
        percent ? mText_IncreaseSkillPercent : heal ? mText_IncreaseSkillHeal : mText_IncreaseSkillDamage;
    ShowText(shownIncrease, true);
    // The handle is kept so that StopRoutines can end the count-up when another card is shown.
    if (gameObject().ActiveInHierarchy()) mCountUps.push_back(StartCoroutine(CoCountUp(shownIncrease, diff, percent)));
}

void PopupUpgradeAndInfo::ShowAnimalCard(const CardData& card) {
    Show(mObj_SkillStat, false);
    const AnimalProto* animal = card.AnimalProto();
    // All class panels go off first, and the matching case below turns its own back on.
    Show(mTankerStatInfo.Obj, false);
    Show(mAttackerStatInfo.Obj, false);
    Show(mHelperStatInfo.Obj, false);
    if (!animal) {
        // Neither an animal nor a skill row: a card of old tables; only the face is shown.
        engine::Log::Warning(engine::Format("PopupUpgradeAndInfo: card {0} has no animal or skill row", {card.ID}));
        Write(mText_Class, "");
        Show(mObj_AnimalSkill, false);
        return;
    }
    Write(mText_Class, StringTable::GetString(StringConstants::ClassTypeName(animal->ClassType)));
    ShowAnimalSkill(card);
    const bool below = BelowMax(card);
    // Each class case fills in its label and difference, and the code after the switch does the
    // rest for all of them. The Skill case leaves the label empty, which turns both steps there
    // into nothing.
    engine::Ref<engine::Text> increase;
    float diff = 0;
    switch (animal->ClassType) {
        case ClassType::Tanker: {
            Show(mTankerStatInfo.Obj, true);
            const float hp = StatusHelper::GetHpStats(*animal, card.Level, 0);
            Write(mTankerStatInfo.Hp, Plain(hp));
            increase = mTankerStatInfo.IncreaseHp;
            if (below) diff = std::fabs(hp - StatusHelper::GetHpStats(*animal, card.Level + 1, 0));
            break;
        }
        case ClassType::Attacker: {
            Show(mAttackerStatInfo.Obj, true);
            const float damage = StatusHelper::GetDamageStats(*animal, card.Level, 0);
            Write(mAttackerStatInfo.AttackRange, std::to_string(animal->AttackRange));
            Write(mAttackerStatInfo.AttackDamage, HitText(damage, animal->AttackCount));
            Write(mAttackerStatInfo.AttackTarget, std::to_string(animal->TargetCount));
            Write(mAttackerStatInfo.AttackDelay, SpeedName(animal->AttackDelay));
            Write(mAttackerStatInfo.SplashType, StringTable::GetString(StringConstants::SplashTypeName(animal->SplashType)));
            increase = mAttackerStatInfo.IncreaseAttackDamage;
            if (below) diff = std::fabs(damage - StatusHelper::GetDamageStats(*animal, card.Level + 1, 0));
            break;
        }
        case ClassType::Helper: {
            Show(mHelperStatInfo.Obj, true);
            // A helper's healing comes from the same damage formula as an attacker's hit; the
            // panel alone presents it as healing.
            const float heal = StatusHelper::GetDamageStats(*animal, card.Level, 0);
            Write(mHelperStatInfo.AttackRange, std::to_string(animal->AttackRange));
            Write(mHelperStatInfo.HealDamage, HitText(heal, animal->AttackCount));
            Write(mHelperStatInfo.HealTarget, std::to_string(animal->TargetCount));
            Write(mHelperStatInfo.HealDelay, SpeedName(animal->AttackDelay));
            increase = mHelperStatInfo.IncreaseHealDamage;
            if (below) diff = std::fabs(heal - StatusHelper::GetDamageStats(*animal, card.Level + 1, 0));
            break;
        }
        case ClassType::Skill: break;
    }
    // At the maximum level the label is hidden and no count-up starts, so the difference left at 0
    // is not displayed.
    ShowText(increase, below);
    if (below && increase && gameObject().ActiveInHierarchy())
        mCountUps.push_back(StartCoroutine(CoCountUp(increase, diff, false)));
}

// Needs a card with an animal row, which is read further down without a test; ShowAnimalCard
// returns before this call when there is none.
void PopupUpgradeAndInfo::ShowAnimalSkill(const CardData& card) {
    Show(mObj_AnimalSkill, true);
    const int skillId = card.CurrentAnimalSkillID();
    // An id of 0 means the animal has no skill and hides the area quietly. Any other id without a
    // row is a gap in the tables, so it is logged as well.
    const SkillProto* skill = skillId != 0 ? DataManager::Skills().Find(skillId) : nullptr;
    if (!skill) {
        if (skillId != 0) engine::Log::Warning(engine::Format("PopupUpgradeAndInfo: no skill row {0}", {skillId}));
        Show(mObj_AnimalSkill, false);
        return;
    }
    const bool percent = skill->PercentType != SkillPercentType::Value;
    ShowRow(mText_AnimalSkillPercent, percent);
    ShowRow(mText_AnimalSkillDamage, !percent);
    // The figure is the row's own Damage with one decimal, so 7 reads "7.0%". No level is applied
    // here, unlike on a skill card, whose value comes from StatusHelper.
    if (percent) Write(mText_AnimalSkillPercent, engine::Format("{0:F1}%", {skill->Damage}));
    else Write(mText_AnimalSkillDamage, Plain(skill->Damage));
    ShowRow(mText_AnimalSkillDuration, skill->Duration != 0);
    if (skill->Duration != 0) Write(mText_AnimalSkillDuration, Plain(skill->Duration));
    Write(mText_AnimalSkillActuationCount, std::to_string(card.AnimalProto()->SkillActuationCount));
    // The icon's loading is kept with the count-ups so that moving to another card stops it and a
    // late image does not land on the wrong skill.
    if (auto* icon = mImage_AnimalSkillSlot.Get(); icon && gameObject().ActiveInHierarchy())
        mCountUps.push_back(ExtensionComponents::LoadImageAsync(this, icon, BundleNames::Card, skill->IconName));

    std::string desc = StringTable::GetString(skill->Desc);
    // The plain text is fetched first just to see whether it holds the placeholder; if so it is
    // fetched again with the target count filled in.
    if (desc.find("[#Count]") != std::string::npos) desc = StringTable::GetStringFormatKey(skill->Desc, skill->TargetCount());
    Write(mText_AnimalSkillDesc, desc);

    std::string name = StringTable::GetString(skill->Name);
    const GradeType grade = card.GradeType();
    if (grade == GradeType::Unique || grade == GradeType::Legend) {
        // The last tier reads MAX instead of its number. With five entries in
        // UpgradeConditionLevel, a returned 2 gives tier 3 and "Lv.3", while a returned 4 gives
        // tier 5 and "Lv.MAX". Other grades show the bare name.
        const int tier = DataManager::GameSettings().GetUpgradeConditionLevel(card.Level) + 1;
        const int tiers = static_cast<int>(DataManager::GameSettings().UpgradeConditionLevel.size());
        name = "Lv." + (tier < tiers ? std::to_string(tier) : std::string("MAX")) + " " + name;
    }
    Write(mText_AnimalSkillName, name);
}

// Static, with the label held as a Ref and looked up again each frame, so the routine ends by
// itself once the label is gone.
engine::Routine PopupUpgradeAndInfo::CoCountUp(engine::Ref<engine::Text> text, float diff, bool percent) {
    float t = 0;
    while (t < 1) {
        auto* label = text.Get();
        if (!label) co_return;
        // The curve starts and ends slowly and passes half of diff at half a second. With diff 10,
        // t = 0.25 gives 10 * 0.15625, about 1.56, which shows as "+2".
        const float eased = diff * (3 * t * t - 2 * t * t * t);
        // Values other than percents are rounded up to whole numbers. As the loop writes only
        // while t is below 1, this also brings a whole diff to its full figure: 10 at t = 0.98 is
        // about 9.99 and reads "+10".
        label->text = percent ? "+" + engine::Format("{0:F2}", {eased})
                              : "+" + std::to_string(static_cast<int>(std::ceil(eased)));
        co_await engine::NextFrame();
        // The time is added after the wait, so it is the length of the frame just begun, and the
        // first text written is the one for t = 0.
        t += engine::Time::DeltaTime();
    }
}
