// One text naming a set of game tables: the SHA-256 (lower-case hex) of every asset of the data
// bundle, in load order, each as its name, its length and its bytes. Two sides that hold the same
// digest read the same tables; a battle log carries it so that the backend never replays a battle
// against other tables than the ones it was played on.
#pragma once
#include <string>

#include "data/TableSetBuilder.h"

std::string TablesDigest(const DataAssets& assets);
