// The sounds the game ships (made by tools/assetgen/sounds.mjs): every clip the code and the tables
// name is there at its real length, every clip peaks at -1 dBFS, the one-shots sound equally loud
// and the music loops without a click.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <numeric>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle/BattleEffectCatalogue.h"
#include "battle/BattleManager.h"
#include "data/DataManager.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/SoundFiles.h"
#include "framework/SoundClips.h"

namespace fs = std::filesystem;

namespace {
// The path comes from a compile-time macro, so the tests find the assets whatever folder they are
// run from.
const fs::path kAssets = fs::path(BRACKMOOR_SOURCE_DIR) / "assets";
const fs::path kResources = kAssets / "Resources/Sound", kBundle = kAssets / "bundles/BattleSound";

struct Clip {
    std::string name;
    engine::SoundSamples sound;
};

// Every shipped clip, read once.
const std::vector<Clip>& Shipped() {
    // The lambda runs on the first call only and later calls share its result. A WAV that cannot
    // be read is therefore reported in whichever test asks first.
    static const std::vector<Clip> clips = [] {
        std::vector<Clip> all;
        for (const fs::path& folder : {kResources, kBundle})
            for (const auto& entry : fs::directory_iterator(folder)) {
                if (entry.path().extension() != ".wav") continue;
                auto bytes = engine::ReadFile(entry.path());
                // A file that cannot be opened gives nullopt just like one that cannot be parsed,
                // so the one expectation below covers both.
                auto sound = bytes ? engine::ReadWav(*bytes) : std::nullopt;
                EXPECT_TRUE(sound) << entry.path() << " is not a WAV file we read";
                if (sound) all.push_back({entry.path().stem().string(), std::move(*sound)});
            }
        // Directory iteration has no fixed order. Sorting by name keeps failure output the same
        // from run to run.
        std::sort(all.begin(), all.end(), [](const Clip& a, const Clip& b) { return a.name < b.name; });
        return all;
    }();
    return clips;
}

// rfind with position 0 can match only at the start, which makes it a prefix test. "BattleBGM_"
// needs its own check because its "BGM_" sits further in.
bool IsMusic(const std::string& name) { return name.rfind("BGM_", 0) == 0 || name.rfind("BattleBGM_", 0) == 0; }

// An empty signal gives 0, whose logarithm is minus infinity, so it fails the peak test instead of
// passing unnoticed.
double Peak(const std::vector<float>& x) {
    double peak = 0;
    for (float v : x) peak = std::max(peak, static_cast<double>(std::abs(v)));
    return peak;
}

// One biquad section over the whole signal.
std::vector<double> Biquad(const std::vector<double>& x, double b0, double b1, double b2, double a0, double a1, double a2) {
    std::vector<double> y(x.size());
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        // Dividing by a0 here lets callers pass coefficients that are not normalised.
        double v = (b0 * x[i] + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2) / a0;
        // The order matters: each older value must be saved before the newer one overwrites it.
        x2 = x1, x1 = x[i], y2 = y1, y1 = v;
        y[i] = v;
    }
    return y;
}

// Loudness in dB as ITU-R BS.1770 measures it (K-weighting, an absolute gate at -70 and a relative
// one 10 dB under the mean), on 100 ms blocks 25 ms apart, as short clips need.
double Loudness(const engine::SoundSamples& s) {
    const double rate = s.rate, pi = 3.14159265358979323846;
    std::vector<double> x(s.mono.begin(), s.mono.end());
    // A is the square root of the shelf's gain, hence the 40: 4 dB gives about 1.259, and its
    // square, 1.585, is the boost at high frequencies.
    double A = std::pow(10, 3.999843853973347 / 40), w0 = 2 * pi * 1681.974450955533 / rate;
    double alpha = std::sin(w0) / (2 * 0.7071752369554196), c = std::cos(w0), sA = std::sqrt(A);
    x = Biquad(x, A * (A + 1 + (A - 1) * c + 2 * sA * alpha), -2 * A * (A - 1 + (A + 1) * c),
               A * (A + 1 + (A - 1) * c - 2 * sA * alpha), A + 1 - (A - 1) * c + 2 * sA * alpha,
               2 * (A - 1 - (A + 1) * c), A + 1 - (A - 1) * c - 2 * sA * alpha);
    // The second stage is a high-pass near 38 Hz. Its three b coefficients add up to 0, so a
    // constant offset adds nothing to the loudness.
    w0 = 2 * pi * 38.13547087602444 / rate;
    alpha = std::sin(w0) / (2 * 0.5003270373238773);
    double k = std::cos(w0);
    x = Biquad(x, (1 + k) / 2, -(1 + k), (1 + k) / 2, 1 + alpha, -2 * k, 1 - alpha);
    // At 48000 Hz a block is 4800 samples and a hop 1200.
    std::size_t block = static_cast<std::size_t>(std::lround(0.1 * rate)), hop = static_cast<std::size_t>(std::lround(0.025 * rate));
    // A clip shorter than 100 ms is measured as a single block of its own length, where the
    // standard's fixed blocks would give it no value.
    std::size_t size = std::min(block, x.size());
    std::vector<double> powers;
    for (std::size_t at = 0; at + size <= x.size(); at += hop) {
        double sum = 0;
        for (std::size_t i = at; i < at + size; ++i) sum += x[i] * x[i];
        powers.push_back(sum / static_cast<double>(size));
        if (size < block) break;
    }
    // The floor of 1e-20 keeps the logarithm finite for digital silence, which comes out near
    // -200.7 dB and falls to the first gate.
    auto dB = [](double p) { return -0.691 + 10 * std::log10(std::max(p, 1e-20)); };
    std::erase_if(powers, [&](double p) { return dB(p) <= -70; });
    // With every block gated there is nothing to average, and the division below would be by zero.
    if (powers.empty()) return -INFINITY;
    // The mean is taken over powers, not decibels. Powers 0.1 and 0.001 average to about -13.7 dB,
    // so the gate sits at -23.7, the second block (-30.7) drops out and the result is -10.7.
    double relative = dB(std::accumulate(powers.begin(), powers.end(), 0.0) / static_cast<double>(powers.size())) - 10;
    std::erase_if(powers, [&](double p) { return dB(p) <= relative; });
    return dB(std::accumulate(powers.begin(), powers.end(), 0.0) / static_cast<double>(powers.size()));
}

std::optional<float> SecondsOf(const fs::path& file) {
    auto bytes = engine::ReadFile(file);
    return bytes ? engine::WavSeconds(*bytes) : std::nullopt;
}
}  // namespace

TEST(ShippedSounds, EveryClipTheGameNamesIsShippedAtItsRealLength) {
    engine::Log::SetEchoLevel(99);
    // The sound manager's slots.
    for (BgmSoundType type : engine::EnumInfo<BgmSoundType>::values)
        if (type != BgmSoundType::None) {
            // A missing file gives nullopt, which fails the first half of the condition before
            // anything is dereferenced.
            auto seconds = SecondsOf(kResources / (std::string(SoundClips::MusicName(type)) + ".wav"));
            EXPECT_TRUE(seconds && *seconds > 1) << "music " << SoundClips::MusicName(type);
        }
    for (EffectSoundType type : engine::EnumInfo<EffectSoundType>::values)
        if (type != EffectSoundType::None) {
            auto seconds = SecondsOf(kResources / (std::string(SoundClips::EffectName(type)) + ".wav"));
            EXPECT_TRUE(seconds && *seconds > 0.05f) << "interface sound " << SoundClips::EffectName(type);
        }
    // The effect catalogue's sounds, as long as it says they are.
    auto text = engine::ReadFile(kAssets / "bundles/BattleEffect/effects.csv");
    ASSERT_TRUE(text);
    std::vector<std::string> errors;
    int sounds = 0;
    for (const auto& entry : BattleEffectCatalogue::Parse(*text, "effects.csv", errors)) {
        if (entry.sound.empty()) continue;
        ++sounds;
        auto seconds = SecondsOf(kBundle / (entry.sound + ".wav"));
        // Fatal because the next line dereferences the length. One missing clip therefore ends the
        // test before the battle music is looked at.
        ASSERT_TRUE(seconds) << entry.sound << " of " << entry.name << " is not in the BattleSound bundle";
        EXPECT_NEAR(*seconds, entry.soundLength, 0.001) << entry.sound;
    }
    // Without a lower bound, a catalogue that parsed to nothing would pass the loop unchecked.
    EXPECT_GT(sounds, 40);
    // The battles' music: the stage rows', the versus and endless battles'.
    ASSERT_TRUE(DataManager::StaticLoadProtoData(kAssets / "bundles/GameDatas").ok);
    // A set, so a track shared by several stages is checked once.
    std::set<std::string> music{BattleManager::PVP_SOUND, BattleManager::INFINITE_SOUND};
    for (const auto& [id, stage] : DataManager::AllStages()) music.insert(stage.ResourceSound);
    for (const auto& [id, stage] : DataManager::PVP_Stages()) music.insert(stage.ResourceSound);
    EXPECT_GE(music.size(), 7u);
    for (const std::string& name : music) {
        auto seconds = SecondsOf(kBundle / (name + ".wav"));
        EXPECT_TRUE(seconds && *seconds > 1) << "battle music " << name;
    }
}

TEST(ShippedSounds, EveryClipPeaksAtMinusOneDecibelAndTheOneShotsAreEquallyLoud) {
    std::map<std::string, double> oneShots;
    for (const Clip& clip : Shipped()) {
        // -1 dBFS is an amplitude of about 0.891, and the tolerance admits roughly 0.886 to 0.896.
        EXPECT_NEAR(20 * std::log10(Peak(clip.sound.mono)), -1.0, 0.05) << clip.name;
        EXPECT_EQ(clip.sound.channels, 1) << clip.name;
        if (!IsMusic(clip.name)) oneShots[clip.name] = Loudness(clip.sound);
    }
    ASSERT_GT(oneShots.size(), 40u);
    double mean = 0;
    for (const auto& [name, loud] : oneShots) mean += loud / static_cast<double>(oneShots.size());
    // Each clip is held against the mean, so two clips can still lie up to 6 dB apart.
    for (const auto& [name, loud] : oneShots) EXPECT_NEAR(loud, mean, 3.0) << name << " against the one-shots' " << mean << " dB";
}

TEST(ShippedSounds, MusicLoopsWithoutAClick) {
    int loops = 0;
    for (const Clip& clip : Shipped()) {
        if (!IsMusic(clip.name)) continue;
        ++loops;
        const std::vector<float>& x = clip.sound.mono;
        // The size also keeps front(), back() and the division by size - 1 valid.
        ASSERT_GT(x.size(), 1000u) << clip.name;
        // The step from the last sample back to the first is no bigger than the music's own steps.
        double sum = 0;
        for (std::size_t i = 1; i < x.size(); ++i) sum += (x[i] - x[i - 1]) * (x[i] - x[i - 1]);
        // This is the root mean square of the steps between neighbouring samples. If it is 0.01, a
        // jump of up to 0.03 at the seam passes.
        double typical = std::sqrt(sum / static_cast<double>(x.size() - 1));
        EXPECT_LE(std::abs(x.front() - x.back()), 3 * typical) << clip.name;
        // Nor does it fall silent at the seam: the music plays on through it.
        double seam = 0;
        // A fiftieth of a second is 882 samples at 44100 Hz, taken from both ends, so 2 * span
        // samples are averaged.
        std::size_t span = static_cast<std::size_t>(clip.sound.rate / 50);
        for (std::size_t i = 0; i < span; ++i) seam += x[i] * x[i] + x[x.size() - 1 - i] * x[x.size() - 1 - i];
        EXPECT_GT(10 * std::log10(seam / static_cast<double>(2 * span)), -50) << clip.name;
    }
    // The count is exact: adding or removing a music track means changing it here.
    EXPECT_EQ(loops, 14);
}
