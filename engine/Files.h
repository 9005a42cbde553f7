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

}  // namespace engine
