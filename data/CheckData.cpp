/*
 * Turns the outcome of a load into printed lines and a return code. Both entry points load through
 * DataManager first and pass the outcome to Report, which reads the current set only after a
 * successful load and prints row counts only when the consistency check finds no problem.
 */
#include "data/CheckData.h"

#include "data/DataConsistency.h"
#include "data/DataManager.h"

namespace {
int Report(const LoadOutcome& outcome, std::ostream& out) {
    if (!outcome.ok) {
        out << "failed: " << outcome.Describe() << "\n";
        return 1;
    }
    // Counted in the published set, the one the game would read.
    const TableSet& set = DataManager::CurrentSet();
    // Printed before the check, so they show even when it fails; warnings alone still return 0.
    for (const LoadOutcome& warning : set.Warnings) out << "warning: " << warning.Describe() << "\n";
    std::vector<LoadOutcome> problems = CheckConsistency(set);
    if (!problems.empty()) {
        for (const LoadOutcome& problem : problems) out << "failed: " << problem.Describe() << "\n";
        return 1;
    }
    for (std::string_view asset : kDataAssetNames) out << asset << " " << AssetRowCount(set, asset) << "\n";
    out << "ok\n";
    return 0;
}
}  // namespace

int RunCheckData(const std::string& folder, std::ostream& out) {
    return Report(DataManager::StaticLoadProtoData(folder), out);
}

int CheckDataAssets(const DataAssets& assets, std::ostream& out) { return Report(DataManager::LoadProtoData(assets), out); }
