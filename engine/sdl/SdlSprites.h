// Sprite pictures by name, read once from <assets>/Resources/<name>.png; a greyed copy is made the
// first time one is asked for. A name without a picture is remembered as such.
#pragma once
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

private:
    SDL_Texture* Load(const std::string& name, bool greyed);
    SDL_Renderer* mRenderer;
    std::unordered_map<std::string, SDL_Texture*> mTextures;  // key: name, '#' prefix when greyed
};

}  // namespace engine
