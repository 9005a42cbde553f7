// The table dialect and row binding: one asset of the data bundle, read as the load reads it.
// Input: the asset name ("monster", "gamesetting", ...) on the first line, then the asset's text.
// Rules: a failed load names the asset and a line of the text; a table never holds more rows than
// the text has lines.
#include <algorithm>

#include "FuzzSupport.h"
#include "data/TableSetBuilder.h"
#include "engine/Log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetEchoLevel(99);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto [name, text] = fuzz::SplitFirstLine(fuzz::Text(data, size));
    std::string_view asset = fuzz::PickName(name, kDataAssetNames);
    TableSet set;
    LoadOutcome outcome = BuildOneTable(asset, text, set);
    // Every piece between line ends is a line, so the text has one more line than it has ends.
    const auto lineCount = static_cast<int>(1 + std::count(text.begin(), text.end(), '\n') +
                                            std::count(text.begin(), text.end(), '\r'));
    if (!outcome.ok) {
        fuzz::Check(outcome.asset == asset, "a failed load names its asset");
        fuzz::Check(outcome.line >= 0 && outcome.line <= lineCount, "a failed load names a line of the text");
        fuzz::Check(!outcome.Describe().empty(), "a failed load describes itself");
        return 0;
    }
    fuzz::Check(static_cast<int>(AssetRowCount(set, asset)) <= lineCount, "no more rows than lines");
    return 0;
}
