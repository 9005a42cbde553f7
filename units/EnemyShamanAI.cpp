// The opponent's AI: the elixir refill and the decision loop. Each step draws an action by the
// settings' weights for that step, picks what to play, waits until the elixir covers the price,
// acts, pays, advances the step and rests a second.
//
// The loop ends only when the battle has ended (decided, or the opponent's animal manager gone); a
// pause holds it wherever it is, and every wait is followed by that check, so nothing acts after the
// end. A choice that finds nothing costs nothing and leaves the step where it was.
#include <algorithm>
#include <array>
#include <memory>

#include "battle/BattleManager.h"
#include "battle/ModeBattleInfos.h"
#include "battle/SkillTargetRequest.h"
#include "data/DataManager.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "framework/EventManager.h"
#include "framework/GameInstanceManager.h"
#include "framework/WindowManager.h"
#include "units/EnemyAnimalManager.h"
#include "units/EnemyShamanController.h"
#include "units/PVPEnemyAnimalController.h"
#include "units/UnitTrace.h"

namespace {
engine::Vector3 World(engine::Vector3Int c) {
    return {static_cast<float>(c.x), static_cast<float>(c.y), static_cast<float>(c.z)};
}

bool Halted() {
    auto* battle = BattleManager::Instance.Get();
    return battle && !battle->IsPlayBattle();
}

// A popup over the battle screen (the pause, a round banner) holds the AI.
bool PopupOpen() {
    auto* windows = WindowManager::Instance.Get();
    return windows && windows->WindowCount() > 1;
}
}  // namespace

void EnemyShamanController::Update() {
    auto* battle = BattleManager::Instance.Get();
    if (!mElixirRuns || !battle || !battle->IsPlayBattle() || battle->IsDecided()) return;
    mElixirDetailValue += engine::Time::DeltaTime();
    if (mElixirDetailValue >= mElixirCreateDelayTime) {
        mElixirDetailValue = 0;  // the overshoot is dropped: at most one point a frame
        mCurrentElixirIndex = std::min(mCurrentElixirIndex + 1, MAX_ELIXIR_COUNT);
    }
}

bool EnemyShamanController::IsFinished() const {
    auto* battle = BattleManager::Instance.Get();
    auto* animals = mBattleAnimals.Get();
    return (battle && battle->IsDecided()) || !animals || animals->IsFinished();
}

void EnemyShamanController::LogOnce(const std::string& text) {
    if (mLogged.insert(text).second) engine::Log::Error("EnemyShamanController: " + text);
}

engine::Coroutine EnemyShamanController::PlayEnemyAction() {
    if (mCoPlay.IsDone()) mCoPlay = StartCoroutine(CoPlayEnemyAction());
    return mCoPlay;
}

engine::Routine EnemyShamanController::CoStartSkillCoolDown(CardData data) {
    mList_SkillCardCoolDown.push_back(data);
    float remaining = data.CoolDown();
    while (remaining > 0) {
        remaining -= engine::Time::DeltaTime();
        co_await engine::NextFrame();
    }
    auto it = std::find_if(mList_SkillCardCoolDown.begin(), mList_SkillCardCoolDown.end(),
                           [&data](const CardData& card) { return card.ID == data.ID; });
    if (it != mList_SkillCardCoolDown.end()) mList_SkillCardCoolDown.erase(it);
}

bool EnemyShamanController::IsCoolingDown(int cardId) const {
    return std::any_of(mList_SkillCardCoolDown.begin(), mList_SkillCardCoolDown.end(),
                       [cardId](const CardData& card) { return card.ID == cardId; });
}

engine::Routine EnemyShamanController::CoPlayEnemyAction() {
    auto* game = GameInstanceManager::Instance.Get();
    const auto info = std::dynamic_pointer_cast<PVPBattleInfo>(game ? game->NextBattleInfo : nullptr);
    if (!info) {
        LogOnce("the next battle is not a versus battle; the opponent does not play");
        co_return;
    }
    const EnemyUserData& userData = info->EnemyUserData;
    mBattleAnimals = EnemyAnimalManager::Instance;
    Shuffle(mFirstAttackerSummonPos);
    Shuffle(mSecondAttackerSummonPos);
    ClassUpgrades = {};
    mPercentIndex = 0;
    const GameSettingProto& settings = DataManager::GameSettings();
    mElixirCreateDelayTime = settings.PVPEnemyElixirCreateDelayTime;
    mCurrentElixirIndex = settings.PVPEnemyStartElixir;
    mSummonCount = settings.PVPSummonCount;
    mElixirRuns = true;
    // The step index stays within the shortest of the three weight arrays; with none the opponent
    // only earns elixir.
    const std::size_t steps = std::min({settings.PVPSummonPercent.size(), settings.PVPSkillPercent.size(),
                                        settings.PVPUpgradePercent.size()});
    if (steps == 0) LogOnce("the settings give no step of weights; the opponent only earns elixir");
    co_await engine::WaitForSeconds(4);

    auto held = [this] { return !IsFinished() && (Halted() || PopupOpen()); };
    while (true) {
        co_await engine::WaitWhile(held);
        if (IsFinished()) co_return;
        if (steps == 0) {
            co_await engine::NextFrame();
            continue;
        }
        const std::size_t step = static_cast<std::size_t>(mPercentIndex);
        const std::array<int, 3> weights{settings.PVPSummonPercent[step], settings.PVPSkillPercent[step],
                                         settings.PVPUpgradePercent[step]};
        const int action = GetActionIndex(weights);

        int price = 0;
        std::optional<SummonInfos> choice;
        UnitHandle<PVPEnemyAnimalController> upgrade;
        if (action == 0) {
            if (mSummonCount > 0) choice = EnemySummonAction(userData);
        } else if (action == 1) {
            choice = EnemySkillAction(userData);
        } else {
            upgrade = UnitHandle<PVPEnemyAnimalController>(EnemyUpgradeAction(userData));
        }
        if (!choice && !upgrade) {  // nothing to do yet: the next frame draws again
            co_await engine::NextFrame();
            continue;
        }
        price = choice ? choice->Card.NeedElixir() : upgrade->UpgradeLevel + 1;
        auto lacking = [this, price] { return !IsFinished() && (mCurrentElixirIndex < price || Halted()); };
        co_await engine::WaitWhile(lacking);
        if (IsFinished()) co_return;

        if (action == 0) {
            auto* manager = mBattleAnimals.Get();
            manager->StartCoroutine(manager->CoWaitLoadAnimal(choice->Card, World(choice->Pos)));
            UpdateAnimation(MainCharacterMotionType::Summon, false);
            mSummonCount -= 1;
        } else if (action == 1) {
            UpdateAnimation(MainCharacterMotionType::Skill, false);
            const engine::Vector3Int cell = choice->Pos;
            unit_trace::Line([&] { return "opponent skill " + std::to_string(choice->Card.ID) + " at " + unit_trace::Cell(cell); });
            auto request = std::make_shared<SkillTargetRequest>(std::make_shared<const CardData>(choice->Card), World(cell),
                                                                SkillUserType::Enemy);
            EventManager::performNewCommonEventArg(GAME_EVENT::SETUP_SKILL_TARGETS, request);
            StartCoroutine(CoStartSkillCoolDown(choice->Card));
        } else {
            // The animal it chose died, or its object lives another life, while the elixir came:
            // nothing is paid and the step stays.
            PVPEnemyAnimalController* animal = upgrade.Get();
            if (!animal || animal->IsDead()) {
                co_await engine::NextFrame();
                continue;
            }
            animal->UpgradeAliveAnimals();
            unit_trace::Line([&] {
                return "opponent upgrade " + std::to_string(animal->ProtoData().ID) + "#" + std::to_string(animal->Serial()) +
                       " lv" + std::to_string(animal->UpgradeLevel);
            });
        }
        mCurrentElixirIndex -= price;
        mPercentIndex = std::min(mPercentIndex + 1, static_cast<int>(steps) - 1);
        co_await engine::WaitForSeconds(1);
    }
}
