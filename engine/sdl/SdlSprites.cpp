/*
 * Finds a sprite's texture in two cached steps: Get turns the name into a file, then FromFile
 * turns the file into a texture. Failures are cached in both steps, so a bad name or file costs
 * one attempt. A change in the bundle record count empties the name caches, while textures stay
 * until the destructor. That has to run before the renderer is destroyed, because SDL frees a
 * renderer's textures with it.
 */
#include "engine/sdl/SdlSprites.h"

#include <SDL_image.h>

#include "engine/AssetBundles.h"
#include "engine/Log.h"
#include "engine/Resources.h"

namespace engine {
namespace {
void Desaturate(SDL_Surface* surface) {
    SDL_LockSurface(surface);
    for (int y = 0; y < surface->h; ++y) {
        // Rows start a pitch apart, which may be more than four bytes times the width.
        auto* px = reinterpret_cast<Uint8*>(surface->pixels) + y * surface->pitch;
        for (int x = 0; x < surface->w; ++x, px += 4) {
            // RGBA32 is byte order R, G, B, A on every machine.
            auto grey = static_cast<Uint8>(0.299f * px[0] + 0.587f * px[1] + 0.114f * px[2]);
            // Alpha, px[3], stays as it was. Pure red (255, 0, 0) gives 76.245, stored as 76.
            px[0] = px[1] = px[2] = grey;
        }
    }
    SDL_UnlockSurface(surface);
}

std::optional<std::string> FileOf(const std::string& name) {
    if (auto cached = AssetBundles::SpriteFile(name)) return cached;
    return Resources::FindFile(name + ".png");
}
}  // namespace

SdlSprites::~SdlSprites() {
    for (auto& [key, texture] : mTextures)
        if (texture) SDL_DestroyTexture(texture);
}

SDL_Texture* SdlSprites::Get(const std::string& name, bool greyed) {
    if (mRecordsSeen != AssetBundles::SpriteRecords()) {
        // A load found new sprites: a name missed before may have its picture now.
        mRecordsSeen = AssetBundles::SpriteRecords();
        mUnknown.clear();
        // Found names are forgotten too, since FileOf prefers a bundle file to the Resources one
        // used until now.
        mFiles.clear();
    }
    auto known = mFiles.find(name);
    if (known == mFiles.end()) {
        if (mUnknown.count(name)) return nullptr;
        auto file = FileOf(name);
        if (!file) {
            mUnknown.insert(name);
            // Unlike mUnknown this set is not cleared, so Missing can look at each earlier miss
            // again.
            mMissing.insert(name);
            return nullptr;
        }
        known = mFiles.emplace(name, *file).first;
    }
    return FromFile(known->second, greyed);
}

std::set<std::string> SdlSprites::Missing() const {
    std::set<std::string> missing;
    for (const auto& name : mMissing)
        if (!FileOf(name)) missing.insert(name);
    return missing;
}

SDL_Texture* SdlSprites::FromFile(const std::string& file, bool greyed) {
    std::string key = greyed ? "#" + file : file;
    if (auto it = mTextures.find(key); it != mTextures.end()) return it->second;
    SDL_Texture* texture = nullptr;
    if (SDL_Surface* loaded = IMG_Load(file.c_str())) {
        // Desaturate steps four bytes per pixel, so the picture must be RGBA32 first.
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        if (rgba) {
            if (greyed) Desaturate(rgba);
            texture = SDL_CreateTextureFromSurface(mRenderer, rgba);
            SDL_FreeSurface(rgba);
            if (texture) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        }
    } else {
        Log::Warning("SdlSprites: cannot read '" + file + "': " + IMG_GetError());
    }
    // A null texture is stored as well, so an unreadable file is not tried again under this key.
    mTextures.emplace(std::move(key), texture);
    return texture;
}

}  // namespace engine
