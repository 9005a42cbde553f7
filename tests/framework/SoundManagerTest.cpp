/*
 * The tests drive SoundManager frame by frame and read its audio sources directly. Music has a
 * single source: a new track fades the old one out, switches the clip and fades in, with the fade
 * advancing on scaled game time. One-shot sounds each take a source from a pool, run on real time
 * and go back to the pool when they end or are cancelled. Two volume groups, Music and Effect, set
 * the levels for both paths. The expected numbers rest on 60 frames to the second.
 */
#include "framework/SoundManager.h"

#include <gtest/gtest.h>

#include "engine/Time.h"
#include "tests/engine/EngineFixture.h"

using engine::AudioClip;
using engine::AudioSource;
using Group = SoundManager::VolumnGroup;

namespace {
class SoundManagerTest : public EngineTest {
protected:
    SoundManagerTest() {
        object = engine::GameObject::Create("SoundManager");
        sound = object->AddComponent<SoundManager>();
        // The second value is the clip's length in seconds. Music of 90 s outlasts the tests,
        // while effects of 0.5 s and 2 s end at different times, so one can be retired while the
        // other still plays.
        sound->mBgmSounds[BgmSoundType::Title] = {"bgm_title", 90};
        sound->mBgmSounds[BgmSoundType::Main] = {"bgm_main", 90};
        sound->mEffectSounds[EffectSoundType::Button] = {"ui_button", 0.5f};
        sound->mEffectSounds[EffectSoundType::Upgrade] = {"ui_upgrade", 2.0f};
    }
    AudioSource& Music() { return *sound->AmbientSource(); }
    // The first track, already playing at the music level.
    void StartTitle() {
        sound->PlayBgSound(BgmSoundType::Title, true, 1);
        // Later checks count frames from this state, so the first track must already be in place
        // without a fade.
        ASSERT_EQ(Music().clip.name, "bgm_title");
    }
    // Counts pooled sources as well as playing ones, since a source returned to the pool stays a
    // child of the manager. The number therefore rises only when a new source had to be created.
    int OneShotObjects() const {
        int count = 0;
        for (auto& child : object->Children())
            if (child->Name() == "RefSource") ++count;
        return count - 1;  // less the template
    }

    engine::GameObjectPtr object;
    SoundManager* sound = nullptr;
};
}  // namespace

TEST_F(SoundManagerTest, CreationMakesTheMusicSourceTheTemplateSourceAndTheInstance) {
    EXPECT_EQ(SoundManager::Instance.Get(), sound);
    EXPECT_NE(sound->AmbientSource(), nullptr);
    EXPECT_EQ(sound->AmbientSource(), object->GetComponent<AudioSource>());
    // The template that one-shot sources are copied from is a child with the same name as its
    // copies, which is why the count in the fixture subtracts one.
    EXPECT_NE(object->transform().Find("RefSource"), nullptr);
    EXPECT_EQ(sound->Volumn(Group::Music), 1.0f);
    EXPECT_EQ(sound->Volumn(Group::Effect), 1.0f);
}

TEST_F(SoundManagerTest, FirstMusicStartsAtOnceAtTheMusicLevel) {
    sound->ChangeVolumn(Group::Music, 0.6f);
    sound->PlayBgSound(BgmSoundType::Title, true, 1);
    EXPECT_EQ(Music().clip.name, "bgm_title");
    EXPECT_TRUE(Music().loop);
    EXPECT_TRUE(Music().IsPlaying());
    EXPECT_FLOAT_EQ(Music().volume, 0.6f);
    EXPECT_FALSE(sound->IsFading());
    EXPECT_EQ(sound->LastBGClip().name, "bgm_title");
}

// Out for one second, in for the fade time; each frame closes 5 x (frame time) of the gap.
TEST_F(SoundManagerTest, CrossFadeFollowsFrameTime) {
    StartTitle();
    sound->PlayBgSound(BgmSoundType::Main, true, 1);
    struct Row {
        int frame;
        const char* clip;
        float volume;
        bool fading;
    };
    // One frame closes 5/60, or 1/12, of the gap. Fading out from 1 gives 11/12 = 0.916667 after
    // one frame and (11/12)^12 = 0.351996 after twelve. At frame 60 the clip changes while the
    // volume stays at 0.005404, and the fade in starts from there: 0.005404 + 0.994596/12 =
    // 0.088287 at frame 61. The fade ends on time and not on reaching its target, so the volume
    // rests at 0.994626.
    const Row table[] = {
        {0, "bgm_title", 1.0f, true},           {1, "bgm_title", 0.916667f, true},
        {12, "bgm_title", 0.351996f, true},     {30, "bgm_title", 0.073509f, true},
        {59, "bgm_title", 0.005895f, true},     {60, "bgm_main", 0.005404f, true},
        {61, "bgm_main", 0.088287f, true},      {90, "bgm_main", 0.926888f, true},
        {120, "bgm_main", 0.994626f, false},    {150, "bgm_main", 0.994626f, false},
    };
    int frame = 0;
    for (const Row& row : table) {
        // Rows hold absolute frame numbers, so only the difference from the previous row is run.
        // Rows must stay in rising order.
        Frames(row.frame - frame);
        frame = row.frame;
        SCOPED_TRACE("frame " + std::to_string(frame));
        EXPECT_EQ(Music().clip.name, row.clip);
        EXPECT_NEAR(Music().volume, row.volume, 1e-4);
        EXPECT_EQ(sound->IsFading(), row.fading);
    }
    EXPECT_TRUE(Music().IsPlaying());
}

TEST_F(SoundManagerTest, FadeOutTakesOneSecondWhateverTheFadeTime) {
    StartTitle();
    // The fade time of 2 applies to the fade in alone: 60 frames out and 120 in, so fading stops
    // at frame 180. The longer fade in also ends closer to full level than the one-second fade
    // does.
    sound->PlayBgSound(BgmSoundType::Main, true, 2);
    Frames(59);
    EXPECT_EQ(Music().clip.name, "bgm_title");
    Frames(1);
    EXPECT_EQ(Music().clip.name, "bgm_main");
    Frames(119);
    EXPECT_TRUE(sound->IsFading());
    Frames(1);
    EXPECT_FALSE(sound->IsFading());
    EXPECT_NEAR(Music().volume, 0.99997f, 1e-4);
}

TEST_F(SoundManagerTest, FadeHaltsWhileTheGameIsPaused) {
    StartTitle();
    sound->PlayBgSound(BgmSoundType::Main, true, 1);
    Frames(12);
    engine::Time::SetTimeScale(0);
    // These 200 frames would be more than enough to finish both halves of the fade, yet neither
    // clip nor volume may move.
    Frames(200);
    EXPECT_EQ(Music().clip.name, "bgm_title");
    EXPECT_NEAR(Music().volume, 0.351996f, 1e-4);
    engine::Time::SetTimeScale(1);
    // 12 frames before the pause and 48 after it make the 60 that the fade out needs, so the
    // switch lands here with the same volume as in an unpaused fade.
    Frames(48);
    EXPECT_EQ(Music().clip.name, "bgm_main");
    EXPECT_NEAR(Music().volume, 0.005404f, 1e-4);
}

TEST_F(SoundManagerTest, AskingAgainForTheSameMusicRestartsNothing) {
    StartTitle();
    sound->PlayBgSound(BgmSoundType::Main, true, 1);
    Frames(30);
    // If this call restarted the fade, the switch would come 60 frames from here, at frame 90, and
    // the title would still be playing when the checks run at frame 60.
    sound->PlayBgSound(BgmSoundType::Main, true, 1);
    Frames(30);
    EXPECT_EQ(Music().clip.name, "bgm_main");  // the first fade went on to its switch
    EXPECT_NEAR(Music().volume, 0.005404f, 1e-4);
}

TEST_F(SoundManagerTest, NoMusicAskedForWhileNoneWasLastIsIgnored) {
    // An empty clip equals the empty last clip, so this counts as asking for the same music again,
    // and no fade starts.
    sound->PlayBgSound(AudioClip{}, true, 1);
    EXPECT_FALSE(sound->IsFading());
    EXPECT_TRUE(Music().clip.name.empty());
}

TEST_F(SoundManagerTest, WithMusicOffTheNewTrackStaysSilent) {
    StartTitle();
    sound->ChangeVolumn(Group::Music, 0);
    EXPECT_EQ(Music().volume, 0.0f);
    sound->PlayBgSound(BgmSoundType::Main, true, 1);
    // 150 frames cover the whole fade, 60 out and 60 in, with some to spare. The track still
    // changes, but the fade in aims at the music level, which is 0, so turning music up later
    // finds the right clip.
    Frames(150);
    EXPECT_EQ(Music().clip.name, "bgm_main");
    EXPECT_EQ(Music().volume, 0.0f);
}

TEST_F(SoundManagerTest, LevelsAreClampedAndEffectReachesOnlyRunningEffectSounds) {
    // Levels are held to the range 0 to 1: 1.5 is stored as 1 and -1 as 0.
    const std::pair<float, float> clamps[] = {{1.5f, 1.0f}, {-1.0f, 0.0f}, {0.25f, 0.25f}};
    for (auto [asked, stored] : clamps) {
        sound->ChangeVolumn(Group::Effect, asked);
        EXPECT_EQ(sound->Volumn(Group::Effect), stored) << asked;
    }
    sound->ChangeVolumn(Group::Effect, 1);
    sound->PlayUISound(EffectSoundType::Upgrade);
    // A one-shot may belong to the Music group. Changing the Effect level must leave it at 1,
    // while the effect that is already running drops to 0.3.
    sound->PlaySound({"voice", 2.0f}, Group::Music);
    sound->ChangeVolumn(Group::Effect, 0.3f);
    ASSERT_EQ(sound->RunningSources().size(), 2u);
    EXPECT_FLOAT_EQ(sound->RunningSources()[0].Source->volume, 0.3f);
    EXPECT_FLOAT_EQ(sound->RunningSources()[1].Source->volume, 1.0f);
    sound->PlayUISound(EffectSoundType::Button);
    // A sound started after the change takes the current level of its group. Running sources are
    // listed in the order they were started, so the new one is at index 2.
    EXPECT_FLOAT_EQ(sound->RunningSources()[2].Source->volume, 0.3f);
}

TEST_F(SoundManagerTest, FinishedOneShotsGoBackToThePoolAndAreReused) {
    sound->PlayUISound(EffectSoundType::Button);  // 0.5 s
    sound->PlayUISound(EffectSoundType::Upgrade);  // 2 s
    ASSERT_EQ(sound->RunningSources().size(), 2u);
    AudioSource* button = sound->RunningSources()[0].Source.Get();
    EXPECT_EQ(button->clip.name, "ui_button");
    EXPECT_EQ(OneShotObjects(), 2);

    // The 0.5 s clip lasts 30 frames. Checking at 25 and then at 35 keeps clear of the exact frame
    // on which it is retired.
    Frames(25);
    EXPECT_EQ(sound->RunningSources().size(), 2u);
    Frames(10);
    ASSERT_EQ(sound->RunningSources().size(), 1u);
    EXPECT_EQ(sound->CachedSourceCount(), 1u);
    // A retired source is switched off and loses its clip, so an idle one neither plays nor holds
    // on to the sound.
    EXPECT_FALSE(button->gameObject().ActiveSelf());
    EXPECT_TRUE(button->clip.name.empty());

    sound->PlayUISound(EffectSoundType::Button);
    // The same source object comes back from the pool, so a pointer kept from an earlier sound may
    // now refer to a different one.
    EXPECT_EQ(sound->RunningSources().back().Source.Get(), button);
    EXPECT_TRUE(button->gameObject().ActiveSelf());
    EXPECT_EQ(sound->CachedSourceCount(), 0u);
    EXPECT_EQ(OneShotObjects(), 2);

    Frames(150);  // both end; the pool keeps its two sources
    EXPECT_TRUE(sound->RunningSources().empty());
    EXPECT_EQ(sound->CachedSourceCount(), 2u);
    for (int i = 0; i < 2; ++i) sound->PlayUISound(EffectSoundType::Button);
    // Two sounds at once take both pooled sources, so the number of objects stays at 2.
    EXPECT_EQ(OneShotObjects(), 2);
}

TEST_F(SoundManagerTest, OneShotsAreTimedOnRealTime) {
    engine::Time::SetTimeScale(0);
    sound->PlayUISound(EffectSoundType::Button);
    // 35 frames are about 0.58 s of real time, longer than the 0.5 s clip. With the time scale at
    // 0, a timer on game time would never end it, and sounds played in a paused game would pile
    // up.
    Frames(35);
    EXPECT_TRUE(sound->RunningSources().empty());
    // The time scale is shared by the whole engine, so it is put back before the test ends.
    engine::Time::SetTimeScale(1);
}

TEST_F(SoundManagerTest, CancelledSoundIsRetiredAtTheNextFrame) {
    sound->PlayUISound(EffectSoundType::Upgrade);
    AudioSource* source = sound->RunningSources()[0].Source.Get();
    sound->CancelSound(source);
    // CancelSound only notes the request; the source stays in the running list until the next
    // frame handles it. Code that cancels must not expect the list to shrink at once.
    EXPECT_EQ(sound->RunningSources().size(), 1u);
    Frames(1);
    EXPECT_TRUE(sound->RunningSources().empty());
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(sound->CachedSourceCount(), 1u);
}

TEST_F(SoundManagerTest, CancellingAnIdleSourceDoesNotCutItsNextSound) {
    sound->PlayUISound(EffectSoundType::Upgrade);
    AudioSource* source = sound->RunningSources()[0].Source.Get();
    sound->CancelSound(source);
    Frames(1);
    // A request kept for an idle source would stop whatever sound that source is given next.
    sound->CancelSound(source);  // idle now: the request is dropped at the next frame
    Frames(1);
    sound->PlayUISound(EffectSoundType::Upgrade);
    Frames(1);
    ASSERT_EQ(sound->RunningSources().size(), 1u);
    // The next sound must have received the very source that was cancelled, or the test would
    // prove nothing about the old request.
    EXPECT_EQ(sound->RunningSources()[0].Source.Get(), source);
}

TEST_F(SoundManagerTest, MissingClipsAreIgnored) {
    sound->PlayUISound(EffectSoundType::WindowOpen);  // no clip set
    sound->PlaySound(AudioClip{}, Group::Effect);
    EXPECT_TRUE(sound->RunningSources().empty());
    // A sound without a clip is turned away before a source is taken, so no object is created for
    // it.
    EXPECT_EQ(OneShotObjects(), 0);
}
