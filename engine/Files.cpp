/*
 * Reads and writes whole files as raw bytes and sets a damaged database aside under a time-stamped
 * name, reporting failure through the return value.
 */
#include "engine/Files.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/DateTime.h"

namespace engine {

std::optional<std::string> ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool WriteFile(const std::filesystem::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    // Flushing before the test brings out errors of buffered writes; a failed open also ends here
    // as false.
    return static_cast<bool>(out.flush());
}

std::optional<std::filesystem::path> MoveDamagedAside(const std::filesystem::path& file) {
    DateTime now = DateTime::UtcNow();
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", now.Year(), now.Month(), now.Day(), now.Hour(),
                  now.Minute(), now.Second());
    std::string base = file.string() + ".damaged-" + stamp;
    std::string target = base;
    std::error_code ec;
    // A second damaged file within the same second gets "-1", the next "-2".
    for (int n = 1; std::filesystem::exists(target, ec) && n < 1000; ++n) target = base + "-" + std::to_string(n);
    std::filesystem::rename(file, target, ec);
    if (ec) return std::nullopt;
    // The journal files belong to the damaged file; a fresh database must not replay them.
    for (const char* suffix : {"-wal", "-shm"}) {
        std::filesystem::path companion = file.string() + suffix;
        if (std::filesystem::exists(companion, ec)) std::filesystem::rename(companion, target + suffix, ec);
        // A companion that cannot be moved is deleted, since left in place it would be taken for
        // the new database's journal.
        if (ec) std::filesystem::remove(companion, ec);
    }
    return std::filesystem::path(target);
}

}  // namespace engine
