// The game's languages. The value names also name the string tables ("StringTables/EN"); the
// numbers are kept in the option save.
#pragma once
#include "engine/Enum.h"

enum class SupportedLanguage { KR = 0, JP = 1, FR = 2, ES = 3, EN = 4, DE = 5, CN = 6, TW = 7, PA = 8, TU = 9, VT = 10, AR = 11, ID = 12, RU = 13, TH = 14 };
BRACKMOOR_ENUM(SupportedLanguage, KR, JP, FR, ES, EN, DE, CN, TW, PA, TU, VT, AR, ID, RU, TH)
