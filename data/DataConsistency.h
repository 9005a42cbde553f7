// Cross-table rules the game relies on but does not check while loading (references
// between tables, per-position and per-tier list lengths). Run by the data check tool.
#pragma once
#include <vector>

#include "data/LoadOutcome.h"
#include "data/TableSet.h"

// Every broken rule, each with its asset, line and a description.
std::vector<LoadOutcome> CheckConsistency(const TableSet& set);
