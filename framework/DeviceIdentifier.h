// The device's identifier on a desktop, which has no hardware id to hand out: 32 hex digits
// drawn once per data folder and kept in its "device-id" file. The guest account is found by it,
// so a lost id would cut the player off from their progress: when the file is damaged, empty or
// gone, the id the save store kept (GameSaveData's CachedDeviceID) is taken again and written
// back, with a warning. Only when both are gone is the device new.
#pragma once
#include <filesystem>
#include <string>

namespace engine {
class KeyValueStore;
}

// The file name inside the data folder.
inline constexpr const char* kDeviceIdFile = "device-id";

std::string LoadDeviceIdentifier(const std::filesystem::path& dataDir, engine::KeyValueStore& saves);

// Whether a text is an identifier as LoadDeviceIdentifier hands them out.
bool IsDeviceIdentifier(std::string_view text);
