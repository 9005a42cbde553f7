// Sound clips' files: the WAV reader and where a clip's file is found.
#include "engine/SoundFiles.h"

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "TempFolder.h"
#include "engine/AssetBundles.h"
#include "engine/Resources.h"

using namespace engine;

namespace {
// Least significant byte first, as WAV stores its numbers: 4 becomes the bytes 4, 0, 0, 0.
std::string U32(uint32_t v) {
    return {static_cast<char>(v & 255), static_cast<char>(v >> 8 & 255), static_cast<char>(v >> 16 & 255),
            static_cast<char>(v >> 24 & 255)};
}
std::string U16(uint16_t v) { return {static_cast<char>(v & 255), static_cast<char>(v >> 8)}; }

// The size field counts the body without the padding byte: "odd" is stored with size 3 but takes 8
// + 4 = 12 bytes.
std::string Chunk(const std::string& id, const std::string& body) {
    std::string c = id + U32(static_cast<uint32_t>(body.size())) + body;
    if (body.size() % 2) c += '\0';
    return c;
}
// The alignment is the size of one sample across all channels: 16-bit stereo gives 2 * 16 / 8 = 4
// bytes, and at 4 Hz a byte rate of 16.
std::string Fmt(uint16_t format, uint16_t channels, uint32_t rate, uint16_t bits) {
    uint16_t align = static_cast<uint16_t>(channels * bits / 8);
    return Chunk("fmt ", U16(format) + U16(channels) + U32(rate) + U32(rate * align) + U16(align) + U16(bits));
}
// The outer size covers the four letters of WAVE as well as the chunks.
std::string Riff(const std::string& chunks) { return "RIFF" + U32(static_cast<uint32_t>(4 + chunks.size())) + "WAVE" + chunks; }
std::string Samples16(std::initializer_list<int16_t> values) {
    std::string s;
    for (int16_t v : values) s += U16(static_cast<uint16_t>(v));
    return s;
}
}  // namespace

TEST(SoundFilesTest, AWavFileGivesItsLengthAndItsSamplesMixedToOneChannel) {
    // Stereo 16-bit at 4 Hz after an odd-sized chunk the reader must step over with its padding.
    std::string stereo = Riff(Chunk("LIST", "odd") + Fmt(1, 2, 4, 16) +
                              Chunk("data", Samples16({16384, -16384, 32767, 32767, -32768, 0, 0, 0})));
    auto samples = ReadWav(stereo);
    ASSERT_TRUE(samples);
    EXPECT_EQ(samples->rate, 4);
    EXPECT_EQ(samples->channels, 2);
    ASSERT_EQ(samples->mono.size(), 4u);
    // Each result is the mean of a left and right pair: 16384 and -16384 cancel to 0, and the
    // third pair, -32768 and 0, gives -16384, which is -0.5 of full scale.
    EXPECT_FLOAT_EQ(samples->mono[0], 0);
    EXPECT_NEAR(samples->mono[1], 1, 1e-4);
    EXPECT_FLOAT_EQ(samples->mono[2], -0.5f);
    // Four stereo pairs at 4 Hz last one second; the eight single values are not what counts.
    EXPECT_FLOAT_EQ(samples->Seconds(), 1);
    EXPECT_FLOAT_EQ(*WavSeconds(stereo), 1);

    // Mono 8-bit at 2 Hz: 128 is silence.
    auto bytes = ReadWav(Riff(Fmt(1, 1, 2, 8) + Chunk("data", std::string{'\x80', '\xff', '\x00'})));
    ASSERT_TRUE(bytes);
    ASSERT_EQ(bytes->mono.size(), 3u);
    EXPECT_FLOAT_EQ(bytes->mono[0], 0);
    // Eight-bit samples are unsigned around 128, so byte 0 becomes (0 - 128) / 128 = -1.
    EXPECT_FLOAT_EQ(bytes->mono[2], -1);
    EXPECT_FLOAT_EQ(bytes->Seconds(), 1.5f);
}

TEST(SoundFilesTest, WhatIsNoWavFileWeReadIsRefusedAndACutOneReadsAsFarAsItGoes) {
    // A sound data chunk shared by the cases below, so that the header or the order of chunks is
    // what gets them refused.
    const std::string data = Chunk("data", Samples16({1, 2, 3, 4}));
    struct Case {
        const char* why;
        std::string bytes;
    };
    for (const Case& c : {Case{"empty", ""}, Case{"not RIFF", "RIFX" + U32(4) + "WAVE"},
                          Case{"not WAVE", Riff("").replace(8, 4, "AVI ")},
                          Case{"compressed", Riff(Fmt(2, 1, 8000, 4) + data)},
                          Case{"24-bit", Riff(Fmt(1, 1, 8000, 24) + data)},
                          Case{"no channels", Riff(Fmt(1, 0, 8000, 16) + data)},
                          Case{"no rate", Riff(Fmt(1, 1, 0, 16) + data)},
                          Case{"data before its format", Riff(data + Fmt(1, 1, 8000, 16))},
                          Case{"no data", Riff(Fmt(1, 1, 8000, 16))},
                          Case{"a format chunk longer than the file", Riff(Fmt(1, 1, 8000, 16).substr(0, 12))}}) {
        SCOPED_TRACE(c.why);
        // The full reader and the length-only function must agree on what they refuse.
        EXPECT_FALSE(ReadWav(c.bytes));
        EXPECT_FALSE(WavSeconds(c.bytes));
    }
    // A data chunk that claims more than the file holds: what is there.
    std::string cut = Riff(Fmt(1, 1, 4, 16) + Chunk("data", Samples16({1, 2, 3, 4}))).substr(0, 44 + 4);
    ASSERT_TRUE(ReadWav(cut));
    // The 44 bytes kept are 12 of RIFF header, 24 of format chunk and 8 of data header; the 4
    // after them hold two 16-bit samples, although the chunk claims four.
    EXPECT_EQ(ReadWav(cut)->mono.size(), 2u);
    EXPECT_FLOAT_EQ(*WavSeconds(cut), 0.5f);
}

TEST(SoundFilesTest, AClipPlaysFromTheBundleItsLoadNamedElseFromResources) {
    TempFolder folder;
    // Five samples at 10 Hz last 0.5 s, while the bundle's copy has ten and lasts 1 s, so the
    // length tells which file was read.
    const std::string wav = Riff(Fmt(1, 1, 10, 16) + Chunk("data", Samples16({0, 1, 2, 3, 4})));
    folder.Write("assets/Resources/Sound/Both.wav", wav);
    // These four letters are no playable sound; the lookup needs only a file of that name.
    folder.Write("assets/Resources/Sound/OnlyHere.ogg", "OggS");
    folder.Write("cache/BattleSound/Both.wav",  // twice as long
                 Riff(Fmt(1, 1, 10, 16) + Chunk("data", Samples16({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}))));
    // Both folders are static settings that outlast the test. The checks after them are EXPECTs,
    // which carry on after a failure, so the resets at the end are still reached.
    Resources::SetAssetsFolder(folder / "assets");
    AssetBundles::SetCacheFolder(folder / "cache");

    EXPECT_EQ(AudioClipFile({"Both", 0, "BattleSound"}), folder / "cache/BattleSound/Both.wav");
    EXPECT_EQ(AudioClipFile({"Both", 0}), folder / "assets/Resources/Sound/Both.wav");
    EXPECT_EQ(AudioClipFile({"OnlyHere", 0, "BattleSound"}), folder / "assets/Resources/Sound/OnlyHere.ogg")
        << "a clip the bundle lacks falls back to Resources";
    EXPECT_FALSE(AudioClipFile({"Nowhere", 0, "BattleSound"}));
    // Names that would leave their folders find nothing.
    EXPECT_FALSE(AudioClipFile({"../Resources/Sound/Both", 0, "BattleSound"}));
    // A bundle name that climbs out is passed over rather than failing the lookup, so the clip
    // still comes from Resources.
    EXPECT_EQ(AudioClipFile({"Both", 0, "../assets"}), folder / "assets/Resources/Sound/Both.wav");
    EXPECT_FALSE(AudioClipFile({"", 0}));

    AudioClip loaded = LoadAudioClip("BattleSound", "Both");
    EXPECT_EQ(loaded.name, "Both");
    EXPECT_EQ(loaded.bundle, "BattleSound");
    EXPECT_FLOAT_EQ(loaded.length, 1.0f);
    // An empty bundle name goes to Resources, where the shorter copy lies.
    EXPECT_FLOAT_EQ(LoadAudioClip("", "Both").length, 0.5f);
    EXPECT_FLOAT_EQ(LoadAudioClip("", "OnlyHere").length, 0) << "an OGG file's length is not known here";
    // A clip without a file still loads, with length 0, so a zero length does not tell a missing
    // file from an OGG one.
    EXPECT_FLOAT_EQ(LoadAudioClip("", "Nowhere").length, 0);
    Resources::SetAssetsFolder("assets");
    AssetBundles::Reset();
}
