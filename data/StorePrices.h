// Prices of the store table read the one way the game and its backend both take them. A store
// row's price is text: gem- and gold-priced rows hold a whole amount, real-money rows a decimal
// (what the accrued-payment total counts). The daily summon's cards are priced per piece by grade.
//
//   if (auto gems = WholePrice(row.Price)) ...;   // none: the row is not offered
#pragma once
#include <optional>
#include <string_view>

#include "data/GameSettingProto.h"
#include "data/TableEnums.h"

// A whole amount of gems or gold: decimal digits only, within int range; none for anything else
// (empty, a sign, a decimal point, spaces, letters).
std::optional<int> WholePrice(std::string_view text);

// A real-money price ("0.99"): a non-negative decimal number; none otherwise.
std::optional<double> MoneyPrice(std::string_view text);

// Gold for `count` daily-summon pieces of a grade: count × that grade's card price; 0 for a
// value outside the four grades.
int CardPiecePrice(const GameSettingProto& settings, GradeType grade, int count);
