// The game's one audio player, a long-lived component of the manager scene. Music plays on the
// manager's own source, one track at a time, fading out and in between tracks; short sounds play
// on a pool of one-shot sources that are put back once their clip has ended (or they were
// cancelled), so that playing a sound normally makes no new object.
//
// Clips are data (name and length); an empty name is no clip. Music fades count game time and
// halt while the time scale is 0; one-shots are timed on real time.
#pragma once
#include <array>
#include <deque>
#include <vector>

#include "engine/AudioSource.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "framework/EnumList.h"
#include "framework/SoundTypes.h"

using EffectSoundList = EnumList<EffectSoundType, engine::AudioClip>;
using BgmSoundList = EnumList<BgmSoundType, engine::AudioClip>;

class SoundManager : public engine::Component {
public:
    enum class VolumnGroup { Music = 0, Effect = 1 };

    struct RunningAudioSource {
        engine::Ref<engine::AudioSource> Source;
        float StartTime = 0;  // real seconds since start-up
        VolumnGroup Volumn = VolumnGroup::Effect;
    };

    static inline engine::Ref<SoundManager> Instance;

    // Content of the manager's object.
    EffectSoundList mEffectSounds;
    BgmSoundList mBgmSounds;

    // Once at the group's level; a clip without a name is ignored.
    void PlaySound(const engine::AudioClip& clip, VolumnGroup volumnGroup);
    void PlayUISound(EffectSoundType type);
    // Switches the music; nothing when the clip is the one last asked for.
    void PlayBgSound(const engine::AudioClip& clip, bool loop, float fadeTime);
    void PlayBgSound(BgmSoundType type, bool loop, float fadeTime);
    // Clamped to 0..1. Music changes the music source at once, Effect the running one-shots of
    // that group; later sounds take the stored level.
    void ChangeVolumn(VolumnGroup group, float volumn);
    // The source stops at the next frame's update.
    void CancelSound(engine::AudioSource* source);

    const engine::AudioClip& LastBGClip() const { return mLastBGClip; }
    float Volumn(VolumnGroup group) const { return m_Volumns[static_cast<int>(group)]; }
    engine::AudioSource* AmbientSource() const { return mAmbientSource.Get(); }
    bool IsFading() const { return !mAmbientFadeCoroutine.IsDone(); }
    const std::vector<RunningAudioSource>& RunningSources() const { return m_RunningSources; }
    std::size_t CachedSourceCount() const { return m_CachedSources.size(); }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    static constexpr float FADE_OUT_SECONDS = 1.0f;
    // Share of the remaining gap a fade closes per second of frame time.
    static constexpr float FADE_SPEED = 5.0f;

private:
    engine::Routine CoFadeAmbient(engine::AudioClip clip, bool loop, float fadeTime);
    engine::AudioSource* TakeOneShotSource();
    void Retire(const RunningAudioSource& record);

    std::array<float, 3> m_Volumns{1.0f, 1.0f, 1.0f};
    engine::Ref<engine::AudioSource> mClipRef;
    engine::Ref<engine::AudioSource> mAmbientSource;
    engine::Coroutine mAmbientFadeCoroutine;
    engine::AudioClip mLastBGClip;
    std::vector<RunningAudioSource> m_RunningSources;
    std::deque<engine::Ref<engine::AudioSource>> m_CachedSources;
    std::vector<engine::Ref<engine::AudioSource>> m_CancelRequests;
};
