/*
 * Turns a map name into a built scene tree in two stages. LoadAsync hands back a load object at
 * once and starts CoLoad, which reads and parses the text on a later frame, then passes the result
 * to Build. Build assembles the tree under an inactive parent and releases it once the reader's
 * references are set. Every way out of CoLoad completes the shared load object, so a waiter learns
 * of failure as well as success.
 */
#include "battle/BattleMapLoader.h"

#include "battle/BattleBundles.h"
#include "battle/TileMapInfo.h"
#include "battle/TileMapManager.h"
#include "battle/TutorialPlaces.h"
#include "engine/Animator.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Tilemap.h"
#include "framework/BundleNames.h"

namespace {
// The build layer blinks while elixir is full.
std::shared_ptr<const engine::AnimatorController> BlinkController() {
    // Built on the first call and then shared by every map's build layer.
    static auto controller = [] {
        auto c = std::make_shared<engine::AnimatorController>();
        c->name = "CreateBlink";
        c->states.push_back({"Blink", 0.8f, true});
        return std::shared_ptr<const engine::AnimatorController>(c);
    }();
    return controller;
}

// A null layer still gives a Tilemap child, just with no tiles; the "Create" layer relies on this.
// The returned pointer does not own the object, which hangs under root.
engine::Tilemap* MakeLayer(engine::GameObject& root, const std::string& name, const BattleMapLayer* layer) {
    auto object = engine::GameObject::Create(name, &root);
    auto* map = object->AddComponent<engine::Tilemap>();
    if (layer)
        for (auto& [cell, tile] : layer->tiles) map->SetTile(cell, tile);
    return map;
}

// Both parameters are taken by value so that the routine's frame keeps them after LoadAsync has
// returned.
engine::Routine CoLoad(std::string mapName, std::shared_ptr<BattleMapLoad> load) {
    // Waiting first lets the caller receive the load object before it can complete.
    co_await engine::NextFrame();
    std::string file = mapName + ".txt";
    auto fail = [&](std::string why) {
        load->error = std::move(why);
        engine::Log::Error("BattleMapLoader: " + load->error);
        load->Complete();
    };
    auto text = BattleBundles::ReadText(BundleNames::TileMap, mapName);
    if (!text) {
        fail("the TileMap bundle has no map '" + mapName + "'");
        co_return;
    }
    std::string error;
    auto map = ParseBattleMap(*text, file, error);
    if (!map) {
        fail(error);
        co_return;
    }
    // Guards against a file whose content belongs to another map: asking for "A" and reading a map
    // line that says "B" fails here.
    if (map->name != mapName) {
        fail(file + ": the map line names '" + map->name + "'");
        co_return;
    }
    auto root = BattleMapLoader::Build(*map);
    load->root = engine::Ref<engine::GameObject>(root.get());
    // Set before Complete, so that whoever is woken by it reads the final result.
    load->succeeded = true;
    load->Complete();
}
}  // namespace

std::shared_ptr<BattleMapLoad> BattleMapLoader::LoadAsync(const std::string& mapName) {
    auto load = std::make_shared<BattleMapLoad>();
    engine::Engine::Current().StartRoutine(CoLoad(mapName, load));
    return load;
}

engine::GameObjectPtr BattleMapLoader::Build(const BattleMapData& map) {
    // Built under an inactive holder, so the reader wakes with every layer in place.
    auto holder = engine::GameObject::Create("(building map)");
    holder->SetActive(false);
    auto root = engine::GameObject::Create(map.name, holder.get());
    root->transform().localPosition = {-0.5f, -0.5f, 0};
    auto* info = [&] {
        auto* way = MakeLayer(*root, "Way", map.Layer("Way"));
        auto* create = MakeLayer(*root, "Create", nullptr);
        auto* anim = create->gameObject().AddComponent<engine::Animator>();
        anim->SetController(BlinkController());
        auto* point = MakeLayer(*root, "Point", map.Layer("Point"));
        auto* side = MakeLayer(*root, "CanSideCreateArea", map.Layer("CanSideCreateArea"));
        // These four become children only when the map holds them, unlike the four layers above,
        // which exist even when empty.
        for (const char* optional : {"EnemyWay", "EnemyPoint", "EnemyCreateArea", "EnemyPosition"})
            if (const BattleMapLayer* layer = map.Layer(optional)) MakeLayer(*root, optional, layer);
        if (!map.theme.empty()) engine::GameObject::Create(map.theme, root.get());
        // Where the tutorial's hand points on the board.
        auto places = engine::GameObject::Create(TutorialPlaces::HOLDER, root.get());
        for (const auto& place : TutorialPlaces::ALL) {
            auto point = engine::GameObject::Create(place.name, places.get());
            // Takes the root's offset back out: a centre at (2, 3) becomes local (2.5, 3.5), and
            // the root's (-0.5, -0.5) brings it back to (2, 3).
            point->transform().localPosition = TutorialPlaces::Centre(place.cell) - root->transform().localPosition;
        }
        if (!TileMapManager::Instance) root->AddComponent<TileMapManager>();
        auto* reader = root->AddComponent<TileMapInfo>();
        reader->mTile_Way = engine::Ref<engine::Tilemap>(way);
        reader->mTile_Create = engine::Ref<engine::Tilemap>(create);
        reader->mTile_Point = engine::Ref<engine::Tilemap>(point);
        reader->mTile_CanSideCreateArea = engine::Ref<engine::Tilemap>(side);
        return reader;
    }();
    (void)info;
    // Leaving the inactive holder is what lets the components wake, so it must follow the reader's
    // assignments. It also empties the holder, which can then be destroyed without taking the root
    // along.
    root->transform().SetParent(nullptr, false);
    engine::Destroy(holder.get());
    return root;
}
