// The game's static tables as the backend reads them (stage costs and unlocks, the nickname
// limits and bad words). Loaded once by whoever runs the backend, from the data bundle's folder;
// without them the rules that need a table refuse the call.
#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "data/TableSet.h"

namespace server {

class GameTables {
public:
    // False, with the reason in `error`, when the folder's tables do not load.
    static bool Load(const std::filesystem::path& folder, std::string& error);
    static void Set(std::shared_ptr<const TableSet> tables);
    // Null until loaded.
    static std::shared_ptr<const TableSet> Get();
};

}  // namespace server
