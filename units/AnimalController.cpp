#include "units/AnimalController.h"

#include <charconv>
#include <cmath>

#include "battle/BattleManager.h"
#include "battle/BattleSummonSkillCalculate.h"
#include "battle/EffectController.h"
#include "battle/EffectManager.h"
#include "battle/SpineManager.h"
#include "battle/StatusHelper.h"
#include "engine/MeshRenderer.h"
#include "engine/Rounding.h"
#include "engine/Time.h"
#include "framework/EventManager.h"
#include "framework/GameInstanceManager.h"
#include "units/AnimalManager.h"
#include "units/UnitScreens.h"

namespace {
// Monster skills that kill outright deal this much; no number is shown for it.
constexpr float kInstantKill = 2147483648.0f;

}  // namespace

std::string AnimalController::GainText(float gain) {
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, gain);
    return ec == std::errc() ? std::string(buffer, end) : std::to_string(gain);
}

bool AnimalController::IsReverse() const {
    auto* game = GameInstanceManager::Instance.Get();
    return game && game->IsReverseBattleInfo();
}

engine::MeshRenderer* AnimalController::Mesh() const { return mMesh.Get(); }

bool AnimalController::IsClick() const {
    auto* hud = Hud();
    return hud && hud->IsOnRecallButton();
}

// ---- creation, set-up and life ----------------------------------------------------------------

void AnimalController::Awake() {
    BattleControllerBase::Awake();
    if (auto* skeleton = mSkeleton.Get()) mMesh = engine::Ref<engine::MeshRenderer>(skeleton->GetComponent<engine::MeshRenderer>());
}

void AnimalController::Initialized() {
    BattleControllerBase::Initialized();
    if (IsReverse())
        SetupReversePath();
    else
        mActiveType = BattleActiveType::Idle;
    mSummonSkill = engine::Ref<BattleSummonSkillCalculate>(GetComponent<BattleSummonSkillCalculate>());
    if (auto* skeleton = mSkeleton.Get()) {
        skeleton->ClearTracks();
        PlayState(mActiveType, true);
        skeleton->timeScale = 1;
    }
    if (auto* manager = AnimalManager::Instance.Get()) manager->SetupOrderLayer();
}

void AnimalController::SetupTemponary(const CardData& card) {
    if (const AnimalProto* row = card.AnimalProto()) {
        mProtoData = *row;
        mHasRow = true;
    }
    gameObject().SetActive(true);
}

void AnimalController::SetupData(const CardData& card) {
    mData = card;
    const AnimalProto* row = card.AnimalProto();
    mHasRow = row != nullptr;
    mProtoData = row ? *row : AnimalProto{};
    Initialized();
    BattleControllerBase::SetupData(card);
    mSetupAttackDelay = mAttackDelay;
    mCurrentActuationCount = 0;
    mIsReadySkill = false;
    mIsIncreaseAttackBuffDamage = 0;
    mMoveSpeed = mProtoData.MoveSpeed;
    mDefaultPos = transform().Position();
    UpgradeLevel = 0;
    mIsMoving = false;
    mHitMotionRoutine = {};
    if (!mHasRow) return;

    if (mProtoData.SoulEffectType == DisplayType::Show)
        if (auto* effects = EffectManager::Instance.Get()) {
            const char* ghost = mProtoData.ClassType == ClassType::Tanker     ? "Ghost_Tanker"
                                : mProtoData.ClassType == ClassType::Attacker ? "Ghost_Attacker"
                                                                              : "Ghost_Helper";
            if (auto* soul = effects->CreateOrGetEffect(ghost, transform().Position())) {
                mEffectSouls = engine::Ref<engine::GameObject>(soul);
                auto* follow = soul->GetComponent<EffectSoul>();
                if (!follow) follow = soul->AddComponent<EffectSoul>();
                follow->SetupParent(&gameObject());
            }
        }
    if (mProtoData.ClassType == ClassType::Attacker || mProtoData.ClassType == ClassType::Helper) SubscribeHit();
    StartClassRoutine();
}

void AnimalController::StartClassRoutine() {
    if (!mHasRow || !gameObject().ActiveInHierarchy()) return;
    bool reverse = IsReverse();
    switch (mProtoData.ClassType) {
        case ClassType::Tanker:
            if (reverse) mCoClass = StartCoroutine(CoPlayMoveForJustMove());
            break;
        case ClassType::Attacker:
            mCoClass = StartCoroutine(reverse ? CoPlayReverse() : CoAttackToTarget());
            break;
        case ClassType::Helper:
            mCoClass = StartCoroutine(reverse ? CoPlayReverse() : CoWaitHeal());
            break;
        default:
            break;
    }
}

void AnimalController::Restart() {
    if (mActiveType == BattleActiveType::Dead) return;
    if (!mCoClass.IsDone()) StopCoroutine(mCoClass);
    StartClassRoutine();
}

void AnimalController::StopForTutorial() { StopAllCoroutines(); }

void AnimalController::OnDead() {
    if (mActiveType == BattleActiveType::Dead) return;
    if (mIsMoving) CancelDrag();
    BattleControllerBase::OnDead();
    if (auto* soul = mEffectSouls.Get())
        if (auto* effects = EffectManager::Instance.Get()) effects->ReturnToPool(soul);
    mEffectSouls.Reset();
    UnsubscribeHit();
    auto* battle = BattleManager::Instance.Get();
    if (!IsReverse() && battle && battle->IsPlayBattle())
        EventManager::performNewCommonEventArg(GAME_EVENT::BATTLE_RECALL_TILES, mDefaultPos);
}

// ---- timers -------------------------------------------------------------------------------------

void AnimalController::Update() {
    if (mActiveType == BattleActiveType::Dead || !mHasRow) return;
    float dt = engine::Time::DeltaTime();
    TickAttackDelay(dt);
    if (TickFreeze(dt)) Restart();
    if (mAttackDelayBuff && mAttackDelayBuff->OnOffBuff) {
        mAttackDelayBuff->BuffTime += dt;
        // From the delay as set up: its synergy cut survives the buff.
        float d = mSetupAttackDelay;
        mAttackDelay = d - d * mAttackDelayBuff->Damage / 100;
        if (mAttackDelayBuff->BuffTime >= mAttackDelayBuff->Proto.Duration) {
            mAttackDelayBuff.reset();
            mAttackDelay = d;
        }
    }
    if (mAttackDamageBuff && mAttackDamageBuff->OnOffBuff) {
        mAttackDamageBuff->BuffTime += dt;
        int level = UpgradeLevel;
        if (IsReverse())
            if (auto* battle = BattleManager::Instance.Get())
                level = mProtoData.ClassType == ClassType::Attacker ? battle->AttackerUpgradeLevel()
                        : mProtoData.ClassType == ClassType::Helper ? battle->HelperUpgradeLevel()
                                                                    : battle->TankerUpgradeLevel();
        float base = StatusHelper::GetDamageStats(mProtoData, mData.Level, level);
        mDamage = base + static_cast<float>(engine::RoundToEven(base * mAttackDamageBuff->Damage / 100));
        if (mAttackDamageBuff->BuffTime >= mAttackDamageBuff->Proto.Duration) {
            mAttackDamageBuff.reset();
            mDamage = base;
        }
    }
}

// ---- damage -------------------------------------------------------------------------------------

void AnimalController::ShowDamageNumber(float damage) {
    if (damage == kInstantKill || damage == 0) return;
    if (auto* canvas = UnitScreens::Canvas()) canvas->ShowText(transform().Position(), damage);
}

void AnimalController::HitDamage(float damage) {
    mCurrentHp -= damage;
    if (damage > 0) {
        HitAnim();
        if (mHasRow && mProtoData.ClassType == ClassType::Tanker && mHitMotionRoutine.IsDone() &&
            gameObject().ActiveInHierarchy())
            mHitMotionRoutine = StartCoroutine(CoWaitHitMotion());
    }
    ShowDamageNumber(damage);
    if (mCurrentHp >= mMaxHp) mCurrentHp = mMaxHp;
    if (mCurrentHp <= 0) {
        mCurrentHp = 0;
        OnDead();
    }
}

void AnimalController::HitDamage(BattleUnit* attacker, float damage) {
    mCurrentHp -= damage;
    if (damage > 0) {
        HitAnim();
        if (mHasRow && mProtoData.ClassType == ClassType::Tanker && gameObject().ActiveInHierarchy()) {
            if (!IsReverse()) UpdateDirection(attacker);
            // One hurt motion at a time, its handle kept: a flurry of blows does not stack them.
            if (mHitMotionRoutine.IsDone()) mHitMotionRoutine = StartCoroutine(CoWaitHitMotion());
            CheckCanUseSkill(attacker);
        }
    }
    if (damage != 0)
        if (auto* canvas = UnitScreens::Canvas()) canvas->ShowText(transform().Position(), damage);
    if (mCurrentHp >= mMaxHp) mCurrentHp = mMaxHp;
    if (mCurrentHp <= 0) {
        mCurrentHp = 0;
        OnDead();
    }
}

engine::Routine AnimalController::CoWaitHitMotion() {
    if (IsReverse()) co_return;
    if (auto* spine = SpineManager::Instance.Get(); spine && mSkeleton.Get())
        co_await spine->WaitForAnimation(mSkeleton.Get(), "hit", "idle", true);
}

// ---- battle upgrades ------------------------------------------------------------------------------

void AnimalController::UpgradeAliveAnimals() {
    if (!mHasRow) return;
    UpgradeLevel += 1;
    const char* effect = nullptr;
    const char* label = nullptr;
    float gain = 0;
    switch (mProtoData.ClassType) {
        case ClassType::Tanker: {
            effect = "FX_Upgrade_Tanker";
            label = "MAX HP";
            float old = mMaxHp;
            mMaxHp = StatusHelper::GetHpStats(mProtoData, mData.Level, UpgradeLevel);
            gain = mMaxHp - old;
            HitDamage(-std::abs(gain));
            break;
        }
        case ClassType::Attacker:
        case ClassType::Helper: {
            effect = mProtoData.ClassType == ClassType::Attacker ? "FX_Attack_Strong" : "FX_Upgrade_Helper";
            label = mProtoData.ClassType == ClassType::Attacker ? "ATK" : "HEAL";
            float old = mDamage;
            mDamage = StatusHelper::GetDamageStats(mProtoData, mData.Level, UpgradeLevel);
            gain = mDamage - old;
            break;
        }
        default:
            return;
    }
    if (auto* effects = EffectManager::Instance.Get()) effects->CreateOrGetEffect(effect, transform().Position(), 0.0f, true);
    if (gain > 0)
        if (auto* canvas = UnitScreens::Canvas()) {
            engine::Vector3 at = transform().Position();
            canvas->ShowEffectText({at.x, at.y + 1.4f, 0}, std::string(label) + " + " + GainText(gain));
        }
}

void AnimalController::UpgradeOnTutorial() {
    if (auto* hud = Hud()) hud->OnClickUpgrade();
    if (auto* battle = BattleManager::Instance.Get()) battle->SetupQuickly();
    OnOffHUDButtons(false);
    EventManager::performNewCommonEvent(GAME_EVENT::SHOW_ANIMAL_RANGE_TILES);
}
