/*
 * Carries a card's unit through one battle life: SetupData builds the stats and starts a class
 * coroutine, Update ages the timed effects, and both HitDamage forms change the hit points and end
 * in OnDead. Two values gate most of it: mHasRow, without which the unit gets no stats or routine,
 * and mActiveType, whose Dead state stops the timers and any restart. Damage and attack delay
 * under a buff are worked out afresh from unbuffed numbers each frame, so an effect can end
 * without leaving a trace in them.
 */
#include "units/AnimalUnit.h"

#include <charconv>
#include <cmath>

#include "battle/EffectController.h"
#include "battle/EffectManager.h"
#include "battle/SpineManager.h"
#include "engine/MeshRenderer.h"
#include "engine/Rounding.h"
#include "engine/Time.h"
#include "units/UnitScreens.h"

namespace {
// Monster skills that kill outright deal this much; no number is shown for it.
constexpr float kInstantKill = 2147483648.0f;
}  // namespace

std::string AnimalUnit::GainText(float gain) {
    char buffer[32];
    // to_chars writes no terminating zero, so the string is cut at end. 3.5 gives "3.5", where the
    // to_string fallback would give "3.500000".
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, gain);
    return ec == std::errc() ? std::string(buffer, end) : std::to_string(gain);
}

engine::MeshRenderer* AnimalUnit::Mesh() const { return mMesh.Get(); }

// ---- creation, set-up and life ----------------------------------------------------------------

void AnimalUnit::Awake() {
    // The base goes first because it finds the skeleton that the mesh is read from.
    BattleControllerBase::Awake();
    if (auto* skeleton = mSkeleton.Get()) mMesh = engine::Ref<engine::MeshRenderer>(skeleton->GetComponent<engine::MeshRenderer>());
}

void AnimalUnit::Initialized() {
    BattleControllerBase::Initialized();
    // Comes after the base has set Idle, so a kind that walks can replace that state before
    // PlayState below reads it.
    PrepareWalk();
    mSummonSkill = engine::Ref<BattleSummonSkillCalculate>(GetComponent<BattleSummonSkillCalculate>());
    if (auto* skeleton = mSkeleton.Get()) {
        skeleton->ClearTracks();
        PlayState(mActiveType, true);
        // A unit that died frozen still has a time scale of 0: the base drops the freeze record
        // without touching the skeleton.
        skeleton->timeScale = 1;
    }
    OrderOnBoard();
}

void AnimalUnit::SetupData(const CardData& card) {
    mData = card;
    const AnimalProto* row = card.AnimalProto();
    // Without a row the set-up stops halfway: the life number, overlay and counters are new, but
    // no stats are read and Update does nothing.
    mHasRow = row != nullptr;
    mProtoData = row ? *row : AnimalProto{};
    Initialized();
    BattleControllerBase::SetupData(card);
    mCurrentActuationCount = 0;
    mIsReadySkill = false;
    mIsIncreaseAttackBuffDamage = 0;
    UpgradeLevel = 0;
    mIsMoving = false;
    // Forgets the last life's hurt motion, since a handle that is not done would keep a new one
    // from starting.
    mHitMotionRoutine = {};
    if (!mHasRow) return;

    int level = SetupUpgradeLevel();
    mCurrentHp = mMaxHp = HpStats(level);
    mDamage = DamageStats(level);
    // Synergies take whole targets and whole seconds only.
    mTargetCount = mProtoData.TargetCount + static_cast<int>(SynergyValue(SynergyBuffType::TargetCountIncrease));
    // A cut of 1.8 counts as 1, so a delay of 2.5 becomes 1.5; a cut below 1 changes nothing.
    mAttackDelay = mProtoData.AttackDelay - std::trunc(SynergyValue(SynergyBuffType::AttackDelayDecrease));
    mSetupAttackDelay = mAttackDelay;
    mMissileName = mProtoData.EffectName;
    // Must come before StartClassRoutine, which starts nothing on an inactive object.
    gameObject().SetActive(true);
    mMoveSpeed = mProtoData.MoveSpeed;
    mDefaultPos = transform().Position();

    if (mProtoData.SoulEffectType == DisplayType::Show)
        if (auto* effects = EffectManager::Instance.Get()) {
            const char* ghost = mProtoData.ClassType == ClassType::Tanker     ? "Ghost_Tanker"
                                : mProtoData.ClassType == ClassType::Attacker ? "Ghost_Attacker"
                                                                              : "Ghost_Helper";
            if (auto* soul = effects->CreateOrGetEffect(ghost, transform().Position())) {
                mEffectSouls = engine::Ref<engine::GameObject>(soul);
                auto* follow = soul->GetComponent<EffectSoul>();
                // A pooled ghost may carry the component from an earlier use, so it is added only
                // when missing.
                if (!follow) follow = soul->AddComponent<EffectSoul>();
                follow->SetupParent(&gameObject());
            }
        }
    // A Tanker's events do nothing: it takes no handler.
    if (mProtoData.ClassType == ClassType::Attacker || mProtoData.ClassType == ClassType::Helper) SubscribeHit();
    // By now the stats, the active object and the event handler are in place, so the first
    // attack's events find their listener.
    StartClassRoutine();
    AfterSetup();
}

void AnimalUnit::StartClassRoutine() {
    if (!mHasRow || !gameObject().ActiveInHierarchy()) return;
    if (mProtoData.ClassType == ClassType::Attacker)
        mCoClass = StartCoroutine(CoAttackToTarget());
    else if (mProtoData.ClassType == ClassType::Helper)
        mCoClass = StartCoroutine(CoWaitHeal());
}

void AnimalUnit::Restart() {
    if (mActiveType == BattleActiveType::Dead) return;
    // Without this stop, two class routines would run side by side on the same unit.
    if (!mCoClass.IsDone()) StopCoroutine(mCoClass);
    StartClassRoutine();
}

void AnimalUnit::OnDead() {
    // Tested before the base call, which sets Dead itself; a second call then cannot return the
    // ghost twice.
    if (mActiveType == BattleActiveType::Dead) return;
    BattleControllerBase::OnDead();
    if (auto* soul = mEffectSouls.Get())
        if (auto* effects = EffectManager::Instance.Get()) effects->ReturnToPool(soul);
    mEffectSouls.Reset();
    UnsubscribeHit();
}

// ---- timers -------------------------------------------------------------------------------------

void AnimalUnit::Update() {
    if (mActiveType == BattleActiveType::Dead || !mHasRow) return;
    float dt = engine::Time::DeltaTime();
    TickAttackDelay(dt);
    // A freeze stops every routine, so the class routine has to be started anew in the one frame
    // the freeze ends. The attack delay above goes on counting while frozen.
    if (TickFreeze(dt)) Restart();
    // Delay buffs and slows work from the delay as set up: its synergy cut survives them.
    const float d = mSetupAttackDelay;
    if (mAttackDelayBuff && mAttackDelayBuff->OnOffBuff) {
        mAttackDelayBuff->BuffTime += dt;
        // Starts from d every frame, so the cut does not compound: a delay of 2 with a strength of
        // 25 stays at 1.5 until the buff ends.
        mAttackDelay = d - d * mAttackDelayBuff->Damage / 100;
        if (mAttackDelayBuff->BuffTime >= mAttackDelayBuff->Proto.Duration) {
            mAttackDelayBuff.reset();
            mAttackDelay = d;
        }
    }
    if (mAttackDamageBuff && mAttackDamageBuff->OnOffBuff) {
        mAttackDamageBuff->BuffTime += dt;
        // Read again each frame, so an upgrade gained during the buff is included. A base of 45
        // with a strength of 15 adds 6.75, rounded to 7, for 52.
        float base = DamageStats(BuffUpgradeLevel());
        mDamage = base + static_cast<float>(engine::RoundToEven(base * mAttackDamageBuff->Damage / 100));
        if (mAttackDamageBuff->BuffTime >= mAttackDamageBuff->Proto.Duration) {
            mAttackDamageBuff.reset();
            mDamage = base;
        }
    }
    // Runs after the delay buff and writes the same field, so while both last the slowed delay
    // replaces the shortened one.
    if (TimesSlows()) TickSlows(dt, d, mProtoData.MoveSpeed);
}

// ---- damage -------------------------------------------------------------------------------------

void AnimalUnit::ShowDamageNumber(float damage) {
    // The kill amount is a power of two, which a float holds exactly, so comparing with == is
    // reliable.
    if (damage == kInstantKill || damage == 0) return;
    if (auto* canvas = UnitScreens::Canvas()) canvas->ShowText(transform().Position(), damage);
}

void AnimalUnit::HitDamage(float damage) {
    // Negative damage is a heal: it raises the hit points and skips the hurt reactions below.
    mCurrentHp -= damage;
    if (damage > 0) {
        HitAnim();
        if (mHasRow && mProtoData.ClassType == ClassType::Tanker && mHitMotionRoutine.IsDone() &&
            gameObject().ActiveInHierarchy())
            mHitMotionRoutine = StartCoroutine(CoWaitHitMotion());
    }
    ShowDamageNumber(damage);
    // At 90 of 100, a damage of -30 gives 120, which is cut back to 100.
    if (mCurrentHp >= mMaxHp) mCurrentHp = mMaxHp;
    if (mCurrentHp <= 0) {
        // Set before OnDead, so whatever the death calls reads 0 and not a negative number.
        mCurrentHp = 0;
        OnDead();
    }
}

// The attacker's form caps at the maximum too: a heal through it never lifts a unit above it.
void AnimalUnit::HitDamage(BattleUnit* attacker, float damage) {
    mCurrentHp -= damage;
    if (damage > 0) {
        HitAnim();
        if (mHasRow && mProtoData.ClassType == ClassType::Tanker && gameObject().ActiveInHierarchy()) {
            if (!IsReverse()) UpdateDirection(attacker);
            // One hurt motion at a time, its handle kept: a flurry of blows does not stack them.
            if (mHitMotionRoutine.IsDone()) mHitMotionRoutine = StartCoroutine(CoWaitHitMotion());
            // Stands before the death check, so the blow that kills is passed on too.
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

// A unit that stands comes back to "idle" after its hurt motion.
engine::Routine AnimalUnit::CoWaitHitMotion() {
    if (IsReverse()) co_return;
    // Awaiting the motion keeps the handle unfinished until it is over; HitDamage and
    // CoHitAnimation both rely on that.
    if (auto* spine = SpineManager::Instance.Get(); spine && mSkeleton.Get())
        co_await spine->WaitForAnimation(mSkeleton.Get(), "hit", "idle", true);
}

// ---- battle upgrades ------------------------------------------------------------------------------

void AnimalUnit::UpgradeAliveAnimals() {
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
            mMaxHp = HpStats(UpgradeLevel);
            gain = mMaxHp - old;
            // Heals by the gain, so the wound keeps its size: 70 of 100 becomes 90 of 120. The
            // maximum must be raised first, or the cap in HitDamage would cut the heal.
            HitDamage(-std::abs(gain));
            break;
        }
        case ClassType::Attacker:
        case ClassType::Helper: {
            effect = mProtoData.ClassType == ClassType::Attacker ? "FX_Attack_Strong" : "FX_Upgrade_Helper";
            label = mProtoData.ClassType == ClassType::Attacker ? "ATK" : "HEAL";
            float old = mDamage;
            mDamage = DamageStats(UpgradeLevel);
            gain = mDamage - old;
            break;
        }
        default:
            return;
    }
    // The effect plays even when the stat did not grow; only the label needs a gain above 0.
    if (auto* effects = EffectManager::Instance.Get()) effects->CreateOrGetEffect(effect, transform().Position(), 0.0f, true);
    if (gain > 0)
        if (auto* canvas = UnitScreens::Canvas()) {
            engine::Vector3 at = transform().Position();
            canvas->ShowEffectText({at.x, at.y + 1.4f, 0}, std::string(label) + " + " + GainText(gain));
        }
}
