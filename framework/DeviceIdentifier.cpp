/*
 * Reads the device identifier from its file, falls back to the copy in the save store, and draws a
 * new one when neither is valid. Both sources must pass IsDeviceIdentifier before they are used. A
 * recovered or new identifier is written to the file here, while the save store is only consulted
 * for its copy.
 */
#include "framework/DeviceIdentifier.h"

#include <algorithm>
#include <random>

#include "engine/Files.h"
#include "engine/Log.h"
#include "framework/GameSaveData.h"

namespace {
constexpr size_t kLength = 32;

// Draws each digit separately from 0 to 15, both ends included. Length and lower case must agree
// with IsDeviceIdentifier, or the next load would reject the stored id.
std::string NewIdentifier() {
    std::random_device device;
    std::uniform_int_distribution<int> digit(0, 15);
    std::string id;
    for (size_t i = 0; i < kLength; ++i) id += "0123456789abcdef"[digit(device)];
    return id;
}
}  // namespace

// The match is strict: upper-case digits fail, and so does a trailing line feed, which makes 33
// characters.
bool IsDeviceIdentifier(std::string_view text) {
    return text.size() == kLength && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

std::string LoadDeviceIdentifier(const std::filesystem::path& dataDir, engine::KeyValueStore& saves) {
    auto file = dataDir / kDeviceIdFile;
    std::error_code ec;
    // The error_code overload reports failure as false instead of throwing. The answer only shapes
    // the warnings below.
    bool present = std::filesystem::exists(file, ec);
    auto text = engine::ReadFile(file);
    if (text && IsDeviceIdentifier(*text)) return *text;

    std::string kept = GameSaveData::Load(saves).CachedDeviceID;
    // Reached only when the file gave no valid id, so text that was read and isn't empty must be
    // damaged.
    std::string what = !present ? "missing" : !text ? "unreadable" : text->empty() ? "empty" : "damaged";
    if (IsDeviceIdentifier(kept)) {
        engine::Log::Warning("The device id file " + file.string() + " is " + what +
                             "; the id kept in the save store is used again and written back");
        // A failed write is logged but not fatal: the id is still returned, and the next load goes
        // through the same recovery.
        if (!engine::WriteFile(file, kept)) engine::Log::Error("The device id file " + file.string() + " cannot be written");
        return kept;
    }
    std::string id = NewIdentifier();
    // A first install has neither; a kept id that is no id is damage, whether the file is there or not.
    if (!kept.empty())
        engine::Log::Warning("The device id file " + file.string() + " is " + what +
                             " and the id kept in the save store is damaged: this device starts as a new one");
    else if (present)
        engine::Log::Warning("The device id file " + file.string() + " is " + what +
                             " and the save store keeps no id: this device starts as a new one");
    if (!engine::WriteFile(file, id)) engine::Log::Error("The device id file " + file.string() + " cannot be written");
    return id;
}
