#include "engine/sdl/SdlSprites.h"

#include <SDL_image.h>

#include "engine/Log.h"
#include "engine/Resources.h"

namespace engine {
namespace {
void Desaturate(SDL_Surface* surface) {
    SDL_LockSurface(surface);
    for (int y = 0; y < surface->h; ++y) {
        auto* px = reinterpret_cast<Uint8*>(surface->pixels) + y * surface->pitch;
        for (int x = 0; x < surface->w; ++x, px += 4) {
            // RGBA32 is byte order R, G, B, A on every machine.
            auto grey = static_cast<Uint8>(0.299f * px[0] + 0.587f * px[1] + 0.114f * px[2]);
            px[0] = px[1] = px[2] = grey;
        }
    }
    SDL_UnlockSurface(surface);
}
}  // namespace

SdlSprites::~SdlSprites() {
    for (auto& [key, texture] : mTextures)
        if (texture) SDL_DestroyTexture(texture);
}

SDL_Texture* SdlSprites::Get(const std::string& name, bool greyed) {
    std::string key = greyed ? "#" + name : name;
    auto it = mTextures.find(key);
    if (it != mTextures.end()) return it->second;
    SDL_Texture* texture = Load(name, greyed);
    mTextures.emplace(std::move(key), texture);
    return texture;
}

SDL_Texture* SdlSprites::Load(const std::string& name, bool greyed) {
    auto path = Resources::FindFile(name + ".png");
    if (!path) return nullptr;
    SDL_Surface* loaded = IMG_Load(path->c_str());
    if (!loaded) {
        Log::Warning("SdlSprites: cannot read '" + *path + "': " + IMG_GetError());
        return nullptr;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return nullptr;
    if (greyed) Desaturate(rgba);
    SDL_Texture* texture = SDL_CreateTextureFromSurface(mRenderer, rgba);
    SDL_FreeSurface(rgba);
    if (texture) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return texture;
}

}  // namespace engine
