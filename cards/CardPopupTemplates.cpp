// The card popup and the new-card reveal, laid out at 720x1280.
#include <memory>
#include <string>

#include "backend/PopupTemplateParts.h"
#include "cards/CardTemplates.h"
#include "cards/PointerPressRelay.h"
#include "cards/PopupUpdateCard.h"
#include "cards/PopupUpgradeAndInfo.h"
#include "cards/slot/CardSlotTemplate.h"
#include "engine/Animator.h"
#include "engine/Resources.h"
#include "framework/TemplateKit.h"
#include "framework/WindowSound.h"
#include "framework/TemplateBinding.h"

using namespace TemplateKit;
using namespace PopupTemplateParts;
using engine::GameObject;

namespace {

constexpr engine::Color LABEL{0.75f, 0.78f, 0.85f, 1};
constexpr engine::Color INCREASE{0.45f, 0.9f, 0.45f, 1};

// A row "caption ... value" whose value label carries `name`; the row object is `rowName`.
engine::Text* Row(GameObject& parent, const std::string& rowName, const std::string& name, int captionId,
                  engine::Vector2 offset) {
    // The caption and the value are children of one row object, so switching the row off hides
    // both. The caption spans -275 to -25 and the value -20 to 260, so their boxes do not overlap.
    auto& row = Box(parent, rowName, offset, {560, 40});
    LocalizedLabel(row, "Caption", captionId, 24, {-150, 0}, {250, 40}, engine::Text::Alignment::MiddleLeft)->color = LABEL;
    return Label(row, name, "", 24, {120, 0}, {280, 40}, engine::Text::Alignment::MiddleLeft);
}
void Increase(GameObject& parent, const std::string& name, engine::Vector2 offset) {
    // The figure hangs on the panel and not in the row, so hiding a row does not hide it. At x 240
    // its box starts at 180, while the value text starts at -20, which leaves a value 200 units
    // before it runs into the figure.
    Label(parent, name, "", 22, offset, {120, 40}, engine::Text::Alignment::MiddleLeft)->color = INCREASE;
}

std::shared_ptr<const engine::AnimatorController> CompleteController() {
    // Built on the first call and then shared by every popup built afterwards. It is const, so one
    // popup cannot alter it for another.
    static auto controller = std::make_shared<const engine::AnimatorController>(
        engine::AnimatorController{"UpgradeComplete", {{"Complete", 0.4f, false}}});
    return controller;
}

void BuildStatPanels(GameObject& area) {
    // The four stat panels lie on the same rectangle and none is switched off here, so the code
    // that shows a card has to leave just the fitting one on. Several child names repeat between
    // panels, such as "Row_Range" and "AttackRange", so look them up from the panel.
    auto& tanker = Box(area, "TankerStatInfo", {0, -130}, {600, 200});
    Row(tanker, "Row_Hp", "Hp", 34, {0, 60});
    Increase(tanker, "IncreaseHp", {240, 60});

    auto& attacker = Box(area, "AttackerStatInfo", {0, -130}, {600, 200});
    // Five rows of 40 from y 80 down to -80 fill the panel's height of 200 exactly. A sixth row
    // would need a taller panel or closer spacing.
    Row(attacker, "Row_Range", "AttackRange", 36, {0, 80});
    Row(attacker, "Row_Damage", "AttackDamage", 37, {0, 40});
    Increase(attacker, "IncreaseAttackDamage", {240, 40});
    Row(attacker, "Row_Target", "AttackTarget", 38, {0, 0});
    Row(attacker, "Row_Speed", "AttackDelay", 39, {0, -40});
    Row(attacker, "Row_Splash", "SplashType", 177, {0, -80});

    auto& helper = Box(area, "HelperStatInfo", {0, -130}, {600, 200});
    Row(helper, "Row_Range", "AttackRange", 36, {0, 60});
    Row(helper, "Row_Heal", "HealDamage", 91, {0, 20});
    Increase(helper, "IncreaseHealDamage", {240, 20});
    Row(helper, "Row_Target", "HealTarget", 38, {0, -20});
    Row(helper, "Row_Speed", "HealDelay", 39, {0, -60});

    auto& skill = Box(area, "Obj_SkillStat", {0, -130}, {600, 200});
    // Damage, heal and percent all take the line at y 80, each with its own increase figure beside
    // it. Only one of the three pairs can be readable at a time, while the rows below them have
    // lines of their own.
    Row(skill, "Row_SkillDamage", "Text_SkillDamage", 37, {0, 80});
    Increase(skill, "Text_IncreaseSkillDamage", {240, 80});
    Row(skill, "Row_SkillHeal", "Text_SkillHeal", 91, {0, 80});
    Increase(skill, "Text_IncreaseSkillHeal", {240, 80});
    Row(skill, "Row_SkillPercent", "Text_SkillPercent", 37, {0, 80});
    Increase(skill, "Text_IncreaseSkillPercent", {240, 80});
    Row(skill, "Row_SkillDuration", "Text_SkillDuration", 197, {0, 40});
    Row(skill, "Row_SkillTarget", "Text_SkillTaget", 38, {0, 0});
    Row(skill, "Row_SkillCoolDown", "Text_SkillCoolDown", 197, {0, -40});

    auto& animalSkill = Box(area, "Obj_AnimalSkill", {0, -330}, {600, 180});
    Picture(animalSkill, PANEL_COLOR);
    Picture(Box(animalSkill, "Image_AnimalSkillSlot", {-240, 40}, {90, 90}), engine::Color{0.5f, 0.45f, 0.6f, 1})
        ->raycastTarget = false;
    Label(animalSkill, "Text_AnimalSkillName", "", 26, {50, 60}, {460, 40}, engine::Text::Alignment::MiddleLeft);
    Label(animalSkill, "Text_AnimalSkillDesc", "", 20, {50, 15}, {460, 50}, engine::Text::Alignment::UpperLeft);
    // Damage and percent share this box as alternatives. Next to it, the duration spans -10 to 130
    // and the count 160 to 280, so the three places on the line stay apart.
    auto& damage = Box(animalSkill, "Row_AnimalSkillDamage", {-150, -50}, {280, 36});
    Label(damage, "Text_AnimalSkillDamage", "", 22, {0, 0}, {280, 36});
    auto& percent = Box(animalSkill, "Row_AnimalSkillPercent", {-150, -50}, {280, 36});
    Label(percent, "Text_AnimalSkillPercent", "", 22, {0, 0}, {280, 36});
    auto& duration = Box(animalSkill, "Row_AnimalSkillDuration", {60, -50}, {140, 36});
    Label(duration, "Text_AnimalSkillDuration", "", 22, {0, 0}, {140, 36});
    Label(animalSkill, "Text_AnimalSkillActuationCount", "", 22, {220, -50}, {120, 36});
}

void BuildUpgradeAndInfo(GameObject& root) {
    PopupRoot(root);
    auto* popup = root.AddComponent<PopupUpgradeAndInfo>();
    root.AddComponent<WindowSound>();
    auto& window = Window(root, {0, 0}, {680, 1160});
    Label(window, "Text_Title", "", 34, {0, 530}, {520, 60});
    BindClick(PushButton(window, "Button_Close", "X", {290, 530}, {70, 70}, PLAIN_COLOR), popup, &PopupUpgradeAndInfo::Close);

    auto& sort = Box(window, "Button_Sort", {-220, 450}, {200, 64});
    Picture(sort, PLAIN_COLOR);
    sort.AddComponent<engine::Button>();
    Label(sort, "Text", "", 24, {0, 0}, {190, 60});
    auto* sorter = sort.AddComponent<ButtonSort>();
    // Copies the whole shared table in its order, so a label added to SORT_LABELS reaches this
    // button with no change here.
    sorter->StringIndexList.assign(std::begin(CardTemplates::SORT_LABELS), std::end(CardTemplates::SORT_LABELS));
    BindClick(PushButton(window, "Obj_Help", "?", {270, 450}, {64, 64}, PLAIN_COLOR), popup, &PopupUpgradeAndInfo::OnClickHelp);

    // The detail area; its own texts come before the card face, whose controls share two names.
    auto& on = Box(window, "Obj_On", {0, -40}, {660, 960});
    Label(on, "Text_Grade", "", 28, {150, 330}, {300, 44}, engine::Text::Alignment::MiddleLeft);
    Label(on, "Text_Class", "", 26, {150, 280}, {300, 40}, engine::Text::Alignment::MiddleLeft);
    Label(on, "Text_Desc", "", 20, {150, 220}, {320, 70}, engine::Text::Alignment::UpperLeft);
    auto& face = Box(on, "CardSlot", {-160, 260}, {CardSlotTemplate::WIDTH, CardSlotTemplate::HEIGHT});
    CardSlotTemplate::BuildCardSlot(face);
    // The face is scaled and not resized, so the layout inside the slot keeps the proportions it
    // was built with.
    face.transform().localScale = {1.6f, 1.6f, 1};
    BuildStatPanels(on);

    auto& prev = Box(window, "Obj_PrevButton", {-300, 100}, {60, 120});
    Picture(prev, PLAIN_COLOR);
    BindClick(prev.AddComponent<engine::Button>(), popup, &PopupUpgradeAndInfo::OnClickBefore);
    Label(prev, "Text", "<", 40, {0, 0}, {60, 120});
    auto& next = Box(window, "Obj_NextButton", {300, 100}, {60, 120});
    Picture(next, PLAIN_COLOR);
    BindClick(next.AddComponent<engine::Button>(), popup, &PopupUpgradeAndInfo::OnClickNext);
    Label(next, "Text", ">", 40, {0, 0}, {60, 120});

    // The outer object is only a holder. Switching it off removes the button together with its
    // text, and the upgrade button next to it is wrapped the same way.
    auto& use = Box(window, "Obj_UseButton", {-160, -500}, {260, 90});
    auto* useButton = PushButton(use, "Button_Use", "", {0, 0}, {260, 90}, PLAIN_COLOR);
    BindClick(useButton, popup, &PopupUpgradeAndInfo::OnClickUse);
    LocalizeButton(*useButton, 28);
    auto& upgrade = Box(window, "Obj_UpgradeButton", {160, -500}, {260, 90});
    // This one has no engine::Button, unlike the others, because the popup takes the press and the
    // release as two separate calls. The relay passes them on as OnClickUpgradeDown and
    // OnClickUpgradeUp.
    auto& press = Box(upgrade, "Button_Upgrade", {0, 0}, {260, 90});
    Picture(press, CONFIRM_COLOR);
    LocalizedLabel(press, "Text", 42, 30, {0, 0}, {250, 86});
    auto* relay = press.AddComponent<PointerPressRelay>();
    // The callbacks live in the relay, so they hold a Ref and not the raw pointer. Each call asks
    // it again and does nothing if the popup is gone.
    engine::Ref<PopupUpgradeAndInfo> self(popup);
    relay->onDown = [self] {
        if (auto* p = self.Get()) p->OnClickUpgradeDown();
    };
    relay->onUp = [self] {
        if (auto* p = self.Get()) p->OnClickUpgradeUp();
    };

    // The two empty messages are centred on the same place over the detail area. Both start
    // hidden, and showing both would print one text over the other.
    auto& notHave = Box(window, "Obj_EmptyNotHave", {0, 0}, {560, 200});
    Label(notHave, "Text", "No cards here.", 30, {0, 0}, {560, 200});
    notHave.SetActive(false);
    auto& emptyDeck = Box(window, "Obj_EmptyDeck", {0, 0}, {560, 200});
    Label(emptyDeck, "Text", "This deck holds no cards.", 30, {0, 0}, {560, 200});
    emptyDeck.SetActive(false);

    // Lies exactly over the card face: the detail area's offset (0, -40) plus the face's (-160,
    // 260) gives (-160, 220). If either of them moves, this has to move too. Taps pass through it
    // to the face.
    auto& complete = Box(window, "Anim_Complete", {-160, 220}, {200, 260});
    Picture(complete, {1, 0.95f, 0.6f, 0.35f})->raycastTarget = false;
    auto* animator = complete.AddComponent<engine::Animator>();
    animator->SetController(CompleteController());
    // The animator stays off after the build, so the effect waits until the popup enables it.
    animator->SetEnabled(false);
}

void BuildUpdateCard(GameObject& root) {
    PopupRoot(root);
    auto* popup = root.AddComponent<PopupUpdateCard>();
    root.AddComponent<WindowSound>();
    auto& back = Box(root, "Obj_BackEffect", {0, 60}, {560, 560});
    Picture(back, {1, 1, 1, 0.12f})->raycastTarget = false;
    // `glows` and `names` pair by index and the loop below counts to 4, so a further grade needs
    // an entry in both arrays and a higher bound.
    const engine::Color glows[] = {{0.8f, 0.8f, 0.8f, 0.5f}, {0.3f, 0.55f, 1, 0.5f}, {0.7f, 0.35f, 0.95f, 0.5f},
                                   {1, 0.8f, 0.2f, 0.55f}};
    const char* names[] = {"Effect_Normal", "Effect_Rare", "Effect_Unique", "Effect_Legend"};
    for (int i = 0; i < 4; ++i) {
        // The glows are built before the card, so they come earlier among the root's children and
        // lie behind it. Each starts hidden, ready for the one that fits the card's grade to be
        // switched on.
        auto& effect = Box(root, names[i], {0, 60}, {440, 440});
        Picture(effect, glows[i])->raycastTarget = false;
        effect.SetActive(false);
    }
    auto& card = Box(root, "Card", {0, 60}, {CardSlotTemplate::WIDTH, CardSlotTemplate::HEIGHT});
    CardSlotTemplate::BuildCardSlot(card);
    card.transform().localScale = {2, 2, 1};
    // Uses the button that came with the slot, so BuildCardSlot must have run on this object
    // first.
    BindClick(card.GetComponent<engine::Button>(), popup, &PopupUpdateCard::OnClickCard);
    BindClick(PushButton(root, "Button_Close", "OK", {0, -420}, {240, 90}, CONFIRM_COLOR), popup, &PopupUpdateCard::Close);
}

}  // namespace

void RegisterCardPopupTemplates() {
    engine::Resources::RegisterTemplate(CardTemplates::UPGRADE_AND_INFO, BuildUpgradeAndInfo);
    engine::Resources::RegisterTemplate(CardTemplates::UPDATE_CARD, BuildUpdateCard);
}
