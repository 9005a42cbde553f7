// Checks a screenshot: png_check FILE WIDTH HEIGHT [X,Y ...] passes when FILE is a PNG of that
// size showing something (several distinct colours, none covering nearly all of it) and, when
// points are given (reference pixels of the 720x1280 screen, origin bottom-left, fitted into the
// window as the game fits it), the pixels at those points all differ in colour. A point written
// X,Y=RRGGBB must also show that colour, give or take a little on each channel (a highlight
// that must be drawn undimmed, above a dark cover). With --icons anywhere among the arguments the
// picture must also have the colour variety of drawn icons (shaded pictures, not flat boxes).
#include <algorithm>
#include <cstdio>
#include <vector>
#include <cstdlib>
#include <string>
#include <unordered_map>

#include <SDL.h>
#include <SDL_image.h>

// How far a channel may stray from an expected colour (scaling blends edges a little).
constexpr int COLOUR_SLACK = 12;
// Distinct colours a screen of icons shows at least: the title and a battle drawn as boxes with their
// labels give 450 to 900; drawn with the shipped pictures they give 2,000 and more.
constexpr std::size_t ICON_COLOURS = 1500;

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: png_check FILE WIDTH HEIGHT [X,Y ...]\n");
        return 2;
    }
    bool icons = false;
    for (int i = 4; i < argc; ++i)
        if (std::string(argv[i]) == "--icons") {
            icons = true;
            for (int j = i; j + 1 < argc; ++j) argv[j] = argv[j + 1];
            --argc;
            break;
        }
    int width = std::atoi(argv[2]), height = std::atoi(argv[3]);
    SDL_Surface* loaded = IMG_Load(argv[1]);
    if (!loaded) {
        std::fprintf(stderr, "png_check: cannot read %s: %s\n", argv[1], IMG_GetError());
        return 1;
    }
    SDL_Surface* image = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!image) return 1;
    int failures = 0;
    if (image->w != width || image->h != height) {
        std::fprintf(stderr, "png_check: %dx%d, expected %dx%d\n", image->w, image->h, width, height);
        ++failures;
    }
    std::unordered_map<Uint32, long> counts;
    for (int y = 0; y < image->h; ++y) {
        auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(image->pixels) + y * image->pitch);
        for (int x = 0; x < image->w; ++x) ++counts[row[x]];
    }
    long most = 0;
    for (auto& [colour, n] : counts) most = n > most ? n : most;
    long total = static_cast<long>(image->w) * image->h;
    std::printf("png_check: %dx%d, %zu colours, the commonest on %.0f%%\n", image->w, image->h, counts.size(),
                total ? 100.0 * most / total : 0.0);
    if (counts.size() < 4) {
        std::fprintf(stderr, "png_check: blank picture\n");
        ++failures;
    }
    if (icons && counts.size() < ICON_COLOURS) {
        std::fprintf(stderr, "png_check: %zu colours: boxes, not pictures (at least %zu expected)\n", counts.size(), ICON_COLOURS);
        ++failures;
    }
    if (most > total * 95 / 100) {
        std::fprintf(stderr, "png_check: one colour covers nearly everything\n");
        ++failures;
    }
    // The reference screen fitted whole into the picture, centred.
    const float scale = std::min(image->w / 720.0f, image->h / 1280.0f);
    const float offsetX = (image->w - 720 * scale) / 2, offsetY = (image->h - 1280 * scale) / 2;
    std::vector<Uint32> seen;
    for (int i = 4; i < argc; ++i) {
        float x = 0, y = 0;
        unsigned expected = 0;
        const int fields = std::sscanf(argv[i], "%f,%f=%6x", &x, &y, &expected);
        if (fields < 2) {
            std::fprintf(stderr, "png_check: bad point %s\n", argv[i]);
            ++failures;
            continue;
        }
        int px = static_cast<int>(offsetX + x * scale), py = static_cast<int>(offsetY + (1280 - y) * scale);
        if (px < 0 || py < 0 || px >= image->w || py >= image->h) {
            std::fprintf(stderr, "png_check: point %s is outside the picture\n", argv[i]);
            ++failures;
            continue;
        }
        Uint32 colour = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(image->pixels) + py * image->pitch)[px];
        Uint8 r = 0, g = 0, b = 0;
        SDL_GetRGB(colour, image->format, &r, &g, &b);
        std::printf("png_check: %s is %02x%02x%02x\n", argv[i], r, g, b);
        if (fields == 3) {
            const int want[] = {static_cast<int>(expected >> 16 & 0xff), static_cast<int>(expected >> 8 & 0xff),
                                static_cast<int>(expected & 0xff)};
            const int got[] = {r, g, b};
            for (int c = 0; c < 3; ++c)
                if (std::abs(want[c] - got[c]) > COLOUR_SLACK) {
                    std::fprintf(stderr, "png_check: the point %s shows another colour\n", argv[i]);
                    ++failures;
                    break;
                }
        }
        if (std::find(seen.begin(), seen.end(), colour) != seen.end()) {
            std::fprintf(stderr, "png_check: the point %s has the colour of an earlier point\n", argv[i]);
            ++failures;
        }
        seen.push_back(colour);
    }
    SDL_FreeSurface(image);
    return failures ? 1 : 0;
}
