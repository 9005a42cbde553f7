// Downloadable asset bundles: folders <content base>/<name>/ listed in <content base>/manifest.json
// ({"bundles":[{"name","version","hash"}]}), the base a folder or file:// URL (<assets>/bundles by
// default). Download copies a bundle into the cache (<data folder>/bundles) with its hash checked;
// loads read the cached copy. Asset names are file names without extension; "/", "\", ".." refused.
//
// A picture (.png) an asset load finds is not read: the load records which bundle the sprite of
// that name came from, and the presenter opens it from the cached copy (SpriteFile). Sprite names
// are unique across the picture bundles (the figure pictures of the battle objects' bundle share
// their figures' names, and the figure painter asks for them by bundle: FindPicture).
#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/AsyncOperation.h"

namespace engine {

struct BundleInfo {
    std::string name;
    std::string version;
    std::string hash;  // lower-case hex SHA-256 (see HashFolder); empty: not checked
};

// A named asset of a bundle, read on a later frame.
class AssetRequest : public AsyncOperation {
public:
    bool found = false;
    std::string text;  // the whole file
};

// Initialize's outcome: done on a later frame; the names that failed, if any.
class BundleDownload : public AsyncOperation {
public:
    bool Succeeded() const { return manifestRead && failed.empty(); }
    bool manifestRead = false;
    std::vector<std::string> failed;
};

class AssetBundles {
public:
    static void SetContentBase(std::string base);
    static std::string ContentBase();
    static void SetCacheFolder(std::string folder);
    static std::string CacheFolder();

    // The content base's manifest; nothing (with an error logged) when missing or malformed.
    static std::optional<std::vector<BundleInfo>> ReadManifest();
    // Reads the manifest and downloads every listed bundle not cached at its version.
    static std::shared_ptr<BundleDownload> Initialize();
    // Copies one bundle into the cache with its hash checked; a cached copy of the same version is
    // kept. False, with an error logged, on a bad name, a missing folder or a wrong hash (an
    // older cached copy then stays).
    static bool Download(const BundleInfo& bundle);
    static bool IsCached(const std::string& bundle);
    static std::optional<std::string> CachedVersion(const std::string& bundle);

    static std::shared_ptr<AssetRequest> LoadAssetAsync(const std::string& bundle, const std::string& assetName);
    // Every text asset (.txt .csv .json .tsv .xml .bytes) of a cached bundle by name; nothing,
    // with an error logged, when the bundle is not cached or two assets share a name.
    static std::optional<std::map<std::string, std::string>> LoadAllText(const std::string& bundle);

    // The cached file of a sprite an asset load found, and the bundle it came from; nothing for a
    // sprite no load found (it may still be a picture under Resources).
    static std::optional<std::string> SpriteFile(const std::string& sprite);
    static std::optional<std::string> SpriteBundle(const std::string& sprite);
    // Grows whenever a load records a sprite, so a presenter knows to look again for one it missed.
    static std::size_t SpriteRecords();
    // The cached picture <name>.png of a bundle (in any of its folders): a figure's picture. Nothing
    // when the bundle is not cached or holds no such picture.
    static std::optional<std::string> FindPicture(const std::string& bundle, const std::string& name);

    // SHA-256 over the folder's regular files in order of their '/'-separated relative paths:
    // for each, the path, a zero byte, the size in decimal, a zero byte, then the contents.
    static std::optional<std::string> HashFolder(const std::string& folder);

    // Back to the default places (tests).
    static void Reset();
};

}  // namespace engine
