// The battle manager's steps that touch the scene and the board: loading the map, the picture and
// the music, the cameras, the shaman's figures, the gates, the path hints, a tile-building phase,
// and the board's cells read from the tile grid.
#include <memory>
#include <string>

#include "backend/UserManager.h"
#include "data/DataManager.h"
#include "battle/BattleCameraController.h"
#include "battle/BattleGate.h"
#include "battle/BattleHelpWay.h"
#include "battle/BattleHooks.h"
#include "battle/BattleManager.h"
#include "battle/BattleLooks.h"
#include "battle/BattleMapLoader.h"
#include "battle/EffectManager.h"
#include "battle/TileMapManager.h"
#include "engine/AssetBundles.h"
#include "engine/BundleTemplates.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/SoundFiles.h"
#include "engine/Time.h"
#include "framework/BundleImageLoading.h"
#include "framework/BundleNames.h"
#include "framework/GameInstanceManager.h"
#include "framework/SoundManager.h"

using engine::Coroutine;
using engine::Routine;

namespace {

constexpr const char* GATE_TEMPLATE = "FX_Portal";
constexpr const char* WAY_TEMPLATE = "FX_WayHelp";
constexpr const char* GROUND_EFFECT = "FX_Clean_Ground Enemy";
constexpr const char* COOL_MATERIAL = "_StageMaterials";
// CoMakeWay puts each path hint on this layer when it makes it. CoWaitMakeTiles moves them to
// DEFAULT_LAYER when a tile-building phase ends.
constexpr int EFFECT_LAYER = 8;
constexpr int DEFAULT_LAYER = 0;

// Looked up afresh at each call and null while there is no board, so each accessor below tests it
// and falls back to an empty list, false or cell (0, 0, 0).
const TileMapManager* Board() { return TileMapManager::Instance.Get(); }

engine::Vector3 CellPosition(engine::Vector3Int cell) {
    return {static_cast<float>(cell.x), static_cast<float>(cell.y), static_cast<float>(cell.z)};
}

}  // namespace

// ---- the board's cells ----

const std::vector<engine::Vector3Int>& BattleManager::GetWave(int wave) const {
    // The list goes out by reference, so the empty one has to be static: a local would be gone by
    // the time the caller reads it.
    static const std::vector<engine::Vector3Int> none;
    const TileMapManager* board = Board();
    if (!board) return none;
    switch (wave) {
        case 1: return board->List_Wave1Pos();
        case 2: return board->List_Wave2Pos();
        case 3: return board->List_Wave3Pos();
        default: return none;
    }
}

bool BattleManager::IsReverseMap() const { return Board() && Board()->IsReverse(); }

const std::vector<engine::Vector3Int>& BattleManager::EnemyPositionCells() const {
    static const std::vector<engine::Vector3Int> none;
    return Board() ? Board()->List_EnemyPosition() : none;
}

engine::Vector3Int BattleManager::SummonerCell() const { return Board() ? Board()->SummonerPos() : engine::Vector3Int{}; }

engine::Vector3Int BattleManager::EnemySummonerCell() const {
    return Board() ? Board()->EnemySummonerPos : engine::Vector3Int{};
}

engine::Vector3Int BattleManager::EnemyMonsterWaveCell(int wave) const {
    const TileMapManager* board = Board();
    if (!board) return {};
    // Any wave but 1 and 2 gets the wave-3 cell here, unlike GetWave, which answers an unknown
    // wave with an empty list.
    return wave == 1 ? board->EnemyMonsterWave1Pos : wave == 2 ? board->EnemyMonsterWave2Pos : board->EnemyMonsterWave3Pos;
}

// ---- the scene ----

Routine BattleManager::CoLoadBattleMap(std::string mapName, std::shared_ptr<bool> loaded) {
    // The outcome goes back through `loaded`, which is written before either exit, so the caller
    // may read it as soon as this routine ends.
    auto load = BattleMapLoader::LoadAsync(mapName);
    co_await load;
    *loaded = load && load->succeeded;
    if (*loaded) co_return;
    // A map that cannot be read cannot be played: say so, then back to the lobby.
    engine::Log::Error("BattleManager: the map '" + mapName + "' could not be loaded");
    // The way back to the lobby is already under way when the caller sees false, so it has only to
    // stop its own start.
    LeaveToLobby();
}

Routine BattleManager::CoLoadBackground(std::string backgroundName, bool coolMaterial) {
    // Stays false when the material was not asked for as well as when its template is missing.
    // Backdrop() is told only whether it is there.
    bool material = false;
    if (coolMaterial) {
        // The chapter's material is its own backdrop and path tint; without it the board keeps
        // the chapter-1 look.
        auto request = engine::BundleTemplates::LoadAsync(BundleNames::Battle_Effect, COOL_MATERIAL);
        co_await request;
        material = request->asset != nullptr;
    }
    const std::string backdrop = BattleLooks::Backdrop(backgroundName, material);
    // The tint follows from the backdrop that was chosen, not from the requested name, so picture
    // and path agree when the material is missing. It is applied even if the scene has no image to
    // fill.
    BattleLooks::TintPath(BattleLooks::PathTint(backdrop));
    engine::GameObject* holder = engine::GameObject::Find("Image_Background");
    engine::Image* image = holder ? holder->GetComponent<engine::Image>() : nullptr;
    if (image && !backdrop.empty()) {
        Coroutine load = ExtensionComponents::LoadImageAsyncWithOutAlpha(this, image, BundleNames::TileMap, backdrop);
        co_await load;
    }
}

// Runs after the map is loaded, because CoSetupShaman takes the shaman's cell and facing from the
// board. The picture and the figure are waited for; the music loads on its own and does not hold
// up the start.
Routine BattleManager::CoDressBattleField(std::string backgroundName, std::string soundName, bool coolMaterial) {
    co_await CoLoadBackground(backgroundName, coolMaterial);
    PlayBattleMusic(soundName);
    SetupCameras();
    co_await CoSetupShaman();
}

void BattleManager::PlayBattleMusic(const std::string& soundName) {
    if (soundName.empty()) return;
    // A missing clip is skipped without a word.
    StartCoroutine(CoPlayBattleMusic(soundName));
}

// The name is taken by value: the coroutine is still running after PlayBattleMusic has returned,
// when a reference to the caller's string could dangle.
Routine BattleManager::CoPlayBattleMusic(std::string soundName) {
    auto clip = engine::AssetBundles::LoadAssetAsync(BundleNames::Battle_Sound, soundName);
    co_await clip;
    if (!clip->found) co_return;
    // The clip's own length, so the music source knows how long a pass lasts.
    engine::AudioClip music{soundName, engine::WavSeconds(clip->text).value_or(0), BundleNames::Battle_Sound};
    if (auto* sound = SoundManager::Instance.Get()) sound->PlayBgSound(music, true, 1);
}

void BattleManager::SetupCameras() {
    if (auto* camera = gameObject().GetComponent<BattleCameraController>()) camera->SetupCameras();
}

void BattleManager::ShakeCameara(CameraShake type) {
    // Recorded before the camera is looked up, so ShakesAsked() also lists shakes asked for while
    // no camera controller was there to play them.
    mShakes.push_back({engine::Time::FrameCount(), type});
    if (auto* camera = gameObject().GetComponent<BattleCameraController>()) camera->Shake(type);
}

void BattleManager::UpdateCreateTile(engine::Vector3 position) {
    // The hook is optional; with none installed the call does nothing.
    if (BattleHooks::UpdateCreateTile) BattleHooks::UpdateCreateTile(position);
}

void BattleManager::RecallCreateTile(engine::Vector3 position) {
    if (BattleHooks::RecallCreateTile) BattleHooks::RecallCreateTile(position);
}

// ---- gates ----

Routine BattleManager::CoOpenGate(int templateWave, engine::Vector3Int cell, std::shared_ptr<engine::Ref<BattleGate>> gate) {
    // The wave number picks the template: templateWave 2 loads "FX_Portal_2". Each early exit
    // below leaves `gate` empty, which is how CoOpenGates learns of a failure.
    auto request = engine::BundleTemplates::LoadAsync(BundleNames::Battle_Effect,
                                                      std::string(GATE_TEMPLATE) + "_" + std::to_string(templateWave));
    co_await request;
    if (!request->asset) co_return;
    auto copy = engine::Instantiate(request->asset, mGatePool.Get());
    auto* opened = copy ? copy->GetComponent<BattleGate>() : nullptr;
    if (!opened) co_return;
    // The gate is set up on its cell before it is handed out, so the caller never gets one without
    // a position.
    opened->Setup(CellPosition(cell));
    *gate = engine::Ref<BattleGate>(opened);
}

Routine BattleManager::CoOpenGates(int templateWave, std::vector<engine::Vector3Int> cells) {
    // Each gate is waited for before the next is begun, so mGates keeps the order of the cells. A
    // gate that could not be made is left out and later ones move up: if the second of three cells
    // fails, mGates[1] belongs to the third cell.
    for (const auto& cell : cells) {
        auto gate = std::make_shared<engine::Ref<BattleGate>>();
        co_await CoOpenGate(templateWave, cell, gate);
        if (*gate) mGates.push_back(*gate);
    }
}

Routine BattleManager::CoCloseGates() {
    // The list is taken over before the first wait. A gate opened while these are closing lands in
    // the emptied mGates: it neither disturbs this loop nor is closed by it.
    auto gates = std::move(mGates);
    mGates.clear();
    for (const auto& gate : gates)
        if (auto* open = gate.Get()) {
            Coroutine close = open->Close();
            co_await close;
        }
}

void BattleManager::CloseGateLater(const engine::Ref<BattleGate>& gate) {
    // The coroutine that Close() returns is dropped, so the caller goes on at once. The gate also
    // stays in mGates.
    if (auto* open = gate.Get()) open->Close();
}

Routine BattleManager::CoPlayGroundEffect(engine::Vector3Int cell) {
    auto* effects = EffectManager::Instance.Get();
    // Without an effect manager the routine ends at once, and the flow waiting for it goes on
    // without the effect.
    if (!effects) co_return;
    Coroutine effect = effects->CreateOrGetEffect(GROUND_EFFECT, CellPosition(cell), 1, true);
    co_await effect;
}

// ---- figures ----

Routine BattleManager::CoLoadFigure(std::string name, std::shared_ptr<engine::GameObjectPtr> figure) {
    auto request = engine::BundleTemplates::LoadAsync(BundleNames::Battle_Prefab, name);
    // Costs a frame even when the figure is already loaded, so callers cannot count on having it
    // in the frame they asked.
    co_await engine::NextFrame();
    // Reading the result finishes a load still running.
    co_await request;
    if (!request->asset) {
        // A skin without a figure plays as the basic figure (skin 1, no colour).
        const CharacterSkinProto* basic = DataManager::CharacterSkins().Find(1);
        // Figure names end in an underscore and a colour; with no colour the underscore stays, so
        // a ResourcesName of "Hero" gives "Hero_".
        const std::string basicName = basic ? basic->ResourcesName + "_" : std::string();
        // With no skin row 1, or when the basic figure is the very one that just failed, there is
        // nothing else to try. `figure` then stays null and the caller must test it.
        if (basicName.empty() || basicName == name) co_return;
        engine::Log::Error("BattleManager: no figure '" + name + "'; the basic figure stands in");
        request = engine::BundleTemplates::LoadAsync(BundleNames::Battle_Prefab, basicName);
        co_await request;
        if (!request->asset) co_return;
    }
    *figure = engine::Instantiate(request->asset, nullptr);
}

Routine BattleManager::CoSetupShaman() {
    const auto* model = UserManager::Instance.Get();
    auto figure = std::make_shared<engine::GameObjectPtr>();
    const std::string skin = model ? model->SkinName() : std::string();
    co_await CoLoadFigure(skin, figure);
    // Without a figure mShaman is not set, so ShamanObject() gives null and readers of the
    // shaman's position must allow for that.
    if (!*figure) co_return;
    engine::GameObject& object = **figure;
    // The hook turns the plain figure into a shaman, which is then entered both here and in the
    // rosters. With no hook the figure is still placed, but the battle has no shaman.
    if (UnitControls::AddShaman) {
        ShamanControl* shaman = UnitControls::AddShaman(object);
        mShaman = engine::Ref<ShamanControl>(shaman);
        BattleRosters::SetPlayerShaman(shaman);
    }
    object.transform().localPosition = CellPosition(SummonerCell());
    object.transform().localScale = {1, 1, 1};
    if (IsReverseMap()) {
        engine::Vector3 scale = object.transform().localScale;
        // On a reverse map the negative x mirrors the figure to face the other way: the scale set
        // above, (1, 1, 1), becomes (-1, 1, 0).
        object.transform().localScale = {-scale.x, scale.y, 0};
    }
}

engine::GameObject* BattleManager::ShamanObject() const {
    auto* shaman = mShaman.Get();
    return shaman ? &shaman->gameObject() : nullptr;
}

engine::GameObject* BattleManager::EnemyShamanObject() const {
    auto* shaman = mEnemyShaman.Get();
    return shaman ? &shaman->gameObject() : nullptr;
}

// ---- path hints and building ----

Routine BattleManager::CoMakeWay() {
    // Once the template is loaded this routine never ends by itself: it makes the hints, then
    // restarts them in an endless loop. Start it as a coroutine of its own; a flow that waited for
    // it would not get past it.
    auto request = engine::BundleTemplates::LoadAsync(BundleNames::Battle_Effect, WAY_TEMPLATE);
    co_await request;
    if (!request->asset) co_return;
    engine::GameObject* pool = engine::GameObject::Find("EffectPool");
    // Hints are made for the wave-1 cells only, and later waves reuse them. A later wave with more
    // cells than wave 1 therefore shows no hint for the extra ones.
    for (const auto& cell : GetWave(1)) {
        auto copy = engine::Instantiate(request->asset, pool);
        auto* way = copy ? copy->GetComponent<BattleHelpWay>() : nullptr;
        if (!way) continue;
        way->SetupLayer(EFFECT_LAYER);
        copy->transform().localScale = {1, 1, 1};
        copy->transform().localPosition = CellPosition(cell);
        mList_Way.emplace_back(way);
        copy->SetActive(false);
        way->SetupTile();
    }
    auto* game = GameInstanceManager::Instance.Get();
    // The mode is read once, before the loop, while mCurrentWave is read anew on each pass, so the
    // hints follow a wave change at their next restart.
    const StageType type = game && game->NextBattleInfo ? game->NextBattleInfo->Type : StageType::None;
    while (true) {
        for (std::size_t i = 0; i < mList_Way.size(); ++i) {
            BattleHelpWay* way = mList_Way[i].Get();
            if (!way) continue;
            if (type == StageType::Stage) {
                const auto& cells = mCurrentWave >= 1 && mCurrentWave <= 3 ? GetWave(mCurrentWave) : GetWave(1);
                // A wave with fewer cells leaves the surplus hints alone: with four hints and two
                // cells in wave 2, hints 0 and 1 start and 2 and 3 are passed over.
                if ((mCurrentWave == 2 || mCurrentWave == 3) && i >= cells.size()) continue;
                engine::Vector3 start = mCurrentWave >= 1 && mCurrentWave <= 3 && i < cells.size()
                                            ? CellPosition(cells[i])
                                            : engine::Vector3{};
                way->GotoGoal(start);
            } else if (type == StageType::InfiniteWave) {
                const auto& cells = GetWave(1);
                if (i < cells.size()) way->GotoGoal(CellPosition(cells[i]));
            }
        }
        // In modes other than stage and endless wave no hint is started, and the loop only waits.
        co_await engine::WaitForSeconds(10);
    }
}

Routine BattleManager::CoWaitMakeTiles(std::shared_ptr<BattleInfoBase> info) {
    // Raised before the tutorial popup, so the phase already counts as open while the player reads
    // it. The screen's tile controls come on only after the popup is closed.
    IsCreateTiles = true;
    if (TutorialStep() == TUTORIAL_CREATE_GIFT) {
        auto popup = OpenTutorial(POPUP_BUILD_GROUND_INFO);
        co_await popup;
    }
    // SummonCount is lowered outside this routine and looked at once a frame. With a count of zero
    // or a null record the wait is skipped, and the controls go on and off within one frame.
    if (auto* screen = Screen()) screen->OnOffCreateTiles(true);
    while (info && info->SummonCount > 0) co_await engine::NextFrame();
    // The screen is asked for again rather than kept from above, since it may have gone during the
    // wait.
    if (auto* screen = Screen()) screen->OnOffCreateTiles(false);
    IsCreateTiles = false;
    for (const auto& ref : mList_Way)
        if (auto* way = ref.Get()) way->SetupLayer(DEFAULT_LAYER);
}
