// Sprite pictures by name: the cached bundle file a bundle load found for that name (see
// AssetBundles::SpriteFile), else <assets>/Resources/<name>.png. Each file is read once; a greyed copy is made the first time one is asked for. A name
// without a picture is remembered as such until a bundle load records a new sprite.
#pragma once
#include <cstddef>
#include <set>
#include <string>
#include <unordered_map>

#include <SDL.h>

namespace engine {

class SdlSprites {
public:
    explicit SdlSprites(SDL_Renderer* renderer) : mRenderer(renderer) {}
    ~SdlSprites();
    SdlSprites(const SdlSprites&) = delete;
    SdlSprites& operator=(const SdlSprites&) = delete;

    // Null when the assets hold no picture of that name.
    SDL_Texture* Get(const std::string& name, bool greyed);

    // Names asked for that still have no picture (a load may have found one since it was asked).
    std::set<std::string> Missing() const;

private:
    SDL_Texture* FromFile(const std::string& file, bool greyed);
    SDL_Renderer* mRenderer;
    std::unordered_map<std::string, SDL_Texture*> mTextures;  // key: file, '#' prefix when greyed
    std::unordered_map<std::string, std::string> mFiles;     // by name: its picture's file
    std::set<std::string> mUnknown;                           // names without a picture, until a new record
    std::set<std::string> mMissing;                           // every name missed
    std::size_t mRecordsSeen = 0;
};

}  // namespace engine
