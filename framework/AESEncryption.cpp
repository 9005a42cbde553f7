/*
 * Turns text into Base64 records and back; the span overloads do the AES step and the string
 * overloads handle the record around it. GetRijndaelManaged builds the key, with the IV equal to
 * it, and the string Encrypt and Decrypt then replace that IV with the record's own. The current
 * key text is shared by the whole process, but the cipher methods use only the key they are
 * passed. Failures come back as nullopt.
 */
#include "framework/AESEncryption.h"

#include <openssl/rand.h>

#include <algorithm>
#include <cstdlib>

#include "engine/Base64.h"
#include "engine/Log.h"

namespace {
std::string& CurrentKeyText() {
    static std::string key = AESEncryption::DEFAULT_KEY_TEXT;
    return key;
}

// The span only views the text, which must outlive it.
std::span<const std::uint8_t> Bytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

std::string Text(const std::vector<std::uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }
}  // namespace

const std::string& AESEncryption::KeyText() { return CurrentKeyText(); }

void AESEncryption::SetKeyText(std::string keyText) { CurrentKeyText() = std::move(keyText); }

void AESEncryption::ApplyKeyFromEnvironment() {
    const char* value = std::getenv(KEY_ENVIRONMENT_VARIABLE);
    if (!value || !*value) {
        // This also replaces a key text set earlier through SetKeyText.
        SetKeyText(DEFAULT_KEY_TEXT);
        return;
    }
    std::string key = value;
    if (key.size() > engine::AesKey{}.size())
        engine::Log::Warning(std::string("AESEncryption: ") + KEY_ENVIRONMENT_VARIABLE + " is longer than 16 bytes; only the first 16 count");
    SetKeyText(std::move(key));
}

RijndaelCipher AESEncryption::GetRijndaelManaged(std::string_view secretKey) {
    RijndaelCipher cipher;
    auto bytes = Bytes(secretKey);
    // The key starts zeroed, so short text leaves zeros behind it: "KeepFlux" fills bytes 0 to 7
    // and 8 to 15 stay zero.
    std::copy_n(bytes.begin(), std::min(bytes.size(), cipher.Key.size()), cipher.Key.begin());
    cipher.IV = cipher.Key;
    return cipher;
}

std::optional<engine::AesIv> AESEncryption::RandomIv() {
    engine::AesIv iv{};
    if (RAND_bytes(iv.data(), static_cast<int>(iv.size())) != 1) return std::nullopt;
    return iv;
}

std::optional<std::vector<std::uint8_t>> AESEncryption::Encrypt(std::span<const std::uint8_t> plainBytes, const RijndaelCipher& cipher) {
    return engine::AesEncrypt(cipher.Key, cipher.IV, plainBytes);
}

std::optional<std::vector<std::uint8_t>> AESEncryption::Decrypt(std::span<const std::uint8_t> encryptedData, const RijndaelCipher& cipher) {
    return engine::AesDecrypt(cipher.Key, cipher.IV, encryptedData);
}

std::optional<std::string> AESEncryption::Encrypt(std::string_view plainText, std::string_view key) {
    RijndaelCipher cipher = GetRijndaelManaged(key);
    auto iv = RandomIv();
    if (!iv) {
        engine::Log::Error("AESEncryption: the system gave no random bytes for the IV");
        return std::nullopt;
    }
    cipher.IV = *iv;
    auto sealed = Encrypt(Bytes(plainText), cipher);
    if (!sealed) return std::nullopt;
    // The reader needs the same IV, so it leads the record. A 5-byte text pads to one 16-byte
    // block and makes a 32-byte record.
    std::vector<std::uint8_t> record(cipher.IV.begin(), cipher.IV.end());
    record.insert(record.end(), sealed->begin(), sealed->end());
    return engine::Base64Encode(record);
}

std::optional<std::string> AESEncryption::Decrypt(std::string_view encryptedText, std::string_view key) {
    auto record = engine::Base64Decode(encryptedText);
    RijndaelCipher cipher = GetRijndaelManaged(key);
    // The least is 32 bytes, an IV and one block, since padding gives even empty text a block.
    if (!record || record->size() < 2 * cipher.IV.size()) return std::nullopt;
    std::copy_n(record->begin(), cipher.IV.size(), cipher.IV.begin());
    auto plain = Decrypt(std::span<const std::uint8_t>(*record).subspan(cipher.IV.size()), cipher);
    if (!plain) return std::nullopt;
    return Text(*plain);
}

// The whole decoded record is cipher text here. Nothing in a record marks its kind, so the caller
// must choose between this and Decrypt.
std::optional<std::string> AESEncryption::DecryptKeyAsIv(std::string_view encryptedText, std::string_view key) {
    auto record = engine::Base64Decode(encryptedText);
    if (!record || record->empty()) return std::nullopt;
    auto plain = Decrypt(*record, GetRijndaelManaged(key));
    if (!plain) return std::nullopt;
    return Text(*plain);
}
