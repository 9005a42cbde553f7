// Reading the argument of a lobby event: the text of a common event with an argument, as a page
// number within bounds, a whole number or a fraction. An event without one, or whose text does
// not read as asked, is ignored by its handler with a warning naming it.
#pragma once
#include <optional>
#include <string>

#include "framework/EventRecords.h"

namespace LobbyEventArgs {

// The argument text, or none (with a warning naming `handler`).
std::optional<std::string> Text(const EventPtr& record, const char* handler);
std::optional<int> Number(const EventPtr& record, const char* handler);
// A page number within [first, last].
std::optional<int> Page(const EventPtr& record, const char* handler, int first, int last);
std::optional<float> Fraction(const EventPtr& record, const char* handler);

}  // namespace LobbyEventArgs
