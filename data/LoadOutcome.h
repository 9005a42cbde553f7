// The result of loading the data tables: success, or where and why it failed.
#pragma once
#include <string>

// Also the form of a warning and of a data-check finding (not ok, with the same fields).
struct LoadOutcome {
    bool ok = true;
    std::string asset;    // the asset being read when it failed
    int line = 0;         // text line of that asset (from 1), 0 when no line applies
    std::string context;  // e.g. "Got error from proto class : MonsterProto, field : MaxHP"
    std::string error;    // the failure's own text
    std::string column;   // the column concerned, empty when none

    static LoadOutcome Success() { return {}; }
    static LoadOutcome Failure(std::string asset, int line, std::string error, std::string context = {},
                               std::string column = {}) {
        return {false, std::move(asset), line, std::move(context), std::move(error), std::move(column)};
    }
    // "monster line 4 column max_hp: Got error from proto class : ... - <error>"
    std::string Describe() const;
};
