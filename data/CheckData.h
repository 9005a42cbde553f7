// Loads the tables of a folder exactly as the game does and reports each table's size.
#pragma once
#include <ostream>
#include <string>

// Prints "<asset> <rows>" per asset, then "ok", and returns 0; on a failure prints the
// asset, line and error and returns 1.
int RunCheckData(const std::string& folder, std::ostream& out);
