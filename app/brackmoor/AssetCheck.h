// The missing-name check (`brackmoor --check-assets [DIR]`): every bundle, sprite, figure, bundle
// template and sound clip that the tables, the templates and the code name, against what the
// assets folder ships. It prints one line per missing name and exits 1 when any is missing.
//
// What is wanted comes from the loaded tables, from every registered window template (built under
// an inactive parent, so nothing wakes: the sprites its images, world sprites and sprite-switching
// widgets name) and from the names the code sets itself (SetSharedArt, the code's literals).
#pragma once
#include <filesystem>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

struct WantedAssets {
    std::set<std::string> bundles;                                   // listed in the manifest, a folder
    std::set<std::pair<std::string, std::string>> bundlePictures;   // (bundle, sprite): <bundle>/**/<sprite>.png
    std::set<std::string> pictures;                                  // Resources/<sprite>.png
    std::set<std::string> figures;                                   // in Figures.json, with BattlePrefab/<name>.png
    std::set<std::string> effects;                                   // templates of the "BattleEffect" catalogue
    std::set<std::string> clips;                                     // <clip>.wav or .ogg in BattleSound or Resources/Sound
};

// What the game names. The tables must be loaded and the game's templates registered.
WantedAssets WantedByTheGame();

// One line per wanted name the assets folder lacks ("sprite Card : Animal_1"), in order; sound
// clips only when `clips` is set.
std::vector<std::string> MissingAssets(const WantedAssets& wanted, const std::filesystem::path& assets, bool clips);

// Loads the tables of DIR/bundles/GameDatas, registers the game's templates, and prints what is
// missing (clips once the sound bundle is listed in the manifest). 0 when nothing is, 1 otherwise.
int RunCheckAssets(const std::string& assetsDir, std::ostream& out);
