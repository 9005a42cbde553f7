// Which skin a skin map ("skin id -> colour -> selected") shows: the last selected entry in key
// order, skin 1 with no colour when none is selected. The player and an opponent share it.
#pragma once
#include <map>
#include <string>

struct SkinChoice {
    int skinId = 1;
    std::string suffix;  // "S<colour>", or empty
};

// Colour ids start at 1; records written before that hold colour 0, read as colour 1.
inline void NormaliseSkinColours(std::map<int, std::map<int, bool>>& hasSkin) {
    for (auto& [id, colours] : hasSkin) {
        auto old = colours.find(0);
        if (old == colours.end()) continue;
        const bool worn = old->second;
        colours.erase(old);
        colours[1] = colours[1] || worn;
    }
}

inline SkinChoice ChooseSkin(const std::map<int, std::map<int, bool>>& hasSkin) {
    SkinChoice choice;
    for (const auto& [id, colours] : hasSkin)
        for (const auto& [colour, selected] : colours)
            if (selected) {
                choice = {id, "S" + std::to_string(colour)};
                break;
            }
    return choice;
}
