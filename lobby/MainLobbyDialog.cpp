/*
 * Keeps the main lobby page in step with the user model. Awake gathers the controls, Start runs a
 * coroutine that places the page, puts out the figures and resets the slide show, and Update turns
 * the slides. Open redraws the locks, badges, offers and progress. The refresh methods stand
 * alone, so the button handlers can call a single one after a window closes. Without a model, some
 * of them leave their controls as they are and others hide them.
 */
#include "lobby/MainLobbyDialog.h"

#include <chrono>
#include <limits>

#include "backend/UserManager.h"
#include "data/DataManager.h"
#include "engine/Time.h"
#include "framework/BundleNames.h"
#include "framework/ControlLookup.h"
#include "framework/EventManager.h"
#include "framework/GameEvent.h"
#include "framework/ResourceManager.h"
#include "framework/StringConstants.h"
#include "framework/StringTable.h"
#include "lobby/LobbyFigures.h"
#include "lobby/LobbyHooks.h"
#include "lobby/MainLobbyRules.h"

namespace {
UserManager* Model() { return UserManager::Instance.Get(); }

constexpr engine::Vector3 SHAMAN_POSITION{0, -100, 0};
constexpr engine::Vector3 SHAMAN_SCALE{250, 250, 250};
constexpr engine::Vector3 DECORATION_POSITION{255, -135, 0};
constexpr engine::Vector3 DECORATION_SCALE{220, 220, 220};
// The skin id that RefreshLobbyPackage looks for: a player who owns it is not shown the lobby
// package.
constexpr int NO_LOBBY_PACKAGE_SKIN = 4;

// Takes the object's own buttons and then descends into its children, so nested buttons at any
// depth are included.
void CollectButtons(engine::GameObject& object, std::vector<engine::Ref<engine::Button>>& out) {
    for (auto* button : object.GetComponents<engine::Button>()) out.emplace_back(button);
    for (auto& child : object.Children()) CollectButtons(*child, out);
}

// Does nothing for an empty reference, so callers need not check whether the layout has the
// control.
void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (auto* o = object.Get()) o->SetActive(shown);
}
}  // namespace

void MainLobbyDialog::Awake() {
    MainDialogBase::Awake();
    // Stays false until CoSetup reaches its end.
    mSetup = false;
    auto& root = gameObject();
    mProgress_Bonus = FindControl<ProgressBar>(root, "Progress_Bonus");
    mText_Progress = FindControl<engine::Text>(root, "Text_Progress");
    mDailyQuest = FindControlRef(root, "DailyQuest");
    mObj_ExclamationMark = FindControlRef(root, "Obj_ExclamationMark");
    mStageButton = FindControlRef(root, "StageButton");
    mReverseButton = FindControlRef(root, "ReverseButton");
    mBeginnerButton = FindControlRef(root, "BeginnerButton");
    mChapterPackage = FindControlRef(root, "ChapterPackage");
    mSuperValuePackage = FindControlRef(root, "SuperValuePackage");
    mSpineParent = FindControlRef(root, "SpineParent");
    mObj_OnReverse = FindControlRef(root, "Obj_OnReverse");
    mObj_OffReverse = FindControlRef(root, "Obj_OffReverse");
    mObj_CanGetReward = FindControlRef(root, "Obj_CanGetReward");
    mObj_UntilNextBonus = FindControlRef(root, "Obj_UntilNextBonus");
    mObj_AchievementExclamationMark = FindControlRef(root, "Obj_AchievementExclamationMark");
    mObj_ShamanUpgradeArrow = FindControlRef(root, "Obj_ShamanUpgradeArrow");
    mObj_PotParticle = FindControlRef(root, "Obj_PotParticle");
    mObj_OnPVP = FindControlRef(root, "Obj_OnPVP");
    mObj_OffPVP = FindControlRef(root, "Obj_OffPVP");
    mImage_GrowUpQuest = FindControl<engine::Image>(root, "Image_GrowUpQuest");
    mObj_GrowUpQuestExclamation = FindControlRef(root, "Obj_GrowUpQuestExclamation");
    mText_QuestText = FindControl<engine::Text>(root, "Text_QuestText");
    mObj_SpecialDailyReward = FindControlRef(root, "Obj_SpecialDailyReward");
    // Slides are numbered from 0 and the first missing number ends the search: with slides 0, 1
    // and 3 in the layout, just 0 and 1 are used.
    for (int i = 0;; ++i) {
        auto slide = FindControlRef(root, "Obj_PackageInfo_" + std::to_string(i));
        if (!slide) break;
        mObj_PackageInfo.push_back(slide);
    }
    mObj_LobbyPackage = FindControlRef(root, "Obj_LobbyPackage");
    // Open and TutorialFinish switch this list as a whole. It is built once, so buttons added
    // below the page later are not in it.
    CollectButtons(root, mButtons);
}

void MainLobbyDialog::RegisterEventHandlers() {
    EventManager::Register<&MainLobbyDialog::TutorialFinish>(this, GAME_EVENT::TUTORIAL_FINISH);
    EventManager::Register<&MainLobbyDialog::EventUpdateGrowQuest>(this, GAME_EVENT::UPDATE_GROW_QUEST);
}

void MainLobbyDialog::Start() { StartCoroutine(CoSetup()); }

// The page is placed and the shaman shown before the first wait, so neither is held up by loading
// the decoration. mSetup is set last, once the slide show has been reset.
engine::Routine MainLobbyDialog::CoSetup() {
    PlaceAt(MainSwipePages::PagesFromMain(MainSwipeType::Main));
    UpdateShaman(false);
    // Shared with the loading routine, which puts the loaded figure into it. If it is still empty
    // after the wait, the decoration is skipped and the setup goes on.
    auto made = std::make_shared<engine::Ref<engine::GameObject>>();
    co_await LobbyFigures::CoLoadFigure(BundleNames::Battle_Prefab, DECORATION_FIGURE, mSpineParent, made);
    if (auto* figure = made->Get()) {
        figure->transform().localScale = DECORATION_SCALE;
        figure->transform().localPosition = DECORATION_POSITION;
        mDecoration = *made;
    }
    // Update may already have run during the wait, so the index and the timer both start over
    // here.
    mPackageIndex = 0;
    mPackageTime = 0;
    ShowPackageSlide(0);
    mSetup = true;
}

void MainLobbyDialog::Update() {
    // Also protects the modulo below from dividing by zero.
    if (mObj_PackageInfo.empty()) return;
    mPackageTime += engine::Time::DeltaTime();
    if (mPackageTime < PACKAGE_SLIDE_SECONDS) return;
    mPackageTime = 0;
    // Wraps at the end: with three slides, index 2 is followed by 0.
    ShowPackageSlide((mPackageIndex + 1) % static_cast<int>(mObj_PackageInfo.size()));
}

// The index is stored as well, because OnClickPackageInfos uses it to decide where a click leads.
void MainLobbyDialog::ShowPackageSlide(int index) {
    mPackageIndex = index;
    for (std::size_t i = 0; i < mObj_PackageInfo.size(); ++i) SetShown(mObj_PackageInfo[i], static_cast<int>(i) == index);
}

void MainLobbyDialog::Open() {
    MainDialogBase::Open();
    auto* model = Model();
    // The refreshes below need the model; without it the page keeps its previous look.
    if (!model) return;
    const GameSettingProto& settings = DataManager::GameSettings();
    RefreshLobbyPackage();
    // Must agree with the check in OnClickReverse, or the open picture would lead to a toast.
    bool reverseOpen = model->CurrentStage(StageLevel::Easy) >= settings.ReverseOpenStage;
    SetShown(mObj_OnReverse, reverseOpen);
    SetShown(mObj_OffReverse, !reverseOpen);
    bool pvpOpen = model->Level >= settings.PVPOpenLevel;
    SetShown(mObj_OnPVP, pvpOpen);
    SetShown(mObj_OffPVP, !pvpOpen);
    // The model's value is compared with the number of reward rows: with 7 rows the object shows
    // for 0 to 6 and disappears at 7.
    SetShown(mObj_SpecialDailyReward,
             model->SpecialDailyReward < static_cast<int>(DataManager::SpecialDailyRewards().size()));
    RefreshTailsmanPoint();
    SetupDailyQuestChest();
    SetupHiddenStores();
    RefreshPotParticle();
    RefreshBookBadge();
    RefreshAchievementBadge();
    OnOffUpgradeArrow();
    // Until the tutorial's lobby steps are done only the tutorial presses through.
    bool enabled = static_cast<int>(model->TutorialStep) > 5;
    // Step 5 still locks the buttons and step 6 frees them. The value is written both ways, so
    // opening the page again also corrects an earlier state.
    for (auto& ref : mButtons)
        if (auto* button = ref.Get()) button->interactable = enabled;
    UpdateGrowQuest();
}

// The offer shows while at least one LobbyPackage row has no end time or one that has not passed,
// unless the player owns the excluding skin.
void MainLobbyDialog::RefreshLobbyPackage() {
    auto* model = Model();
    if (!model) return;
    bool onSale = false;
    engine::DateTime local = engine::DateTime::Now();
    // Converts engine ticks to whole seconds since the Unix epoch, still in local time, to match
    // the rows' end times. The division drops fractions, so 2.5 seconds' worth of ticks becomes 2,
    // and a row stays on sale through its final second.
    std::chrono::local_seconds now{
        std::chrono::seconds{(local.Ticks() - engine::DateTime::UnixEpochTicks) / engine::TimeSpan::TicksPerSecond}};
    for (const auto& [id, row] : DataManager::Stores()) {
        if (row.SellType != SellType::LobbyPackage) continue;
        auto end = row.EndTime();
        if (!end || *end >= now) onSale = true;
    }
    SetShown(mObj_LobbyPackage, onSale && !model->HasSkin.contains(NO_LOBBY_PACKAGE_SKIN));
}

// One openable ad chest of the three kinds is enough to light the particle.
void MainLobbyDialog::RefreshPotParticle() {
    auto* model = Model();
    SetShown(mObj_PotParticle,
             model && (model->IsCanOpenBronzeAds() || model->IsCanOpenSilverAds() || model->IsCanOpenGoldAds()));
}

void MainLobbyDialog::RefreshBookBadge() {
    auto* model = Model();
    // The badge appears when the number of new cards reaches the setting, not at the first new
    // card.
    SetShown(mObj_ExclamationMark, model && model->NewGetCardCount >= DataManager::GameSettings().CardGainCondition);
}

void MainLobbyDialog::RefreshAchievementBadge() {
    auto* model = Model();
    SetShown(mObj_AchievementExclamationMark, model && model->CanGetAchievementItem());
}

void MainLobbyDialog::SetupDailyQuestChest() {
    // The hook may be unset, so it is tested together with the slot before the call.
    if (auto* slot = mDailyQuest.Get(); slot && LobbyHooks::SetupDailyQuestChest) LobbyHooks::SetupDailyQuestChest(*slot, true);
}

// With true, the figure is handed back and the reference cleared, so a second return does not pass
// the same figure again. With false, a figure for the model's current skin is put under the spine
// parent.
void MainLobbyDialog::UpdateShaman(bool isReturn) {
    auto* model = Model();
    if (isReturn) {
        LobbyFigures::ReturnShaman(mObj_Shaman.Get(), mShamanName);
        mObj_Shaman.Reset();
        return;
    }
    auto* parent = mSpineParent.Get();
    if (!model || !parent) return;
    // A figure still out goes back first, so the pool never hands out two.
    if (mObj_Shaman) LobbyFigures::ReturnShaman(mObj_Shaman.Get(), mShamanName);
    // Changed after the return above, because ReturnShaman needs the name the old figure was made
    // with.
    mShamanName = model->SkinName();
    auto* figure = LobbyFigures::CreateOrGetShaman(mShamanName, SHAMAN_POSITION, SHAMAN_SCALE, *parent);
    mObj_Shaman = engine::Ref<engine::GameObject>(figure);
}

// Without a model the need is the largest int, so no ordinary bead count can reach it.
int MainLobbyDialog::GetNeedBead() const {
    auto* model = Model();
    return model ? MainLobbyRules::GetNeedBead(*model) : std::numeric_limits<int>::max();
}

void MainLobbyDialog::OnOffUpgradeArrow() {
    auto* model = Model();
    // Having exactly the needed beads already shows the arrow.
    SetShown(mObj_ShamanUpgradeArrow, model && model->Currency.UpgradeBead >= GetNeedBead());
}

// With 3 of 10 the bar is at 0.3, the text reads "3/10" and the waiting object shows; at 10 the
// reward object takes its place. The two objects test opposite conditions, so they are not both
// switched on.
void MainLobbyDialog::RefreshTailsmanPoint() {
    auto* model = Model();
    if (!model) return;
    int need = DataManager::GameSettings().OpenStartChestNeedCount;
    int count = model->TalismanCount;
    // A need of 0 or less is always met: a full bar.
    float fill = need > 0 ? static_cast<float>(count) / static_cast<float>(need) : 1.0f;
    if (auto* bar = mProgress_Bonus.Get()) bar->SetFillAmount(fill);
    if (auto* text = mText_Progress.Get()) text->text = std::to_string(count) + "/" + std::to_string(need);
    SetShown(mObj_CanGetReward, count >= need);
    SetShown(mObj_UntilNextBonus, count < need);
}

void MainLobbyDialog::UpdateGrowQuest() {
    auto* model = Model();
    if (!model) return;
    if (auto* text = mText_QuestText.Get())
        text->text = StringTable::GetStringFormatKey(StringConstants::GROW_QUEST_DAY_TITLE, model->GrowQuestDay);
    // Worked out once, so that the picture, the exclamation mark and the button's visibility
    // follow the same state.
    auto state = MainLobbyRules::GrowQuests(*model);
    if (auto* image = mImage_GrowUpQuest.Get())
        if (auto* resources = ResourceManager::Instance.Get())
            image->sprite = state.claimable ? resources->GrowUpQuest_Clear : resources->GrowUpQuest_Default;
    SetShown(mObj_GrowUpQuestExclamation, state.claimable);
    // Once the quests are all cleared the button disappears, whatever sprite was set above.
    if (auto* image = mImage_GrowUpQuest.Get()) {
        // The button is the picture's object.
        image->gameObject().SetActive(!state.allCleared);
    }
}

// Handler for TUTORIAL_FINISH. It frees the buttons that Open locked, so the player need not open
// the page again.
void MainLobbyDialog::TutorialFinish() {
    for (auto& ref : mButtons)
        if (auto* button = ref.Get()) button->interactable = true;
}
