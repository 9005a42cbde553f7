/*
 * Gathers the names the game can ask for into sets, then looks each one up in an assets folder.
 * The collectors read the loaded tables and build the registered templates, so RunCheckAssets
 * loads the tables and registers the scenes before it calls them. The clips named in effects.csv
 * are added separately, because they come from the folder under test. MissingAssets then compares
 * the sets with the files and returns one line per gap. The sets drop duplicates and keep the
 * names sorted, so a name shared by many rows is looked up once for its kind.
 */
#include "AssetCheck.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "ManagerScene.h"
#include "battle/BattleEffectCatalogue.h"
#include "battle/BattleLooks.h"
#include "battle/BattleManager.h"
#include "data/DataManager.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/SpriteRenderer.h"
#include "framework/BundleNames.h"
#include "framework/GameDef.h"
#include "framework/SharedArt.h"
#include "framework/SoundClips.h"
#include "lobby/MainLobbyDialog.h"
#include "modes/DailyDungeonSlot.h"
#include "units/AnimalManager.h"
#include "units/BattleFigures.h"
#include "widgets/ButtonSort.h"
#include "widgets/ProgressBar.h"
#include "widgets/ToggledStyles.h"
#include "widgets/uToggleReactions.h"

namespace fs = std::filesystem;

namespace {

// An empty name means that no sprite is set. Letting it in would have the check look for a file
// called ".png".
void AddSprite(WantedAssets& w, const std::string& name) {
    if (!name.empty()) w.pictures.insert(name);
}

// The bundle is wanted along with the picture, so a bundle that only a table row names is checked
// as well. If either name is empty the pair is dropped, which lets callers pass optional columns
// without testing them.
void AddBundlePicture(WantedAssets& w, const std::string& bundle, const std::string& name) {
    if (bundle.empty() || name.empty()) return;
    w.bundles.insert(bundle);
    w.bundlePictures.insert({bundle, name});
}

// The sprites a template's tree names: its images, world sprites and the widgets that switch a
// sprite by state.
void AddTemplateSprites(WantedAssets& w, engine::GameObject& object) {
    for (auto* image : object.GetComponents<engine::Image>()) AddSprite(w, image->sprite);
    for (auto* sprite : object.GetComponents<engine::SpriteRenderer>()) AddSprite(w, sprite->sprite);
    // A state widget shows one picture at a time, so the names of its other states are collected
    // from the list and not from what the image shows now.
    for (auto* sort : object.GetComponents<ButtonSortImage>())
        for (const auto& name : sort->ImageList) AddSprite(w, name);
    for (auto* slot : object.GetComponents<DailyDungeonSlot>())
        for (const auto* name : {&slot->mFlagGold, &slot->mFlagGem, &slot->mFlagPot}) AddSprite(w, *name);
    for (auto* bar : object.GetComponents<ProgressBar>()) {
        AddSprite(w, bar->mSprite_Progress);
        AddSprite(w, bar->mSprite_Complete);
    }
    for (auto* toggle : object.GetComponents<ToggledImage>()) AddSprite(w, toggle->ToggleOnSprite);
    for (auto* toggle : object.GetComponents<uToggleSpriteChange>()) {
        AddSprite(w, toggle->OnSprite);
        AddSprite(w, toggle->OffSprite);
    }
    // The lookups above are made object by object; this recursion carries them down to the
    // children at every depth.
    for (const auto& child : object.Children()) AddTemplateSprites(w, *child);
}

// Rows often want one name in two ways: an animal's ResourcesName is both a card picture and a
// figure, and each has its own check later. Effects are inserted into their set directly, hence
// the tests for an empty name here.
void AddTables(WantedAssets& w) {
    const int colours = DataManager::GameSettings().SkinColorMaxCount;
    for (const auto& [id, row] : DataManager::Animals()) {
        AddBundlePicture(w, BundleNames::Card, row.ResourcesName);
        w.figures.insert(row.ResourcesName);
        if (!row.EffectName.empty()) w.effects.insert(row.EffectName);
    }
    // Shared by the stage monsters and the versus monsters, so both tables ask for the same three
    // things.
    auto monster = [&](const std::string& figure, const std::string& effect) {
        AddBundlePicture(w, BundleNames::Card, figure);  // the stage's monster list
        w.figures.insert(figure);
        if (!effect.empty()) w.effects.insert(effect);
    };
    for (const auto& [id, row] : DataManager::Monsters()) monster(row.ResourcesName, row.EffectName);
    for (const auto& [id, row] : DataManager::PVP_Monsters()) monster(row.ResourcesName, row.EffectName);
    for (const auto& [id, row] : DataManager::Skills()) {
        AddBundlePicture(w, BundleNames::Card, row.IconName);
        if (!row.EffectName.empty()) w.effects.insert(row.EffectName);
    }
    for (const auto& [id, row] : DataManager::Synergies()) AddBundlePicture(w, BundleNames::Card, row.IconName);
    for (const auto& [id, row] : DataManager::CharacterSkins()) {
        // "<skin>_" with no colour chosen, "<skin>_S<c>" for the colours the backend sells.
        std::vector<std::string> names{row.ResourcesName + "_"};
        // With a ResourcesName of "Fox" and a SkinColorMaxCount of 3 the names are "Fox_",
        // "Fox_S1", "Fox_S2" and "Fox_S3", each wanted as a card picture and as a figure. With a
        // count of 0 only "Fox_" is left.
        for (int c = 1; c <= colours; ++c) names.push_back(row.ResourcesName + "_S" + std::to_string(c));
        for (const auto& name : names) {
            AddBundlePicture(w, BundleNames::Card, name);
            w.figures.insert(name);
        }
    }
    // These rows name their own bundle, so a misspelt bundle shows up as a missing bundle and also
    // as a missing sprite.
    for (const auto& [id, row] : DataManager::Chests()) AddBundlePicture(w, row.BundleName, row.ResourceName);
    for (const auto& [id, row] : DataManager::Items()) AddBundlePicture(w, row.BundleName, row.IconName);
    for (const auto& [id, row] : DataManager::Stores()) AddBundlePicture(w, row.BundleName, row.IconName);
    auto sides = [&](const std::string& bundle, const std::string& name, RewardItemType type) {
        // A skin reward is shown from the card pictures whatever bundle its row names.
        AddBundlePicture(w, type == RewardItemType::Skin ? BundleNames::Card : bundle, name);
    };
    // Each row holds two rewards, the normal side and the pass side. A side with no picture name
    // adds nothing.
    for (const auto& [id, row] : DataManager::InfiniteWaves()) {
        sides(row.NormalBundleNames, row.NormalResourceNames, row.NormalRewardType);
        sides(row.PassBundleNames, row.PassResourceNames, row.PassRewardType);
    }
    for (const auto& [id, row] : DataManager::ShamanPasses()) {
        sides(row.NormalBundleNames, row.NormalResourceNames, row.NormalRewardType);
        sides(row.PassBundleNames, row.PassResourceNames, row.PassRewardType);
    }
    for (const auto& [id, row] : DataManager::AllStages()) {
        // The chapter, not the map name, picks the cool look. For a BackgroundMap of "Desert" the
        // illustration is "Chapter_CoolDesert" in CoolCemetery and "Chapter_Desert" in other
        // chapters.
        const bool cool = row.Chapter == Chapter::CoolCemetery;
        AddBundlePicture(w, BundleNames::TileMap, BattleLooks::Backdrop(row.BackgroundMap, cool));
        AddBundlePicture(w, BundleNames::Illust, std::string("Chapter_") + (cool ? "Cool" : "") + row.BackgroundMap);
        if (!row.ResourceSound.empty()) w.clips.insert(row.ResourceSound);
    }
}

// Holds names that appear as literals or constants in code, where neither the tables nor the
// templates would reveal them. The list is kept by hand: a new name set in code goes unchecked
// until it is added here as well.
void AddCode(WantedAssets& w) {
    for (const auto& name : SharedArtNames()) AddSprite(w, name);
    // The board's tiles, drawn as "Tile_<tile>".
    for (const char* tile : {"Way", "Side", "Create", "Enemy", "SummonLeft", "SummonRight", "Wave_1", "Wave_2", "Wave_3"})
        AddSprite(w, std::string("Tile_") + tile);
    // Sprites the code sets by name (the fall-backs of the shared art name the same pictures).
    for (const char* name : {"Tutorial_Hand_01", "Tutorial_Hand_02", "ProfileBG", "ProfileApplyBG", "accrue_enabled",
                             "accrue_disabled", "ItemDrop", AnimalManager::TUTORIAL_CIRCLE})
        AddSprite(w, name);
    // Bundle pictures the code names itself.
    AddBundlePicture(w, BundleNames::Store, "gold_grade01");
    AddBundlePicture(w, BundleNames::Store, "gold_grade02");
    AddBundlePicture(w, BundleNames::Store, "ICON_PACKAGE_04");
    AddBundlePicture(w, BundleNames::Illust, "SHAMANPASS5");
    AddBundlePicture(w, BundleNames::TileMap, BattleManager::PVP_BACKGROUND_MAP);
    AddBundlePicture(w, BundleNames::TileMap, BattleManager::INFINITE_WAVE_BACKGROUND_MAP);
    for (const char* theme : {"Cemetery", "Desert", "SnowDesert"})
        AddBundlePicture(w, BundleNames::TileMap, std::string("Dungeon_") + theme);
    AddBundlePicture(w, BundleNames::TileMap, BattleLooks::Backdrop("Dungeon_Cemetery", true));
    w.figures.insert(MainLobbyDialog::DECORATION_FIGURE);
    using D = GameDef::StringDef;
    for (const char* effect : {D::FX_SUMMON_CREATE, D::FX_SUMMON_REMOVE, D::FX_MONSTER_REMOVE, D::FX_WAY_HELP,
                               D::FX_ATTACKER_GHOST, D::FX_TANKER_GHOST, D::FX_HELPER_GHOST, D::FX_POISON,
                               D::FX_CLEAN_GROUND, D::FX_CLEAN_GROUND_ENEMY, D::FX_GROUND_NORMAL, D::FX_GROUND_LEGEND,
                               D::FX_UPGRADE_ATTACKER, D::FX_UPGRADE_TANKER, D::FX_UPGRADE_HELPER, D::FX_SHAMAN_SHIELD,
                               "_StageMaterials"})
        w.effects.insert(effect);
    // The portal effect has one template per gate, its name ending in "_1", "_2" or "_3"; the bare
    // FX_PORTAL name is not asked for.
    for (int gate = 1; gate <= 3; ++gate) w.effects.insert(std::string(D::FX_PORTAL) + "_" + std::to_string(gate));
    // These bundles are wanted even if no row names a picture in them. The sound bundle is left
    // out on purpose: MissingAssets tests it only when clips are checked.
    for (const char* bundle : {BundleNames::Battle_Effect, BundleNames::Battle_Prefab, BundleNames::TileMap,
                               BundleNames::Card, BundleNames::Store, BundleNames::Common, BundleNames::Proto,
                               BundleNames::Illust})
        w.bundles.insert(bundle);
    w.clips.insert(BattleManager::PVP_SOUND);
    w.clips.insert(BattleManager::INFINITE_SOUND);
    // The sound manager's slots, which start-up fills.
    for (BgmSoundType type : engine::EnumInfo<BgmSoundType>::values)
        if (*SoundClips::MusicName(type)) w.clips.insert(SoundClips::MusicName(type));
    // The dereference looks at the first character of the name, so a type with an empty name adds
    // no clip. It relies on the lookup returning a valid pointer for every value of the enum.
    for (EffectSoundType type : engine::EnumInfo<EffectSoundType>::values)
        if (*SoundClips::EffectName(type)) w.clips.insert(SoundClips::EffectName(type));
}

// Builds each registered template once, reads the sprite names from the copy and discards it. The
// holder is made inactive before the first copy goes under it, since the copies must not wake. A
// template that yields no object is passed over without a line in the report.
void AddTemplates(WantedAssets& w) {
    auto holder = engine::GameObject::Create("(asset check)");
    holder->SetActive(false);
    for (const auto& path : engine::Resources::TemplatePaths()) {
        auto made = engine::Instantiate(engine::Resources::Load(path), holder.get());
        if (made) AddTemplateSprites(w, *made);
    }
    engine::Destroy(holder.get());
}

// Works on the same effects.csv that MissingAssets reads for the template names. If the file
// cannot be read no clip is added here, but the gap still shows, because every wanted effect is
// then reported as a missing template.
void AddEffectSounds(WantedAssets& w, const fs::path& assets) {
    auto text = engine::ReadFile(assets / "bundles" / BundleNames::Battle_Effect / "effects.csv");
    if (!text) return;
    std::vector<std::string> errors;
    for (const auto& entry : BattleEffectCatalogue::Parse(*text, "effects.csv", errors))
        if (!entry.sound.empty()) w.clips.insert(entry.sound);
}

// Files under a folder by stem, for each extension asked.
std::set<std::string> Stems(const fs::path& folder, std::initializer_list<const char*> extensions) {
    // Only the stem is kept, so "Card/animals/Fox.png" counts as "Fox" wherever it lies under the
    // folder. The extension must match exactly, including case. A folder that cannot be opened
    // gives an empty set and no exception, which makes every name looked up in it missing.
    std::set<std::string> stems;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
        if (it->is_regular_file(ec))
            for (const char* e : extensions)
                if (it->path().extension() == e) stems.insert(it->path().stem().string());
    return stems;
}

std::set<std::string> ManifestBundles(const fs::path& assets) {
    std::set<std::string> names;
    auto text = engine::ReadFile(assets / "bundles" / "manifest.json");
    // A missing or malformed manifest parses to a value that is not an object, since exceptions
    // are turned off. The result is then an empty set, and every wanted bundle is reported.
    auto json = nlohmann::json::parse(text.value_or(""), nullptr, false);
    if (json.is_object() && json.contains("bundles") && json["bundles"].is_array())
        for (const auto& b : json["bundles"])
            if (b.is_object() && b.contains("name") && b["name"].is_string()) names.insert(b["name"].get<std::string>());
    return names;
}

}  // namespace

// The order of the three calls does not matter, since each only inserts into the sets.
WantedAssets WantedByTheGame() {
    WantedAssets w;
    AddTables(w);
    AddCode(w);
    AddTemplates(w);
    return w;
}

// The lines come out grouped by kind: bundles, bundle sprites, loose sprites, figures, effect
// templates and then clips, each group in the order of its set.
std::vector<std::string> MissingAssets(const WantedAssets& wanted, const fs::path& assets, bool clips) {
    std::vector<std::string> missing;
    const fs::path bundles = assets / "bundles";
    const auto listed = ManifestBundles(assets);
    std::error_code ec;
    // A bundle counts as shipped only with both a manifest entry and a folder; either one alone is
    // reported as missing.
    for (const auto& b : wanted.bundles)
        if (!listed.count(b) || !fs::is_directory(bundles / b, ec)) missing.push_back("bundle " + b);
    std::map<std::string, std::set<std::string>> pictures;
    // Each bundle folder is walked once, at its first lookup, and its stems are kept for later
    // ones. Returning a reference is fine because inserting into a std::map does not move the
    // entries already there.
    auto picturesOf = [&](const std::string& b) -> const std::set<std::string>& {
        auto it = pictures.find(b);
        if (it == pictures.end()) it = pictures.emplace(b, Stems(bundles / b, {".png"})).first;
        return it->second;
    };
    for (const auto& [b, name] : wanted.bundlePictures)
        if (!picturesOf(b).count(name)) missing.push_back("sprite " + b + " : " + name);
    // Loose sprites are looked up by their exact path under Resources, not by stem, so a name must
    // include any subfolder it lies in.
    for (const auto& name : wanted.pictures)
        if (!fs::is_regular_file(assets / "Resources" / (name + ".png"), ec)) missing.push_back("sprite " + name);

    std::string error;
    auto catalogueText = engine::ReadFile(bundles / FigureCatalogue::BUNDLE / (std::string(FigureCatalogue::ASSET) + ".json"));
    auto catalogue = FigureCatalogue::Parse(catalogueText.value_or(""), error);
    // A figure needs a catalogue entry and a picture, tested separately, so one name can add two
    // lines. A catalogue that fails to parse counts as having no entries.
    for (const auto& name : wanted.figures) {
        if (!catalogue || !catalogue->Find(name)) missing.push_back("figure " + name);
        if (!picturesOf(FigureCatalogue::BUNDLE).count(name)) missing.push_back("figure picture " + name);
    }

    std::set<std::string> effects;
    // If the file cannot be read the set stays empty and every wanted effect is reported.
    if (auto text = engine::ReadFile(bundles / BundleNames::Battle_Effect / "effects.csv")) {
        std::vector<std::string> errors;
        for (const auto& entry : BattleEffectCatalogue::Parse(*text, "effects.csv", errors)) effects.insert(entry.name);
    }
    for (const auto& name : wanted.effects)
        if (!effects.count(name)) missing.push_back("template " + std::string(BundleNames::Battle_Effect) + " : " + name);

    if (clips) {
        if (!listed.count(BundleNames::Battle_Sound)) missing.push_back(std::string("bundle ") + BundleNames::Battle_Sound);
        auto shipped = Stems(bundles / BundleNames::Battle_Sound, {".wav", ".ogg"});
        // A clip may lie in the sound bundle or in Resources/Sound, as .wav or .ogg; the merged
        // set accepts it from either place.
        shipped.merge(Stems(assets / "Resources" / "Sound", {".wav", ".ogg"}));
        for (const auto& name : wanted.clips)
            if (!shipped.count(name)) missing.push_back("clip " + name);
    }
    return missing;
}

int RunCheckAssets(const std::string& assetsDir, std::ostream& out) {
    const fs::path assets(assetsDir);
    engine::Log::SetEchoLevel(99);
    // Without the tables there is nothing to collect from, so the run ends here with 1 before any
    // scene is registered.
    if (!DataManager::StaticLoadProtoData(assets / "bundles" / "GameDatas").ok) {
        out << "the tables in " << (assets / "bundles" / "GameDatas").string() << " do not load\n";
        return 1;
    }
    engine::Resources::SetAssetsFolder(assetsDir);
    engine::Engine eng;
    RegisterGameScenes(eng.scenes(), nullptr);
    WantedAssets wanted = WantedByTheGame();
    AddEffectSounds(wanted, assets);
    // The clips are checked once the sound bundle ships.
    const bool clips = ManifestBundles(assets).count(BundleNames::Battle_Sound) > 0;
    auto missing = MissingAssets(wanted, assets, clips);
    for (const auto& line : missing) out << "missing " << line << "\n";
    // The counts are of wanted names, not of files found, while the last number counts report
    // lines. One figure lacking both its entry and its picture reads as 1 figure and 2 missing.
    out << "assets: " << wanted.bundles.size() << " bundles, " << wanted.bundlePictures.size() + wanted.pictures.size()
        << " sprites, " << wanted.figures.size() << " figures, " << wanted.effects.size() << " templates"
        << (clips ? ", " + std::to_string(wanted.clips.size()) + " clips" : std::string(", clips not checked (no sound bundle)"))
        << "; " << missing.size() << " missing\n";
    return missing.empty() ? 0 : 1;
}
