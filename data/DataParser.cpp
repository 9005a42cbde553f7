#include "data/DataParser.h"

namespace DataParser {

LoadOutcome BindFailure(std::string_view typeName, int line, const BindError& error) {
    return LoadOutcome::Failure({}, line, error.message,
                                "Got error from proto class : " + std::string(typeName) + ", field : " + error.field);
}

LoadOutcome CsvFailure(const CsvError& error) { return LoadOutcome::Failure({}, error.line, error.text); }

}  // namespace DataParser
