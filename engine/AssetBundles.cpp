/*
 * Copies bundles named in a JSON manifest from a content folder into a local cache, and serves
 * text and picture lookups from the cached copies. A download is staged in a ".partial" folder,
 * hashed there, then moved into place, and a version file is written last. That version file
 * together with the folder is what makes a bundle count as cached, and the loads check it before
 * they read anything. Picture loads leave a record in a table shared by the whole process, which
 * the sprite lookups answer from.
 */
#include "engine/AssetBundles.h"

#include <openssl/evp.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/Application.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Resources.h"

namespace engine {
namespace fs = std::filesystem;
namespace {
std::string gContentBase, gCacheFolder;  // empty: the defaults
// The bundle a sprite came from and the path of its cached file.
struct SpriteSource {
    std::string bundle, file;
};
std::map<std::string, SpriteSource> gSprites;  // by sprite name: where a load found it
// Count of changes to gSprites, so that a caller can tell that the table moved on without
// comparing its contents.
std::size_t gSpriteRecords = 0;

// A name must be one path component, since it is joined straight onto the content and cache
// folders. "icons" passes; "", "ui/icons" and "a..b" are refused.
bool SafeName(const std::string& name) {
    return !name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name.find("..") == std::string::npos;
}



// The content base as a folder; nothing for a scheme we cannot read.
std::optional<fs::path> BaseFolder() {
    std::string base = AssetBundles::ContentBase();
    if (base.rfind("file://", 0) == 0) return fs::path(base.substr(7));
    if (base.find("://") != std::string::npos) {
        Log::Error("AssetBundles: content base '" + base + "' is not a folder or file:// address");
        return std::nullopt;
    }
    return fs::path(base);
}

// Regular files under a folder (links are not followed), by '/'-separated relative path.
std::vector<std::pair<std::string, fs::path>> FilesUnder(const fs::path& folder) {
    std::vector<std::pair<std::string, fs::path>> files;
    // The error_code overloads report failure instead of throwing, so a folder that is missing or
    // can't be opened gives an empty list.
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (it->is_symlink(ec) || !it->is_regular_file(ec)) continue;
        files.emplace_back(fs::relative(it->path(), folder, ec).generic_string(), it->path());
    }
    // Directory iteration has no specified order. Sorting gives HashFolder the same byte sequence
    // for the same files, and makes the first match in a lookup repeatable.
    std::sort(files.begin(), files.end());
    return files;
}

std::string Lower(std::string s) {
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // a plain char can hold for non-ASCII bytes.
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

fs::path CachedFolder(const std::string& bundle) { return fs::path(AssetBundles::CacheFolder()) / bundle; }
// The version sits beside the bundle's folder, not inside it: bundle "ui" has the folder "ui" and
// the file "ui.version". Listings and hashes of the folder therefore don't pick it up.
fs::path VersionFile(const std::string& bundle) { return fs::path(AssetBundles::CacheFolder()) / (bundle + ".version"); }

bool IsPicture(const fs::path& file) { return Lower(file.extension().string()) == ".png"; }

bool IsTextAsset(const fs::path& file) {
    static const char* kText[] = {".txt", ".csv", ".json", ".tsv", ".xml", ".bytes"};
    std::string ext = Lower(file.extension().string());
    return std::any_of(std::begin(kText), std::end(kText), [&](const char* e) { return ext == e; });
}
}  // namespace

void AssetBundles::SetContentBase(std::string base) { gContentBase = std::move(base); }
std::string AssetBundles::ContentBase() {
    return gContentBase.empty() ? (fs::path(Resources::AssetsFolder()) / "bundles").string() : gContentBase;
}
void AssetBundles::SetCacheFolder(std::string folder) { gCacheFolder = std::move(folder); }
// The default is worked out at each call, so a later change of persistentDataPath still takes
// effect while no folder has been set.
std::string AssetBundles::CacheFolder() {
    return gCacheFolder.empty() ? (fs::path(Application::persistentDataPath) / "bundles").string() : gCacheFolder;
}

// Clears settings and sprite records but leaves the cached files on disk. The count is raised, not
// zeroed, so a value noted before the reset still differs from the current one.
void AssetBundles::Reset() {
    gContentBase.clear();
    gCacheFolder.clear();
    gSprites.clear();
    ++gSpriteRecords;
}

std::optional<std::string> AssetBundles::SpriteFile(const std::string& sprite) {
    auto it = gSprites.find(sprite);
    if (it == gSprites.end()) return std::nullopt;
    return it->second.file;
}

std::optional<std::string> AssetBundles::SpriteBundle(const std::string& sprite) {
    auto it = gSprites.find(sprite);
    if (it == gSprites.end()) return std::nullopt;
    return it->second.bundle;
}

std::size_t AssetBundles::SpriteRecords() { return gSpriteRecords; }

// Matches the stem exactly, case included, while the extension may be in either case. With the
// same picture name in two subfolders, the first by relative path wins.
std::optional<std::string> AssetBundles::FindPicture(const std::string& bundle, const std::string& name) {
    if (!SafeName(bundle) || !SafeName(name) || !IsCached(bundle)) return std::nullopt;
    for (auto& [relative, file] : FilesUnder(CachedFolder(bundle)))
        if (IsPicture(file) && file.stem().string() == name) return file.string();
    return std::nullopt;
}

std::optional<std::vector<BundleInfo>> AssetBundles::ReadManifest() {
    auto base = BaseFolder();
    if (!base) return std::nullopt;
    auto text = ReadFile(*base / "manifest.json");
    if (!text) {
        Log::Error("AssetBundles: no manifest in '" + base->string() + "'");
        return std::nullopt;
    }
    // With the last argument false, bad JSON comes back as a discarded value instead of an
    // exception, and the next check catches it.
    auto json = nlohmann::json::parse(*text, nullptr, false);
    if (json.is_discarded() || !json.is_object() || !json.contains("bundles") || !json["bundles"].is_array()) {
        Log::Error("AssetBundles: malformed manifest in '" + base->string() + "'");
        return std::nullopt;
    }
    std::vector<BundleInfo> bundles;
    for (auto& entry : json["bundles"]) {
        // One entry without a string name rejects the whole manifest, so callers never get a
        // partial list.
        if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string()) {
            Log::Error("AssetBundles: manifest entry without a name: " + entry.dump());
            return std::nullopt;
        }
        BundleInfo info;
        info.name = entry["name"].get<std::string>();
        // A version that isn't a string is kept as its JSON text, so 3 and "3" both become "3". A
        // missing version stays empty.
        if (auto v = entry.find("version"); v != entry.end()) info.version = v->is_string() ? v->get<std::string>() : v->dump();
        if (auto h = entry.find("hash"); h != entry.end() && h->is_string()) info.hash = h->get<std::string>();
        bundles.push_back(std::move(info));
    }
    return bundles;
}

// All copying happens inside this call; only the completion waits for a later frame. A bundle that
// fails is noted and the rest are still tried. With an unreadable manifest, manifestRead stays
// false and the failed list is empty.
std::shared_ptr<BundleDownload> AssetBundles::Initialize() {
    auto download = std::make_shared<BundleDownload>();
    if (auto bundles = ReadManifest()) {
        download->manifestRead = true;
        for (auto& b : *bundles)
            if (!Download(b)) download->failed.push_back(b.name);
    }
    CompleteNextFrame(download);
    return download;
}

// Needs both the folder and its version file. A folder left without a version file counts as not
// cached, so the next Download copies it again.
std::optional<std::string> AssetBundles::CachedVersion(const std::string& bundle) {
    if (!SafeName(bundle)) return std::nullopt;
    std::error_code ec;
    if (!fs::is_directory(CachedFolder(bundle), ec)) return std::nullopt;
    return ReadFile(VersionFile(bundle));
}

bool AssetBundles::IsCached(const std::string& bundle) { return CachedVersion(bundle).has_value(); }

bool AssetBundles::Download(const BundleInfo& bundle) {
    if (!SafeName(bundle.name)) {
        Log::Error("AssetBundles: refused bundle name '" + bundle.name + "'");
        return false;
    }
    auto base = BaseFolder();
    if (!base) return false;
    fs::path source = *base / bundle.name;
    std::error_code ec;
    if (!fs::is_directory(source, ec)) {
        Log::Error("AssetBundles: bundle '" + bundle.name + "' not found in '" + base->string() + "'");
        return false;
    }
    // Only the version decides here. New contents must come with a new version in the manifest,
    // because a changed hash alone doesn't cause another copy.
    if (CachedVersion(bundle.name) == bundle.version) return true;

    fs::path cache = CacheFolder();
    fs::path partial = cache / (bundle.name + ".partial");
    // Files left by an interrupted copy would otherwise be hashed and cached along with the new
    // ones.
    fs::remove_all(partial, ec);
    fs::create_directories(partial, ec);
    for (auto& [relative, file] : FilesUnder(source)) {
        fs::path to = partial / fs::path(relative);
        // copy_file doesn't create missing parent folders, so those of nested files are made
        // first.
        fs::create_directories(to.parent_path(), ec);
        if (!fs::copy_file(file, to, fs::copy_options::overwrite_existing, ec)) {
            Log::Error("AssetBundles: copying '" + relative + "' of bundle '" + bundle.name + "' failed: " + ec.message());
            fs::remove_all(partial, ec);
            return false;
        }
    }
    // The copy is what gets checked: it is what later loads read.
    auto hash = HashFolder(partial.string());
    // HashFolder writes lower-case digits, hence the lowering of the expected hash. A copy that
    // can't be hashed fails even when the manifest gives no hash.
    if (!hash || (!bundle.hash.empty() && Lower(bundle.hash) != *hash)) {
        Log::Error("AssetBundles: bundle '" + bundle.name + "' failed its hash check (expected " + bundle.hash + ", got " +
                   hash.value_or("nothing") + ")");
        fs::remove_all(partial, ec);
        return false;
    }
    fs::path target = CachedFolder(bundle.name);
    // The version file goes first, so if the work stops anywhere before the new one is written,
    // the bundle reads as not cached instead of passing off a half-replaced folder under its old
    // version.
    fs::remove(VersionFile(bundle.name), ec);
    // The old folder has to go before the rename, which can't replace a folder that still has
    // files in it.
    fs::remove_all(target, ec);
    fs::rename(partial, target, ec);
    if (ec || !WriteFile(VersionFile(bundle.name), bundle.version)) {
        Log::Error("AssetBundles: caching bundle '" + bundle.name + "' failed: " + ec.message());
        fs::remove_all(partial, ec);
        return false;
    }
    return true;
}

std::optional<std::string> AssetBundles::HashFolder(const std::string& folder) {
    // The smart pointer frees the digest context on each early return below.
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_sha256(), nullptr) != 1) return std::nullopt;
    for (auto& [relative, file] : FilesUnder(folder)) {
        auto contents = ReadFile(file);
        if (!contents) return std::nullopt;
        // The zero bytes and the size mark where each path and each file's contents end, so bytes
        // can't shift between neighbouring files without changing the hash. A five-byte "a.txt"
        // contributes "a.txt", 0, "5", 0, then its contents.
        std::string head = relative + '\0' + std::to_string(contents->size()) + '\0';
        if (EVP_DigestUpdate(ctx.get(), head.data(), head.size()) != 1 ||
            EVP_DigestUpdate(ctx.get(), contents->data(), contents->size()) != 1)
            return std::nullopt;
    }
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(ctx.get(), digest, &length) != 1) return std::nullopt;
    static const char* kHex = "0123456789abcdef";
    std::string hex;
    for (unsigned int i = 0; i < length; ++i) {
        // High four bits first: the byte 0xAF adds "a", then "f". The 32 bytes of SHA-256 give 64
        // characters.
        hex += kHex[digest[i] >> 4];
        hex += kHex[digest[i] & 15];
    }
    return hex;
}

// The lookup and any file read happen during the call, and the request completes later whatever
// the outcome. A name that matches no file logs nothing here, so callers must test found.
std::shared_ptr<AssetRequest> AssetBundles::LoadAssetAsync(const std::string& bundle, const std::string& assetName) {
    auto request = std::make_shared<AssetRequest>();
    if (!SafeName(bundle) || !SafeName(assetName)) {
        Log::Error("AssetBundles: refused asset '" + bundle + "' : '" + assetName + "'");
    } else if (!IsCached(bundle)) {
        Log::Error("AssetBundles: bundle '" + bundle + "' is not downloaded");
    } else {
        // The first file in path order with this stem decides, whatever its type: with "icon.png"
        // and "icon.txt" side by side, "icon" is the picture. The search ends there even if
        // reading that file fails.
        for (auto& [relative, file] : FilesUnder(CachedFolder(bundle)))
            if (file.stem().string() == assetName) {
                if (IsPicture(file)) {
                    request->found = true;
                    // A later load of the same sprite name from another bundle replaces this
                    // record.
                    gSprites[assetName] = {bundle, file.string()};
                    ++gSpriteRecords;
                } else if (auto text = ReadFile(file)) {
                    request->found = true;
                    request->text = std::move(*text);
                }
                break;
            }
    }
    CompleteNextFrame(request);
    return request;
}

// All or nothing: one unreadable file or one repeated name discards what was gathered. Other file
// types are skipped, and a bundle without text assets gives an empty map.
std::optional<std::map<std::string, std::string>> AssetBundles::LoadAllText(const std::string& bundle) {
    if (!SafeName(bundle)) {
        Log::Error("AssetBundles: refused bundle name '" + bundle + "'");
        return std::nullopt;
    }
    if (!IsCached(bundle)) {
        Log::Error("AssetBundles: bundle '" + bundle + "' is not downloaded");
        return std::nullopt;
    }
    std::map<std::string, std::string> texts;
    for (auto& [relative, file] : FilesUnder(CachedFolder(bundle))) {
        if (!IsTextAsset(file)) continue;
        std::string name = file.stem().string();
        auto text = ReadFile(file);
        if (!text) {
            Log::Error("AssetBundles: could not read '" + relative + "' of bundle '" + bundle + "'");
            return std::nullopt;
        }
        // Names drop both folder and extension, so "a/x.txt" and "b/x.csv" collide as "x".
        if (!texts.emplace(name, std::move(*text)).second) {
            Log::Error("AssetBundles: bundle '" + bundle + "' has two assets named '" + name + "'");
            return std::nullopt;
        }
    }
    return texts;
}

}  // namespace engine
