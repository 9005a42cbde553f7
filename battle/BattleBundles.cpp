/*
 * Resolves a bundle and asset name to one file on disk and returns its text, or nothing when a
 * name is refused or no file matches.
 */
#include "battle/BattleBundles.h"

#include <filesystem>

#include "engine/AssetBundles.h"
#include "engine/Files.h"
#include "engine/Resources.h"

namespace BattleBundles {

std::optional<std::string> ReadText(const std::string& bundle, const std::string& assetName) {
    namespace fs = std::filesystem;
    auto safe = [](const std::string& n) {
        return !n.empty() && n.find('/') == std::string::npos && n.find('\\') == std::string::npos &&
               n.find("..") == std::string::npos;
    };
    if (!safe(bundle) || !safe(assetName)) return std::nullopt;
    // The folder is chosen once: a cached bundle that lacks the file does not fall back to the
    // shipped copy.
    fs::path folder = engine::AssetBundles::IsCached(bundle)
                          ? fs::path(engine::AssetBundles::CacheFolder()) / bundle
                          : fs::path(engine::Resources::AssetsFolder()) / "bundles" / bundle;
    // When both files exist, .txt wins over .csv.
    for (const char* ext : {".txt", ".csv"}) {
        fs::path file = folder / (assetName + ext);
        std::error_code ec;
        if (fs::is_regular_file(file, ec)) return engine::ReadFile(file);
    }
    return std::nullopt;
}

}  // namespace BattleBundles
