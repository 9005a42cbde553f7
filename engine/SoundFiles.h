// Sound clips' files: where a clip's file is, its length and its samples.
//
// A clip of a bundle (AudioClip::bundle) is <bundle cache>/<bundle>/<name>.ogg or .wav, and when the
// bundle lacks it, as every clip without a bundle, <assets>/Resources/Sound/<name>.ogg or .wav.
// Lengths and samples are read from WAV files (PCM, 8 or 16 bits, any rate, mono or stereo); an
// OGG file's length is not known here (0).
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/AudioSource.h"

namespace engine {

struct SoundSamples {
    int rate = 0;
    int channels = 0;
    std::vector<float> mono;  // -1..1, the channels mixed
    float Seconds() const { return rate > 0 ? static_cast<float>(mono.size()) / static_cast<float>(rate) : 0; }
};

// Nothing when the bytes are not a WAV file we read (a malformed or truncated one included).
std::optional<SoundSamples> ReadWav(std::string_view bytes);
// The length of a WAV file from its header; nothing when the bytes are not one.
std::optional<float> WavSeconds(std::string_view bytes);

// The clip's file; nothing when neither place holds it or a name would leave its folder.
std::optional<std::string> AudioClipFile(const AudioClip& clip);
// The clip of that name (of that bundle, empty for Resources) with the length its file gives; a
// clip whose file is missing or not a WAV keeps length 0.
AudioClip LoadAudioClip(const std::string& bundle, const std::string& name);

}  // namespace engine
