// Whole-file reads and writes in binary mode.
#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// The file's bytes, or nothing when it cannot be opened.
std::optional<std::string> ReadFile(const std::filesystem::path& file);
// Replaces the file's contents; false when the write fails.
bool WriteFile(const std::filesystem::path& file, const std::string& text);
// Renames a damaged database file to "<file>.damaged-<UTC time>" (a number added when that is
// taken), its "-wal" and "-shm" journal files with it, so it is kept and a fresh one can be made
// in its place. The new name, or nothing when the rename fails.
std::optional<std::filesystem::path> MoveDamagedAside(const std::filesystem::path& file);

}  // namespace engine
