/*
 * Shows the account's progress and raises the shaman tracks, with beads or with a rewarded video.
 * A click stores its track in mCurrentType and stops there if the track is at its maximum. The
 * bead path then runs its popups in one coroutine, while the video path waits for the finish event
 * and only then starts its claim. Both coroutines are kept in mChild, which blocks further clicks
 * until they end, and both finish by refreshing the tracks from the user model. They hold the
 * dialog through a Ref because it can disappear during a wait.
 */
#include "cards/UserProfileUpgradeDialog.h"

#include "backend/AdsManager.h"
#include "backend/AppsFlyerManager.h"
#include "backend/PaidClaim.h"
#include "backend/RequestCards.h"
#include "backend/ResponseCards.h"
#include "backend/UserManager.h"
#include "cards/PopupBuyUpgradeBead.h"
#include "cards/ShamanUpgradePopups.h"
#include "data/DataManager.h"
#include "data/StatFormulas.h"
#include "engine/Animator.h"
#include "engine/Format.h"
#include "engine/Log.h"
#include "framework/ControlLookup.h"
#include "framework/GameDef.h"
#include "framework/GameEvent.h"
#include "framework/InterfaceAnimation.h"
#include "framework/StringConstants.h"
#include "framework/StringTable.h"
#include "framework/TimeSpanFormat.h"
#include "framework/ToastManager.h"
#include "lobby/LobbyCalls.h"
#include "lobby/MainWindowLinker.h"

namespace {

constexpr engine::Color SHORT_COLOR{0.9f, 0.2f, 0.2f, 1};
constexpr engine::Color MAX_COLOR{1, 0.85f, 0.1f, 1};

void Toast(int stringId) {
    if (auto* toast = ToastManager::Instance.Get()) toast->Show(StringTable::GetString(stringId));
}

void ShamanOnOff(bool on) { EventManager::performNewCommonEventArg(GAME_EVENT::PROFILE_SHAMAN_ON_OFF, on); }

// Heart has no percent column and falls to the default; its gain is worked out in hit points
// instead.
float Buff(const ShamanUpgradeProto& row, ShamanUpgradeType type) {
    switch (type) {
        case ShamanUpgradeType::Attacker: return row.BuffAttacker;
        case ShamanUpgradeType::Tanker: return row.BuffTancker;
        case ShamanUpgradeType::Helper: return row.BuffHelper;
        default: return 0;
    }
}

// The increase a level brings: hit points by the battle's rule, or the row's own percent.
std::string IncreaseText(ShamanUpgradeType type, int level) {
    const auto& rows = DataManager::ShamanUpgrades();
    if (type == ShamanUpgradeType::Heart) {
        const UserManager* model = UserManager::Instance.Get();
        const StatProto* account = model ? model->StatProto() : nullptr;
        const int hp = account ? account->Hp : 0;
        const int skins = model ? static_cast<int>(model->HasSkin.size()) : 0;
        // level is the level just reached. The gain is the difference between two full totals, so
        // skins and account hit points count on both sides: totals of 1150 before and 1200 after
        // give "+ 50 UP!".
        const int gain = StatFormulas::ShamanHp(hp, skins, level, rows) - StatFormulas::ShamanHp(hp, skins, level - 1, rows);
        return engine::Format("+ {0} UP!", gain);
    }
    const ShamanUpgradeProto* after = rows.Find(level);
    // Level 1 has nothing to subtract, so its whole bonus is the gain. If row 1 holds 5 and row 2
    // holds 8, level 1 shows 5 and level 2 shows 3.
    const ShamanUpgradeProto* before = level > 1 ? rows.Find(level - 1) : nullptr;
    const float gain = (after ? Buff(*after, type) : 0) - (before ? Buff(*before, type) : 0);
    return engine::Format("+ {0}% UP!", gain);
}

}  // namespace

void UserProfileUpgradeDialog::Awake() {
    auto& root = gameObject();
    mText_Level = FindControl<engine::Text>(root, "Text_Level");
    mText_Exp = FindControl<engine::Text>(root, "Text_Exp");
    mText_CurrentStage = FindControl<engine::Text>(root, "Text_CurrentStage");
    mText_Upgrade = FindControl<engine::Text>(root, "Text_Upgrade");
    mProgress_Exp = FindControl<ProgressBar>(root, "Progress_Exp");
    // The countdown texts are numbered from 0 and the search stops at the first missing number, so
    // a gap would hide the later ones from Update.
    for (int i = 0;; ++i) {
        auto text = FindControl<engine::Text>(root, "Text_Times_" + std::to_string(i));
        if (!text) break;
        mText_Times.push_back(text);
    }
    // The control names end in the enum's own names, as in "UpgradeStats_Heart"; renaming an enum
    // value or a control breaks the lookup.
    for (ShamanUpgradeType type : UpgradeTypeTexts::sEnumArray) {
        const std::string name(engine::EnumName(type));
        mUpgradeStats[type] = FindControl<engine::Text>(root, "UpgradeStats_" + name);
        mIncreaseStats[type] = FindControl<engine::Text>(root, "IncreaseStats_" + name);
        mBeadValues[type] = FindControl<engine::Text>(root, "BeadValues_" + name);
        // Hidden until CoIncrease shows it after an upgrade.
        if (auto* increase = mIncreaseStats[type].Get()) increase->gameObject().SetActive(false);
    }
    UserProfileDialogBase::Awake();
}

void UserProfileUpgradeDialog::RegisterEventHandlers() {
    using E = GAME_EVENT;
    EventManager::Register<&UserProfileUpgradeDialog::AdsFinishContinueGame>(this, E::ADS_FINISH_SHAMAN_UPGRADE);
    EventManager::Register<&UserProfileUpgradeDialog::EventProfileBeadUpdate>(this, E::PROFILE_BEAD_UPDATE);
}

void UserProfileUpgradeDialog::Open() {
    UserProfileDialogBase::Open();
    const UserManager* model = UserManager::Instance.Get();
    if (!model) return;
    if (auto* text = mText_Level.Get()) text->text = engine::Format("Lv. {0}", model->Level);
    if (auto* text = mText_CurrentStage.Get()) {
        const int records = static_cast<int>(model->CurrentStageList(StageLevel::Easy).size());
        const int rows = static_cast<int>(DataManager::Stages(StageLevel::Easy).size());
        // The record count is shown only when it exceeds the number of stage rows. With 100 rows,
        // 101 records show 101, while 100 records show the model's current stage.
        text->text = std::to_string(records > rows ? records : model->CurrentStage(StageLevel::Easy));
    }
    const StatProto* stat = model->StatProto();
    if (auto* text = mText_Upgrade.Get()) text->text = std::to_string(stat ? stat->BattleUpgrade : 0);
    // Also guards the division below. With no stat row or a NextExp of 0 the bar is full and the
    // text reads MAX; 30 of 120 fills a quarter of the bar.
    const bool hasNext = stat && stat->NextExp > 0;
    if (auto* bar = mProgress_Exp.Get()) bar->SetFillAmount(hasNext ? static_cast<float>(model->CurrentExp) / stat->NextExp : 1.0f);
    if (auto* text = mText_Exp.Get())
        text->text = hasNext ? engine::Format("{0} / {1}", model->CurrentExp, stat->NextExp) : std::string("MAX");
    RefreshTracks();
    // Converted to local time because Update compares it with the local clock. Without an entry
    // the earlier value stays.
    if (auto it = model->AdsTime.find(GameDef::StringDef::ADS_SHAMAN_UPGRADE); it != model->AdsTime.end())
        mRemainTime = it->second.ToLocalTime();
}

void UserProfileUpgradeDialog::Update() {
    // An end time is stored rather than a running count, so frames skipped while the canvas is
    // hidden do not put the countdown out.
    if (!mRemainTime || !IsCanvasActive()) return;
    const engine::DateTime now = engine::DateTime::Now();
    std::string shown;
    if (*mRemainTime < now) {
        shown = "00:00";
        // Clearing the time makes this the last write: the texts keep "00:00" and later frames
        // return at the top.
        mRemainTime.reset();
    } else {
        shown = ExtensionComponents::FormatTimeSpan(*mRemainTime - now);
    }
    for (auto& time : mText_Times)
        if (auto* text = time.Get()) text->text = shown;
}

void UserProfileUpgradeDialog::RefreshTracks() {
    const UserManager* model = UserManager::Instance.Get();
    const int beads = model ? model->Currency.UpgradeBead : 0;
    for (ShamanUpgradeType type : UpgradeTypeTexts::sEnumArray) {
        if (auto* cost = mBeadValues[type].Get()) {
            if (ShamanTrackAtMax(type)) {
                cost->text = "MAX";
                cost->color = MAX_COLOR;
            } else {
                const int need = ShamanNextLevelBeads(type);
                cost->text = std::to_string(need);
                // An exact balance is enough: 10 beads for a cost of 10 stay white, 9 turn red.
                cost->color = beads < need ? SHORT_COLOR : engine::Color::White();
            }
        }
        if (auto* value = mUpgradeStats[type].Get()) value->text = ShamanTrackText(type, ShamanTrackLevel(type));
    }
}

// Goes by mCurrentType, so the click handler has to set that first.
int UserProfileUpgradeDialog::GetNeedGem() const { return ShamanNextLevelBeads(mCurrentType); }

// A true result means the player has already been told and the caller has to stop.
bool UserProfileUpgradeDialog::RefuseAtMax(ShamanUpgradeType type) const {
    if (!ShamanTrackAtMax(type)) return false;
    Toast(StringConstants::CANT_UPGRADE_ANYMORE);
    return true;
}

void UserProfileUpgradeDialog::OnClickGemUpgrade(int index) {
    // The range test protects the cast below; the buttons' indexes have to follow the enum's
    // order.
    if (!mChild.IsDone() || index < 0 || index > 3) return;
    mCurrentType = static_cast<ShamanUpgradeType>(index);
    if (RefuseAtMax(mCurrentType)) return;
    mChild = StartCoroutine(CoGemUpgrade(engine::Ref<UserProfileUpgradeDialog>(this), mCurrentType));
}

engine::Routine UserProfileUpgradeDialog::CoGemUpgrade(engine::Ref<UserProfileUpgradeDialog> self, ShamanUpgradeType type) {
    auto* registry = MainWindowLinker::Instance.Get();
    if (!registry) co_return;
    const int need = self->GetNeedGem();
    const UserManager* model = UserManager::Instance.Get();
    const int beads = model ? model->Currency.UpgradeBead : 0;
    // From here on each path has to turn the figure on again before it ends, including the early
    // return after the bead shop.
    ShamanOnOff(false);
    if (beads < need) {
        // Beads bought here make no upgrade by themselves: the player presses again.
        if (auto* shop = registry->PopupBuyUpgradeBead()) {
            auto closed = shop->OpenPopup();
            co_await closed;
        }
        ShamanOnOff(true);
        if (self) self->RefreshTracks();
        co_return;
    }
    bool upgraded = false;
    if (auto* ask = registry->PopupAskShamanUpgrade()) {
        auto answer = ask->OpenPopup(type);
        co_await answer;
        // The popup's result can be read only after the wait. Without a popup, upgraded stays
        // false and only the figure is restored.
        upgraded = answer->Value;
    }
    if (upgraded && self) {
        self->RefreshTracks();
        if (auto* flyer = AppsFlyerManager::Instance.Get()) {
            flyer->LogShamanUpgradeWithGem();
            flyer->LogShamanUpgrade(type);
        }
        // Started on its own and not awaited, so the figure returns and the buttons work again
        // while the increase text is still playing.
        self->StartCoroutine(CoIncrease(self, type));
        EventManager::performNewCommonEvent(GAME_EVENT::PROFILE_SHAMAN_UPGRADE_FINISH);
    }
    ShamanOnOff(true);
}

engine::Routine UserProfileUpgradeDialog::CoIncrease(engine::Ref<UserProfileUpgradeDialog> self, ShamanUpgradeType type) {
    auto* text = self->mIncreaseStats[type].Get();
    if (!text) co_return;
    // The text could be destroyed during the animation, so it is checked again through this Ref
    // before being hidden.
    engine::Ref<engine::Text> shown(text);
    text->gameObject().SetActive(true);
    // Relies on the track's level having already gone up, since IncreaseText compares that level
    // with the one below it.
    text->text = IncreaseText(type, ShamanTrackLevel(type));
    if (auto* animator = text->gameObject().GetComponent<engine::Animator>())
        co_await ExtensionComponents::StartUIAnimation(self.Get(), animator);
    if (shown) shown->gameObject().SetActive(false);
}

void UserProfileUpgradeDialog::OnClickAdsUpgrade(int index) {
    if (!mChild.IsDone() || index < 0 || index > 3) return;
    mCurrentType = static_cast<ShamanUpgradeType>(index);
    if (RefuseAtMax(mCurrentType)) return;
    const UserManager* model = UserManager::Instance.Get();
    // With no user model the video counts as not available yet.
    if (!model || !model->IsCanOpenShamanUpgradeAds()) {
        Toast(StringConstants::ERR_NOT_AVAILABLE_YET);
        return;
    }
    auto* ads = AdsManager::Instance.Get();
    if (!ads) {
        engine::Log::Error("The upgrade tab has no ads manager to show a video");
        return;
    }
    // Set before the video is asked for, so that a finish event arriving during the call is still
    // recognised as this tab's.
    mAdsAsked = true;
    ads->ShowAd(AdsType::ShamanUpgrade);
}

void UserProfileUpgradeDialog::AdsFinishContinueGame(std::shared_ptr<Event_CommonEventArg>) {
    // Only the video this tab asked for is claimed here, once.
    if (!mAdsAsked) return;
    mAdsAsked = false;
    // The event's own record is not used; the track is the one stored by the click.
    mChild = StartCoroutine(CoAdsUpgrade(engine::Ref<UserProfileUpgradeDialog>(this), mCurrentType));
}

engine::Routine UserProfileUpgradeDialog::CoAdsUpgrade(engine::Ref<UserProfileUpgradeDialog> self, ShamanUpgradeType type) {
    // The outer pointer is a box shared with the claim routine, which puts the reply in it. A box
    // still empty after the wait means there is no upgrade to show.
    auto answer = std::make_shared<std::shared_ptr<ResponseShamanUpgradeWithAds>>();
    engine::Routine claim =
        CoSendPaidClaim<RequestShamanUpgradeWithAds, ResponseShamanUpgradeWithAds>(RequestShamanUpgradeWithAds(type), answer);
    co_await claim;
    std::shared_ptr<ResponseShamanUpgradeWithAds> reply = *answer;
    if (!reply) co_return;   // refused: its popup was the answer
    // Applied before the dialog is checked, so the reply takes effect even if the tab has gone in
    // the meantime.
    co_await LobbyCalls::CoApply(reply);
    if (!self) co_return;
    // Gives Update the new end time, which starts the countdown again.
    if (auto it = reply->AdsTime.find(GameDef::StringDef::ADS_SHAMAN_UPGRADE); it != reply->AdsTime.end())
        self->mRemainTime = it->second.ToLocalTime();
    self->RefreshTracks();
    // Turned off only once the reply is in, so a refused claim leaves the figure alone.
    ShamanOnOff(false);
    if (auto* flyer = AppsFlyerManager::Instance.Get()) flyer->LogShamanUpgradeWithAds();
    auto* registry = MainWindowLinker::Instance.Get();
    // Without a result popup the wait is skipped, but the figure still gets its closing event.
    if (auto* result = registry ? registry->PopupShamanUpgradeResult() : nullptr) {
        auto closed = result->OpenPopup(type);
        co_await closed;
    }
    ShamanOnOff(true);
}

// The costs' colours depend on the bead balance, so a change in beads alone calls for a refresh.
void UserProfileUpgradeDialog::EventProfileBeadUpdate(std::shared_ptr<Event_CommonEventArg>) { RefreshTracks(); }
