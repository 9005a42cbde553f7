/*
 * Keeps one shared set of static tables behind a mutex. Load publishes a set through Set only
 * after both reading and building succeed, so a failed load leaves the previous set in place.
 */
#include "server/GameTables.h"

#include <mutex>

#include "data/DataManager.h"
#include "data/TableLoadWorker.h"

namespace server {
namespace {
std::mutex gMutex;
std::shared_ptr<const TableSet> gTables;
}  // namespace

bool GameTables::Load(const std::filesystem::path& folder, std::string& error) {
    DataAssets assets;
    LoadOutcome read = DataManager::LoadDataAssets(folder, assets);
    if (!read.ok) {
        error = read.Describe();
        return false;
    }
    auto built = TableLoadWorker::Build(assets);
    if (!built.outcome.ok || !built.set) {
        error = built.outcome.Describe();
        return false;
    }
    Set(built.set);
    return true;
}

void GameTables::Set(std::shared_ptr<const TableSet> tables) {
    std::lock_guard lock(gMutex);
    gTables = std::move(tables);
}

// The returned pointer keeps its set alive even if Set replaces it meanwhile.
std::shared_ptr<const TableSet> GameTables::Get() {
    std::lock_guard lock(gMutex);
    return gTables;
}

}  // namespace server
