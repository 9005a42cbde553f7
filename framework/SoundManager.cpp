/*
 * Plays music on one lasting source and short sounds on pooled ones. A one-shot goes from the idle
 * queue to the running list in PlaySound, and Update brings it back once it has ended or been
 * cancelled. Music changes go through a single coroutine that fades the old track, swaps the clip
 * and fades the new one in. Awake must have run before music is asked for, since it makes the
 * source the coroutine works on.
 */
#include "framework/SoundManager.h"

#include <algorithm>

#include "engine/Time.h"

namespace {
bool IsNone(const engine::AudioClip& clip) { return clip.name.empty(); }

// Closes a share of the gap: from 1 to 0 with fraction 0.25 gives 0.75. The clamp makes a long
// frame land on the target, not beyond it.
float MoveToward(float from, float to, float fraction) { return from + (to - from) * std::clamp(fraction, 0.0f, 1.0f); }
}  // namespace

void SoundManager::Awake() {
    mAmbientSource = engine::Ref<engine::AudioSource>(gameObject().AddComponent<engine::AudioSource>());
    auto ref = engine::GameObject::Create("RefSource", &gameObject());
    // Serves as the pattern for new one-shot sources, which copy its mute and pitch.
    mClipRef = engine::Ref<engine::AudioSource>(ref->AddComponent<engine::AudioSource>());
    Instance = engine::Ref<SoundManager>(this);
}

void SoundManager::OnDestroy() {
    // Clears the shared reference only while it still points here, so another manager that has
    // taken it over stays reachable.
    if (Instance.Get() == this) Instance.Reset();
}

engine::AudioSource* SoundManager::TakeOneShotSource() {
    while (!m_CachedSources.empty()) {
        engine::AudioSource* source = m_CachedSources.front().Get();
        m_CachedSources.pop_front();
        if (!source) continue;  // destroyed from outside while idle
        source->gameObject().SetActive(true);
        return source;
    }
    auto copy = engine::GameObject::Create("RefSource", &gameObject());
    auto* source = copy->AddComponent<engine::AudioSource>();
    // Copied at creation only; a pooled source keeps the settings it was made with.
    if (auto* ref = mClipRef.Get()) {
        source->mute = ref->mute;
        source->pitch = ref->pitch;
    }
    return source;
}

void SoundManager::PlaySound(const engine::AudioClip& clip, VolumnGroup volumnGroup) {
    if (IsNone(clip)) return;
    engine::AudioSource* source = TakeOneShotSource();
    source->clip = clip;
    source->loop = false;
    source->volume = m_Volumns[static_cast<int>(volumnGroup)];
    source->Play();
    m_RunningSources.push_back({engine::Ref<engine::AudioSource>(source),
                                static_cast<float>(engine::Time::RealtimeSinceStartup()), volumnGroup});
}

void SoundManager::PlayUISound(EffectSoundType type) { PlaySound(mEffectSounds[type], VolumnGroup::Effect); }

// Only queues the request; Update acts on it. Null is ignored.
void SoundManager::CancelSound(engine::AudioSource* source) {
    if (source) m_CancelRequests.emplace_back(source);
}

void SoundManager::Retire(const RunningAudioSource& record) {
    engine::AudioSource* source = record.Source.Get();
    // A destroyed source is dropped, not pooled.
    if (!source) return;
    source->clip = engine::AudioClip{};
    source->gameObject().SetActive(false);
    m_CachedSources.push_back(record.Source);
}

void SoundManager::Update() {
    const float now = static_cast<float>(engine::Time::RealtimeSinceStartup());
    // Runs from the back, so an erase shifts only records already visited.
    for (std::size_t i = m_RunningSources.size(); i-- > 0;) {
        // A copy, because the erase below destroys the element before Retire uses it.
        RunningAudioSource record = m_RunningSources[i];
        engine::AudioSource* source = record.Source.Get();
        bool cancelled = std::find(m_CancelRequests.begin(), m_CancelRequests.end(), record.Source) != m_CancelRequests.end();
        // Either sign keeps the source: a 2 s clip started at 10 stays until 12 even if IsPlaying
        // is already false.
        bool sounding = source && (source->IsPlaying() || now - record.StartTime < source->clip.length);
        if (!cancelled && sounding) continue;
        m_RunningSources.erase(m_RunningSources.begin() + static_cast<std::ptrdiff_t>(i));
        Retire(record);
    }
    // Unmatched requests go too, so a late cancel cannot hit the source's next sound.
    m_CancelRequests.clear();
}

void SoundManager::ChangeVolumn(VolumnGroup group, float volumn) {
    volumn = std::clamp(volumn, 0.0f, 1.0f);
    m_Volumns[static_cast<int>(group)] = volumn;
    if (group == VolumnGroup::Music) {
        if (auto* ambient = mAmbientSource.Get()) ambient->volume = volumn;
        return;
    }
    for (const auto& record : m_RunningSources)
        if (record.Volumn == group)
            if (auto* source = record.Source.Get()) source->volume = volumn;
}

void SoundManager::PlayBgSound(BgmSoundType type, bool loop, float fadeTime) { PlayBgSound(mBgmSounds[type], loop, fadeTime); }

void SoundManager::PlayBgSound(const engine::AudioClip& clip, bool loop, float fadeTime) {
    // Compares with the last request, not with what is sounding, so repeating a request during a
    // fade does not restart it.
    if (clip.name == mLastBGClip.name) return;
    mLastBGClip = clip;
    // Two fades at once would both write the volume and swap clips.
    if (!mAmbientFadeCoroutine.IsDone()) StopCoroutine(mAmbientFadeCoroutine);
    mAmbientFadeCoroutine = StartCoroutine(CoFadeAmbient(clip, loop, fadeTime));
}

// The clip is taken by value because the coroutine runs on after the caller's reference may be
// gone.
engine::Routine SoundManager::CoFadeAmbient(engine::AudioClip clip, bool loop, float fadeTime) {
    engine::AudioSource* ambient = mAmbientSource.Get();
    if (!ambient) co_return;
    if (IsNone(ambient->clip)) {  // the first track starts at once
        ambient->volume = Volumn(VolumnGroup::Music);
        ambient->clip = clip;
        ambient->loop = loop;
        ambient->Play();
        co_return;
    }
    // Elapsed time is summed in double so that 60 steps of 1/60 s make the full second.
    for (double elapsed = 0; elapsed < FADE_OUT_SECONDS;) {
        co_await engine::NextFrame();
        // The source can be destroyed during any wait, so it is fetched again after each one.
        if (!(ambient = mAmbientSource.Get())) co_return;
        float dt = engine::Time::DeltaTime();
        // Each step takes a share of what is left: at 60 frames a second 5/60 per step leaves
        // about 0.5% of the volume after one second.
        ambient->volume = MoveToward(ambient->volume, 0.0f, FADE_SPEED * dt);
        elapsed += dt;
    }
    ambient->clip = clip;
    ambient->loop = loop;
    ambient->Play();
    for (double elapsed = 0; elapsed < fadeTime;) {
        co_await engine::NextFrame();
        if (!(ambient = mAmbientSource.Get())) co_return;
        float dt = engine::Time::DeltaTime();
        // The level is read anew each frame, so a change during the fade moves its target.
        ambient->volume = MoveToward(ambient->volume, Volumn(VolumnGroup::Music), FADE_SPEED * dt);
        elapsed += dt;
    }
}
