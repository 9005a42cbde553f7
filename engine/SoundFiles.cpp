/*
 * Decodes PCM WAV bytes and finds a clip's file on disk. ReadWav and WavSeconds share Parse, which
 * checks channels, rate and bit depth, so both can divide by them without further tests.
 * LoadAudioClip chains the file lookup, the read and the length; a failure at any step still
 * returns a clip, with length 0.
 */
#include "engine/SoundFiles.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>

#include "engine/AssetBundles.h"
#include "engine/Files.h"
#include "engine/Resources.h"

namespace engine {
namespace {
// The data is a view into the parsed bytes and must not outlive them.
struct Format {
    int channels = 0, rate = 0, bits = 0;
    std::string_view data;
};

// Going through unsigned char keeps bytes above 127 from sign-extending over the higher ones.
// Bytes 68, 172, 0, 0 give 68 + 172 * 256 = 44100. The caller makes sure four bytes are there.
uint32_t Le32(std::string_view b, std::size_t at) {
    auto u = [&](std::size_t i) { return static_cast<uint32_t>(static_cast<unsigned char>(b[at + i])); };
    return u(0) | u(1) << 8 | u(2) << 16 | u(3) << 24;
}
uint16_t Le16(std::string_view b, std::size_t at) {
    return static_cast<uint16_t>(static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8);
}

// The format and the sample bytes of a PCM WAV file, its chunks walked within the bytes it has.
std::optional<Format> Parse(std::string_view b) {
    if (b.size() < 12 || b.substr(0, 4) != "RIFF" || b.substr(8, 4) != "WAVE") return std::nullopt;
    Format f;
    bool haveFormat = false;
    for (std::size_t at = 12; at + 8 <= b.size();) {
        std::string_view id = b.substr(at, 4);
        std::size_t size = Le32(b, at + 4), body = at + 8;
        // The loop condition keeps body within the bytes, so the subtraction can't wrap; adding a
        // huge size to body could.
        if (size > b.size() - body) {
            if (id != "data") return std::nullopt;
            size = b.size() - body;  // a data chunk cut short: what is there
        }
        if (id == "fmt ") {
            // The last field read ends at byte 16 of the chunk.
            if (size < 16 || Le16(b, body) != 1) return std::nullopt;  // PCM only
            f.channels = Le16(b, body + 2);
            f.rate = static_cast<int>(Le32(b, body + 4));
            f.bits = Le16(b, body + 14);
            haveFormat = true;
        } else if (id == "data") {
            // Samples can't be interpreted before their format is known, so the format chunk must
            // come first.
            if (!haveFormat) return std::nullopt;
            f.data = b.substr(body, size);
            if (f.channels < 1 || f.rate < 1 || (f.bits != 8 && f.bits != 16)) return std::nullopt;
            return f;
        }
        // A chunk of size 5 takes 6 bytes, and without the pad the next id would be read one byte
        // early.
        at = body + size + (size & 1);  // chunks are padded to an even size
    }
    return std::nullopt;
}

// Names such as "a/b" or "../a" are refused before they are joined to a folder.
bool SafePart(const std::string& part) {
    return !part.empty() && part.find('/') == std::string::npos && part.find('\\') == std::string::npos &&
           part.find("..") == std::string::npos;
}
}  // namespace

std::optional<SoundSamples> ReadWav(std::string_view bytes) {
    auto f = Parse(bytes);
    if (!f) return std::nullopt;
    SoundSamples out;
    out.rate = f->rate;
    out.channels = f->channels;
    // Bytes per frame: 16-bit stereo takes 4, so 10 bytes hold 2 frames and the last 2 bytes are
    // dropped.
    std::size_t width = static_cast<std::size_t>(f->bits / 8) * static_cast<std::size_t>(f->channels);
    std::size_t frames = f->data.size() / width;
    out.mono.resize(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        float sum = 0;
        for (int c = 0; c < f->channels; ++c) {
            std::size_t at = i * width + static_cast<std::size_t>(c) * static_cast<std::size_t>(f->bits / 8);
            // 16-bit samples are signed, 8-bit ones unsigned around 128; both scale so that the
            // lowest value gives -1.
            sum += f->bits == 16 ? static_cast<float>(static_cast<int16_t>(Le16(f->data, at))) / 32768.0f
                                 : (static_cast<float>(static_cast<unsigned char>(f->data[at])) - 128) / 128.0f;
        }
        // The average, unlike the sum, keeps the mix within the range of one channel.
        out.mono[i] = sum / static_cast<float>(f->channels);
    }
    return out;
}

std::optional<float> WavSeconds(std::string_view bytes) {
    auto f = Parse(bytes);
    if (!f) return std::nullopt;
    // Rounds down to whole frames as ReadWav does: 88200 bytes of 16-bit mono at 44100 make 1
    // second.
    double frames = static_cast<double>(f->data.size()) / (f->bits / 8 * f->channels);
    return static_cast<float>(std::floor(frames) / f->rate);
}

// The bundle's cache folder comes before Resources, and .ogg before .wav in each. A refused bundle
// name skips only the cache; a refused clip name ends the search.
std::optional<std::string> AudioClipFile(const AudioClip& clip) {
    if (!SafePart(clip.name)) return std::nullopt;
    if (!clip.bundle.empty() && SafePart(clip.bundle)) {
        std::filesystem::path folder = std::filesystem::path(AssetBundles::CacheFolder()) / clip.bundle;
        for (const char* ext : {".ogg", ".wav"}) {
            // With an error code, a missing or unreadable path tests false instead of throwing.
            std::error_code ec;
            auto file = folder / (clip.name + ext);
            if (std::filesystem::is_regular_file(file, ec)) return file.string();
        }
    }
    for (const char* ext : {".ogg", ".wav"})
        if (auto path = Resources::FindFile("Sound/" + clip.name + ext)) return path;
    return std::nullopt;
}

AudioClip LoadAudioClip(const std::string& bundle, const std::string& name) {
    AudioClip clip{name, 0, bundle};
    // An .ogg file doesn't parse as WAV, so its clip keeps length 0.
    if (auto file = AudioClipFile(clip))
        if (auto bytes = ReadFile(*file))
            if (auto seconds = WavSeconds(*bytes)) clip.length = *seconds;
    return clip;
}

}  // namespace engine
