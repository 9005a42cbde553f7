// Loads the tables of a folder exactly as the game does, then checks every reference between
// them (a check the game's own load leaves to the tables), and reports each table's size.
#pragma once
#include <ostream>
#include <string>

#include "data/TableSetBuilder.h"

// Prints each load warning as "warning: <asset> line <n> column <c>: ...", then "<asset> <rows>"
// per asset and "ok", and returns 0; on a load failure or a broken reference prints each as
// "failed: <asset> line <n> column <c>: row <id>: <what is missing>" and returns 1.
int RunCheckData(const std::string& folder, std::ostream& out);
// The same over texts already read.
int CheckDataAssets(const DataAssets& assets, std::ostream& out);
