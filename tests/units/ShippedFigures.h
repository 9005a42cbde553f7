// The figure catalogue the game ships (assets/bundles/BattlePrefab/Figures.json), read once.
#pragma once
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "units/BattleFigures.h"

// Reads and parses the file on the first call; later calls return the same pointer. Text that does
// not parse gives null, which is kept as well, so callers have to check the result.
inline std::shared_ptr<const FigureCatalogue> ShippedFigures() {
    static std::shared_ptr<const FigureCatalogue> figures = [] {
        std::ifstream in(std::string(BRACKMOOR_SOURCE_DIR) + "/assets/bundles/BattlePrefab/Figures.json");
        std::stringstream text;
        text << in.rdbuf();
        std::string error;
        auto parsed = FigureCatalogue::Parse(text.str(), error);
        return parsed ? std::make_shared<const FigureCatalogue>(std::move(*parsed)) : nullptr;
    }();
    return figures;
}
