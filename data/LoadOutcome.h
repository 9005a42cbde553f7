// The result of loading the data tables: success, or where and why it failed.
#pragma once
#include <string>

struct LoadOutcome {
    bool ok = true;
    std::string asset;    // the asset being read when it failed
    int line = 0;         // text line of that asset (from 1), 0 when no line applies
    std::string context;  // e.g. "Got error from proto class : MonsterProto, field : MaxHP"
    std::string error;    // the failure's own text

    static LoadOutcome Success() { return {}; }
    static LoadOutcome Failure(std::string asset, int line, std::string error, std::string context = {}) {
        return {false, std::move(asset), line, std::move(context), std::move(error)};
    }
    // "monster line 4: Got error from proto class : ... - <error>"
    std::string Describe() const;
};
