#include "data/CheckData.h"

#include "data/DataConsistency.h"
#include "data/DataManager.h"

int RunCheckData(const std::string& folder, std::ostream& out) {
    LoadOutcome outcome = DataManager::StaticLoadProtoData(folder);
    if (!outcome.ok) {
        out << "failed: " << outcome.Describe() << "\n";
        return 1;
    }
    std::vector<LoadOutcome> problems = CheckConsistency(DataManager::CurrentSet());
    if (!problems.empty()) {
        for (const LoadOutcome& problem : problems) out << "failed: " << problem.Describe() << "\n";
        return 1;
    }
    for (std::string_view asset : kDataAssetNames) {
        // Counted in the published set, the one the game would read.
        out << asset << " " << AssetRowCount(DataManager::CurrentSet(), asset) << "\n";
    }
    out << "ok\n";
    return 0;
}
