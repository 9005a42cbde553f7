/*
 * Opens, appends to and closes the file on each call, so no stream is kept between events.
 */
#include "backend/ServiceEventLog.h"

#include <filesystem>
#include <fstream>

#include "engine/Application.h"
#include "engine/Log.h"

void AppendServiceEvent(const std::string& fileName, const engine::Json& line) {
    std::filesystem::path path = std::filesystem::path(engine::Application::persistentDataPath) / fileName;
    std::error_code error;
    // The error_code overload does not throw when the folder can't be made; the stream check below
    // then reports it.
    std::filesystem::create_directories(path.parent_path(), error);
    std::ofstream out(path, std::ios::app | std::ios::binary);
    if (out) out << line.dump() << '\n';
    if (!out) engine::Log::Warning("Cannot append to " + path.string());
}
