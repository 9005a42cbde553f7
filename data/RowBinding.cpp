#include "data/RowBinding.h"

#include "engine/Log.h"

void LogBindFailure(std::string_view typeName, const BindError& error, bool logCell, std::string_view cell) {
    if (logCell) engine::Log::Message(cell);
    engine::Log::Error("Got error from proto class : " + std::string(typeName) + ", field : " + error.field);
    engine::Log::Error(error.message);
}
