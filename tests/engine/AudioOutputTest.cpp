/*
 * Installs an output that records calls in place of a real one, then drives audio sources and
 * compares the calls in order. It covers explicit play, stop and one-shot requests, and those
 * caused by an object becoming active or inactive.
 */
#include "engine/AudioOutput.h"

#include <string>
#include <vector>

#include "EngineFixture.h"

using namespace engine;

namespace {
// Writes down what the sources ask for.
class RecordingOutput : public AudioOutput {
public:
    void Play(AudioSource& s) override { calls.push_back("play " + s.clip.name); }
    void Stop(AudioSource& s) override { calls.push_back("stop " + s.clip.name); }
    void PlayOneShot(AudioSource&, const AudioClip& clip, float scale) override {
        // The scale is written as a whole percentage, cut off rather than rounded: 0.5 gives "shot
        // SE_Tap 50".
        calls.push_back("shot " + clip.name + " " + std::to_string(static_cast<int>(scale * 100)));
    }
    std::vector<std::string> calls;
};

class AudioOutputTest : public EngineTest {
protected:
    AudioOutputTest() { AudioOutput::Install(&output); }
    // The output is held by pointer and belongs to this fixture, so it is uninstalled before the
    // member is destroyed.
    ~AudioOutputTest() override { AudioOutput::Install(nullptr); }
    RecordingOutput output;
};

TEST_F(AudioOutputTest, SourcesTellTheOutputWhatTheyPlayAndWhenTheyStop) {
    auto o = GameObject::Create("Speaker");
    auto* source = o->AddComponent<AudioSource>();
    source->clip = {"BGM_Title", 30};
    source->Play();
    source->PlayOneShot({"SE_Tap", 0.2f}, 0.5f);
    source->Stop();
    source->Play();
    o->SetActive(false);  // a source that goes away falls silent
    EXPECT_EQ(output.calls, (std::vector<std::string>{"play BGM_Title", "shot SE_Tap 50", "stop BGM_Title", "play BGM_Title",
                                                      "stop BGM_Title"}));
}

TEST_F(AudioOutputTest, ASourceThatPlaysOnAwakeIsHeardOnceAwake) {
    auto o = GameObject::Create("Speaker");
    // Deactivated before the source is added, so playOnAwake and the clip are set by the time it
    // wakes.
    o->SetActive(false);
    auto* source = o->AddComponent<AudioSource>();
    source->clip = {"BGM_Main", 30};
    source->playOnAwake = true;
    EXPECT_TRUE(output.calls.empty());
    o->SetActive(true);
    EXPECT_EQ(output.calls, std::vector<std::string>{"play BGM_Main"});
}
}  // namespace
