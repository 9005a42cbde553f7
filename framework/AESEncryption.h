// Text encryption of the saved login record: AES-128-CBC with PKCS#7 padding, Base64 text.
//
// The key text is a setting, "KeepFlux" unless BRACKMOOR_SAVE_KEY says otherwise at start-up; its
// UTF-8 bytes, zero-padded (or cut) to 16, are the AES key. Each encryption draws a fresh random
// IV and writes it in front of the cipher text. Records written before that used the key bytes
// as the IV and carry none; DecryptKeyAsIv reads them.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Aes.h"

struct RijndaelCipher {
    engine::AesKey Key{};
    engine::AesIv IV{};
};

class AESEncryption {
public:
    static constexpr const char* DEFAULT_KEY_TEXT = "KeepFlux";
    static constexpr const char* KEY_ENVIRONMENT_VARIABLE = "BRACKMOOR_SAVE_KEY";

    static const std::string& KeyText();
    static void SetKeyText(std::string keyText);
    // Takes the key text from BRACKMOOR_SAVE_KEY when it is set and not empty; else the default.
    static void ApplyKeyFromEnvironment();

    // Base64 of (random IV, cipher text); null only when no random IV or cipher could be had.
    static std::optional<std::string> Encrypt(std::string_view plainText, std::string_view key);
    // Null for text that is not Base64, too short, or does not decrypt under the key.
    static std::optional<std::string> Decrypt(std::string_view encryptedText, std::string_view key);
    static std::optional<std::string> DecryptKeyAsIv(std::string_view encryptedText, std::string_view key);

    static std::optional<std::vector<std::uint8_t>> Encrypt(std::span<const std::uint8_t> plainBytes, const RijndaelCipher& cipher);
    static std::optional<std::vector<std::uint8_t>> Decrypt(std::span<const std::uint8_t> encryptedData, const RijndaelCipher& cipher);
    // The key bytes of the text, with the IV equal to them.
    static RijndaelCipher GetRijndaelManaged(std::string_view secretKey);
    // 16 bytes from the system's cryptographic generator.
    static std::optional<engine::AesIv> RandomIv();
};
