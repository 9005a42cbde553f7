// The profile's two tabs ("Dialogs_0" the upgrades, "Dialogs_1" the skins) and the skin list's cell.
#include <string>

#include "backend/PopupTemplateParts.h"
#include "cards/ProfileTemplates.h"
#include "cards/UserProfileSkinDialog.h"
#include "cards/UserProfileUpgradeDialog.h"
#include "engine/Animator.h"
#include "engine/Button.h"
#include "engine/Resources.h"
#include "framework/TemplateBinding.h"
#include "framework/TemplateKit.h"
#include "widgets/ListViewTemplate.h"

using namespace TemplateKit;
using namespace PopupTemplateParts;
using engine::GameObject;

namespace {

constexpr engine::Vector2 TAB_SIZE{640, 500};
constexpr engine::Vector2 SKIN_CELL_SIZE{140, 140};
constexpr float INCREASE_SECONDS = 0.8f;

// The name is the contract with PopupUserProfile::Awake, which looks for "Dialogs_0", "Dialogs_1"
// and so on. Both tabs get the same offset and size and lie on top of each other, so the popup
// keeps one open at a time.
GameObject& TabPlace(GameObject& window, int index, engine::Vector2 offset) {
    return Box(window, "Dialogs_" + std::to_string(index), offset, TAB_SIZE);
}

// One track: its name, value and rising increase text, the bead button with its cost and the
// video button with the cool-down.
void TrackRow(GameObject& tab, UserProfileUpgradeDialog* dialog, ShamanUpgradeType type, float y) {
    // Two naming schemes meet in a row: the texts end in the enumerator's name, the buttons and
    // the cool-down text in its number. Renaming or renumbering an enumerator therefore changes
    // the names that lookups depend on.
    const int index = static_cast<int>(type);
    const std::string name(engine::EnumName(type));
    auto& row = Box(tab, "Track_" + name, {0, y}, {620, 84});
    Picture(row, PANEL_COLOR);
    Label(row, "Title", name, 24, {-240, 0}, {130, 40});
    Label(row, "UpgradeStats_" + name, "", 26, {-90, -8}, {170, 40});
    auto* increase = Label(row, "IncreaseStats_" + name, "", 22, {-90, 26}, {190, 32});
    increase->color = {1, 0.85f, 0.1f, 1};
    // The "Up" state lasts INCREASE_SECONDS, and the animator sits on the label's own object, so
    // each track's increase text can play independently.
    increase->gameObject().AddComponent<engine::Animator>()->SetController(std::make_shared<const engine::AnimatorController>(
        engine::AnimatorController{"IncreaseStats", {{"Up", INCREASE_SECONDS, false}}}));
    // The face text starts empty and its label is named "BeadValues_" plus the track, so the cost
    // can be filled in later. The click carries the track's number, which lets one handler serve
    // every row.
    BindClick(PushButton(row, "Button_GemUpgrade_" + std::to_string(index), "", {90, 0}, {150, 70}, CONFIRM_COLOR,
                         "BeadValues_" + name),
              dialog, &UserProfileUpgradeDialog::OnClickGemUpgrade, index);
    auto* video = PushButton(row, "Button_AdsUpgrade_" + std::to_string(index), "Video", {240, 8}, {130, 56}, PLAIN_COLOR);
    BindClick(video, dialog, &UserProfileUpgradeDialog::OnClickAdsUpgrade, index);
    Label(row, "Text_Times_" + std::to_string(index), "", 18, {240, -32}, {130, 22});
}

void BuildUpgradeTab(GameObject& window, engine::Vector2 offset) {
    auto& tab = TabPlace(window, 0, offset);
    auto* dialog = tab.AddComponent<UserProfileUpgradeDialog>();
    Label(tab, "Text_Level", "", 28, {-230, 220}, {160, 44});
    Label(tab, "Text_CurrentStage", "", 24, {0, 220}, {200, 40});
    Label(tab, "Text_Upgrade", "", 24, {220, 220}, {180, 40});
    auto& bar = Box(tab, "Progress_Exp", {0, 175}, {560, 26});
    Picture(bar, {0.2f, 0.2f, 0.2f, 1});
    auto* fill = Picture(Box(bar, "Fill", {0, 0}, {560, 26}), CONFIRM_COLOR);
    // A filled image can be drawn in part, which the progress bar needs; the box itself keeps its
    // full width of 560.
    fill->type = engine::Image::Type::Filled;
    fill->raycastTarget = false;
    bar.AddComponent<ProgressBar>()->mFillImage = engine::Ref<engine::Image>(fill);
    Label(bar, "Text_Exp", "", 20, {0, 0}, {560, 26});
    float y = 100;
    // Rows are 84 high and 94 apart, which leaves gaps of 10: their centres are at 100, 6, -88 and
    // so on. A fourth row would end at -224, inside the tab's lower edge of -250; a fifth would
    // end at -318, outside it.
    for (ShamanUpgradeType type : UserProfileUpgradeDialog::UpgradeTypeTexts::sEnumArray) {
        TrackRow(tab, dialog, type, y);
        y -= 94;
    }
}

void BuildSkinTab(GameObject& window, engine::Vector2 offset) {
    auto& tab = TabPlace(window, 1, offset);
    auto* dialog = tab.AddComponent<UserProfileSkinDialog>();
    Label(tab, "Text_HasSkin", "", 28, {-200, 220}, {200, 44});
    BindClick(PushButton(tab, "Button_StatInfo", "Bonuses", {220, 220}, {180, 56}, PLAIN_COLOR), dialog,
              &UserProfileSkinDialog::OnClickStatInfo);
    // The list receives the same SKIN_CELL_SIZE that the cell template gives its root, so the
    // spacing and the cells change together.
    VerticalListView<CharacterSkinScrollView>(tab, {0, -30}, {620, 420}, ProfileTemplates::CHARACTER_SKIN_LIST_CELL,
                                              SKIN_CELL_SIZE, PANEL_COLOR, 12, 4, 12);
}

void BuildSkinListCell(GameObject& root) {
    root.AddComponent<engine::RectTransform>()->sizeDelta = SKIN_CELL_SIZE;
    // Added before the children, because the background takes its ProfileBG and the button binds
    // to it.
    auto* cell = root.AddComponent<CharacterSkinListCell>();
    auto& background = Fill(root, "Image_BG");
    Picture(background, engine::Color::White(), cell->ProfileBG);
    background.AddComponent<GrayScaleEffect>();
    BindClick(background.AddComponent<engine::Button>(), cell, &CharacterSkinListCell::OnClick);
    auto& icon = Box(root, "Image_Icon", {0, 6}, {110, 110});
    // The icon covers most of the cell; with raycasts off, a tap on it reaches the background's
    // button.
    Picture(icon, engine::Color::White())->raycastTarget = false;
    icon.AddComponent<GrayScaleEffect>();
    auto* worn = Label(root, "Obj_Apply", "Worn", 20, {0, -54}, {130, 28});
    worn->raycastTarget = false;
    // Hidden at first, so a fresh cell does not claim to be worn.
    worn->gameObject().SetActive(false);
}

}  // namespace

void BuildProfileTabs(GameObject& window, engine::Vector2 offset) {
    BuildUpgradeTab(window, offset);
    BuildSkinTab(window, offset);
}

void RegisterProfileTabTemplates() {
    // Only the cell is registered by key; the tabs are built straight into the profile window by
    // BuildProfileTabs.
    engine::Resources::RegisterTemplate(ProfileTemplates::CHARACTER_SKIN_LIST_CELL, BuildSkinListCell);
}
