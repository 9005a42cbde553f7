/*
 * Brings the player's animals onto the board, keeps the list of living ones and takes them back
 * into a pool by row ID when they die. A summon runs as a coroutine: it takes a pooled object or
 * builds a figure, places it on its cell, and then either shows it as a preview or waits for the
 * ground effect, lists it and sets it up. mPendingSummons counts the summons still under way, so
 * whoever starts one raises it and each way out of the coroutine lowers it once. mFinished, set
 * once at the battle's end, stops new summons and drags and keeps late arrivals off the list.
 */
#include "units/AnimalManager.h"

#include <algorithm>

#include "backend/UserManager.h"
#include "battle/BattleGeometry.h"
#include "battle/BattleManager.h"
#include "battle/BattleSummonSkillCalculate.h"
#include "battle/EffectManager.h"
#include "battle/StatusHelper.h"
#include "battle/TileMapInfo.h"
#include "battle/TileMapManager.h"
#include "battle/UnitRosters.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "framework/EventManager.h"
#include "framework/GameInstanceManager.h"
#include "framework/ResourceManager.h"
#include "units/AnimalController.h"
#include "units/PVPAnimalController.h"
#include "units/BattleFigures.h"
#include "units/UnitScreens.h"
#include "units/UnitTrace.h"

namespace {
engine::Vector3 World(engine::Vector3Int c) {
    return {static_cast<float>(c.x), static_cast<float>(c.y), static_cast<float>(c.z)};
}
}  // namespace

bool AnimalManager::IsReverse() const {
    auto* game = GameInstanceManager::Instance.Get();
    return game && game->IsReverseBattleInfo();
}

// ---- life of the manager ------------------------------------------------------------------------

void AnimalManager::Awake() {
    CanvasBehaviour::Awake();
    Instance = engine::Ref<AnimalManager>(this);
    BattleRosters::SetAnimals(this, this);
    EventManager::Register<&AnimalManager::OnFinishBattle>(this, GAME_EVENT::FINISH_BATTLE);
    if (auto* pool = engine::GameObject::Find(SUMMON_POOL)) mSummonPool = engine::Ref<engine::GameObject>(pool);
}

void AnimalManager::OnDestroy() {
    // Reset only while it still points here, so a manager that has since taken over the Instance
    // keeps it.
    if (Instance.Get() == this) Instance.Reset();
    CanvasBehaviour::OnDestroy();
}

void AnimalManager::OnFinishBattle(std::shared_ptr<Event_CommonEventArg> /*record*/) { FinishBattle(); }

void AnimalManager::FinishBattle() {
    if (mFinished) return;
    // Set before anything else, so a second call returns at once and a summon that is dropped or
    // arrives during the clean-up already sees a finished board.
    mFinished = true;
    // The drag is undone before the animals are killed, which returns the dragged one to its cell
    // and brings the battle speed back.
    if (auto* dragged = mDragged.Get()) dragged->CancelDrag();
    KillAll();
    if (Instance.Get() == this) Instance.Reset();
    BattleRosters::SetAnimals(nullptr, nullptr);
}

// ---- summoning and the pool -----------------------------------------------------------------------

void AnimalManager::CreateOrGetAnimal(const CardData& card, engine::Vector3 position, bool isTemponary) {
    if (mFinished) return;
    // Raised before the coroutine starts, because the coroutine may end without waiting and lower
    // the count at once. One summon takes it from 0 to 1 and back to 0.
    ++mPendingSummons;
    StartCoroutine(CoWaitLoadAnimal(card, position, isTemponary, false));
}

void AnimalManager::CreateOrGetPVPAnimal(const CardData& card, engine::Vector3 position) {
    if (mFinished) return;
    ++mPendingSummons;
    StartCoroutine(CoWaitLoadAnimal(card, position, false, true));
}

// The way out for a summon that can't be made. It lowers the count; a preview has no tile to
// return, and a finished board recalls none.
void AnimalManager::DropSummon(engine::Vector3 position, bool isTemponary) {
    --mPendingSummons;
    // The tile built for it goes back.
    if (!isTemponary && !mFinished) EventManager::performNewCommonEventArg(GAME_EVENT::BATTLE_RECALL_TILES, position);
}

engine::Routine AnimalManager::CoWaitLoadAnimal(CardData card, engine::Vector3 position, bool isTemponary, bool isPVP) {
    const AnimalProto* row = card.AnimalProto();
    engine::Vector3Int cell = ExtensionComponents::ChangeVector3Int(position);
    if (!row) {
        engine::Log::Error("AnimalManager: card " + std::to_string(card.ID) + " has no animal row; its summon is dropped");
        DropSummon(position, isTemponary);
        co_return;
    }
    // Name and ID are copied before the first wait, so nothing after it depends on the row pointer
    // still being valid.
    std::string figureName = row->ResourcesName;
    int rowId = row->ID;
    AnimalController* animal = TakePooled(rowId);
    engine::Ref<AnimalController> held;
    if (!animal) {
        // Shared with CoMakeFigure, which leaves the finished figure in it; still empty after the
        // wait means that no figure could be made.
        auto made = std::make_shared<engine::GameObjectPtr>();
        co_await CoMakeFigure(figureName, mSummonPool, made);
        if (!*made) {
            engine::Log::Error("AnimalManager: no figure '" + figureName + "'; the summon of card " +
                               std::to_string(card.ID) + " is dropped");
            DropSummon(position, isTemponary);
            co_return;
        }
        engine::GameObject& object = **made;
        animal = isPVP ? object.AddComponent<PVPAnimalController>() : object.AddComponent<AnimalController>();
        SetFigureSide(object, engine::FigureSide::Player);
        if (!object.GetComponent<BattleSummonSkillCalculate>()) object.AddComponent<BattleSummonSkillCalculate>();
        object.SetActive(false);
    }
    // The object may be destroyed during the wait below, so a Ref is kept and the raw pointer is
    // read from it again afterwards.
    held = engine::Ref<AnimalController>(animal);
    animal->transform().SetPosition(World(cell));
    animal->transform().localScale = {1, 1, 1};
    animal->SetupBornType();
    // Each summon, preview or real, retires the previous preview. This comes after TakePooled, so
    // the old preview can't be handed out for this same summon, and before the new one is
    // remembered, which would otherwise be retired itself.
    ReturnToPoolForTemponary();
    if (isTemponary) {
        animal->SetupTemponary(card);
        mLastTemponaryAnimal = held;
        // A preview ends here: it gets no serial, never joins mList_AliveAnimal and so is not
        // touched by upgrades or the continue board.
        --mPendingSummons;
        co_return;
    }

    if (auto* effects = EffectManager::Instance.Get())
        co_await effects->CreateOrGetEffect("FX_Clean_Ground", World(cell), 0.5f, true);
    else
        co_await engine::WaitForSeconds(0.5f);
    --mPendingSummons;
    animal = held.Get();
    if (!animal) co_return;
    if (mFinished) {  // arrived on a finished board: straight back to the pool
        animal->gameObject().SetActive(false);
        co_return;
    }
    // Listed and numbered before SetupData, so code that runs during the set-up already finds the
    // animal on the board under its own serial.
    mList_AliveAnimal.push_back(held);
    animal->SetSerial(++mNextSerial);
    unit_trace::Line([&] {
        return "summon " + std::to_string(rowId) + "#" + std::to_string(animal->Serial()) + " at " + unit_trace::Cell(cell);
    });
    animal->SetupData(card);
    const CardData* selected = nullptr;
    bool colliderOn = true;
    // A card may have been selected while the summon was arriving, so the collider takes its state
    // from the current selection: on with no card or with an animal skill card, off with any
    // other.
    if (auto* battle = BattleManager::Instance.Get()) {
        selected = battle->LastSelectedCard();
        colliderOn = !selected || battle->IsSelectedAnimalSkillCard();
    }
    animal->OnOffColliderWithSkill(colliderOn, selected);
}

void AnimalManager::ReturnToPoolForTemponary() {
    auto* preview = mLastTemponaryAnimal.Get();
    // Forgotten before it is filed, so a preview goes into the pool only once. One without a row
    // has no ID to be filed under and is merely hidden.
    mLastTemponaryAnimal.Reset();
    if (!preview) return;
    if (preview->HasRow()) mDic_ProtoIDAnimal[preview->ProtoData().ID].push_back(engine::Ref<AnimalController>(preview));
    preview->gameObject().SetActive(false);
}

std::optional<engine::Vector3> AnimalManager::LastTemponaryAnimalPos() const {
    if (auto* preview = mLastTemponaryAnimal.Get()) return preview->Position();
    return std::nullopt;
}

void AnimalManager::ReturnToPool(AnimalController* animal) { FilePooled(animal); }

void AnimalManager::RemoveAnimal(AnimalController* animal) {
    if (!animal) return;
    unit_trace::Line([&] {
        return "death " + std::to_string(animal->ProtoData().ID) + "#" + std::to_string(animal->Serial()) + " at " +
               unit_trace::Cell(ExtensionComponents::ChangeVector3Int(animal->Position()));
    });
    // Played while the animal still stands on its place, before it goes to the pool, from where a
    // new summon may move it.
    if (auto* effects = EffectManager::Instance.Get()) effects->CreateOrGetEffect("FX_Remove_Summon", animal->Position());
    engine::Ref<AnimalController> ref(animal);
    // The animal leaves the list and the drag slot before it is pooled, and DIE_ANIMAL comes last,
    // so a listener that reads the board no longer finds it there.
    std::erase(mList_AliveAnimal, ref);
    if (mDragged == ref) mDragged.Reset();
    ReturnToPool(animal);
    EventManager::performNewCommonEvent(GAME_EVENT::DIE_ANIMAL);
}

// ---- whole board --------------------------------------------------------------------------------

void AnimalManager::StopAnimals() { StopAll(); }

void AnimalManager::RestartAnimals() {
    // Goes over a copy, so the loop stays valid if a restart changes the list.
    for (auto& ref : std::vector(mList_AliveAnimal))
        if (auto* animal = ref.Get()) animal->Restart();
}

void AnimalManager::OnOffAnimalsRecallButton(bool isOn) {
    for (auto& ref : mList_AliveAnimal)
        if (auto* animal = ref.Get()) animal->OnOffHUDButtons(isOn);
}

void AnimalManager::UpgradeAliveAnimals(ClassType type, int upgradeLevel) {
    auto* effects = EffectManager::Instance.Get();
    auto* canvas = UnitScreens::Canvas();
    bool first = true;
    for (auto& ref : std::vector(mList_AliveAnimal)) {
        AnimalController* animal = ref.Get();
        if (!animal || !animal->HasRow() || animal->ProtoData().ClassType != type) continue;
        const AnimalProto& row = animal->ProtoData();
        const char* effect = type == ClassType::Tanker ? "FX_Upgrade_Tanker" : type == ClassType::Attacker ? "FX_Attack_Strong" : "FX_Upgrade_Helper";
        const char* label = type == ClassType::Tanker ? "MAX HP" : type == ClassType::Attacker ? "ATK" : "HEAL";
        // The last argument is the sound flag: only the first animal raised plays it, so a full
        // board gives one sound and not many at once.
        if (effects) effects->CreateOrGetEffect(effect, animal->Position(), 0.0f, first);
        first = false;
        float gain = 0;
        if (type == ClassType::Tanker) {
            float old = animal->MaxHp();
            float now = StatusHelper::GetHpStats(row, animal->Data().Level, upgradeLevel);
            // The new maximum is set before the heal. Raised from 100 to 120, the animal is given
            // HitDamage(-20), so its current HP grows along with the maximum, and the gain shown
            // is 20.
            animal->SetMaxHp(now);
            animal->HitDamage(-std::abs(old - now));
            gain = now - old;
        } else if (type == ClassType::Attacker || type == ClassType::Helper) {
            float old = animal->Damage();
            float now = StatusHelper::GetDamageStats(row, animal->Data().Level, upgradeLevel);
            animal->SetDamage(now);
            gain = now - old;
        }
        // Text appears only for a real gain; an upgrade that leaves the value as it was shows the
        // effect alone.
        if (gain > 0 && canvas) {
            engine::Vector3 at = animal->Position();
            canvas->ShowEffectText({at.x, at.y + 1.4f, 0}, std::string(label) + " + " + AnimalUnit::GainText(gain));
        }
    }
}

void AnimalManager::SetupOrderLayer() {
    if (auto* map = TileMapManager::Instance.Get()) OrderOn(map->Dic_Tiles());
}

// ---- the continue board ---------------------------------------------------------------------------

void AnimalManager::SetupContinueInfo(StageBattleInfo& info) {
    if (!info.ContinueInfo) info.ContinueInfo = std::make_shared<::ContinueInfo>();
    auto& board = info.ContinueInfo->AnimalInfo;
    // Refilled from nothing, so repeated saves don't pile up. The ID stored with each cell is the
    // one CoWaitContinueGame looks up among the player's cards.
    board.clear();
    // Each animal's resting cell, not where a finger holds it: the board is rebuilt from cells.
    for (auto& ref : mList_AliveAnimal)
        if (auto* animal = ref.Get(); animal && animal->HasRow())
            board.emplace_back(World(ExtensionComponents::ChangeVector3Int(animal->DefaultPos())), animal->ProtoData().ID);
}

engine::Coroutine AnimalManager::SetAnimalsOnContinueGame(std::vector<std::pair<engine::Vector3, int>> animalInfo) {
    return StartCoroutine(CoWaitContinueGame(std::move(animalInfo)));
}

engine::Routine AnimalManager::CoWaitContinueGame(std::vector<std::pair<engine::Vector3, int>> animalInfo) {
    // The list is the coroutine's own copy, so these references hold across the waits. Animals
    // come back one at a time, in the saved order.
    for (const auto& [position, cardId] : animalInfo) {
        auto* user = UserManager::Instance.Get();
        // Without a user the iterator is only a placeholder; the test below checks user first and
        // never compares it.
        auto card = user ? user->HasCard.find(cardId) : decltype(user->HasCard.end()){};
        if (!user || card == user->HasCard.end()) {
            engine::Log::Error("AnimalManager: the continued board names card " + std::to_string(cardId) +
                               ", which the player no longer owns; skipped");
            continue;
        }
        EventManager::performNewCommonEventArg(
            GAME_EVENT::BATTLE_CREATE_TILES_FOR_CONTINUE,
            std::make_shared<TileMapInfo::CreateTileInfo>(position, card->second.GradeType()));
        // The coroutine is awaited directly, without CreateOrGetAnimal, so the count it will lower
        // has to be raised here.
        ++mPendingSummons;
        co_await CoWaitLoadAnimal(card->second, position, false, false);
    }
}

// ---- the battle tutorial ---------------------------------------------------------------------------

void AnimalManager::OnOffTutorialCircle(bool isOn) {
    for (auto& ref : mList_AliveAnimal) {
        AnimalController* animal = ref.Get();
        if (!animal || animal->Position() != engine::Vector3{0, -1, 0}) continue;
        engine::Transform* marker = animal->transform().Find(TUTORIAL_CIRCLE);
        if (!isOn) {
            // Hidden, not destroyed: Find picks up the same marker the next time it is turned on.
            if (marker) marker->gameObject().SetActive(false);
            continue;
        }
        // One marker per animal, shown again on later calls.
        if (!marker)
            if (auto* resources = ResourceManager::Instance.Get())
                if (auto made = resources->LoadPrefab(TUTORIAL_CIRCLE_PREFAB, &animal->gameObject())) {
                    made->SetName(TUTORIAL_CIRCLE);
                    marker = &made->transform();
                }
        if (marker) {
            marker->localPosition = {0, 0.2f, 0};
            marker->gameObject().SetActive(true);
        }
    }
}

void AnimalManager::UpgradeSummonOnTutorial() {
    for (auto& ref : std::vector(mList_AliveAnimal))
        if (auto* animal = ref.Get(); animal && animal->Position() == engine::Vector3{0, -1, 0}) animal->UpgradeOnTutorial();
}

// Returns the first living animal standing exactly on cell (0, 2), or null if there is none.
AnimalController* AnimalManager::MoveTutorialAnimal() const {
    for (auto& ref : mList_AliveAnimal)
        if (auto* animal = ref.Get(); animal && animal->Position() == engine::Vector3{0, 2, 0}) return animal;
    return nullptr;
}

// ---- drags ------------------------------------------------------------------------------------------

bool AnimalManager::BeginDrag(AnimalController* animal) {
    if (mFinished) return false;
    AnimalController* current = mDragged.Get();
    // Refused only while another animal is really moving. A holder that no longer moves, or is
    // gone, gives way to the new one, so a leftover entry can't block later drags.
    if (current && current != animal && current->IsMoving()) return false;
    mDragged = engine::Ref<AnimalController>(animal);
    return true;
}

void AnimalManager::EndDrag(AnimalController* animal) {
    // Only the holder can free the slot, so a late call from another animal doesn't end the drag
    // under way.
    if (mDragged.Get() == animal) mDragged.Reset();
}

AnimalController* AnimalManager::DraggedAnimal() const { return mDragged.Get(); }
