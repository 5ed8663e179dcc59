// MgrAudio and AE_Audio against the real clips of the content build, in the headless engine
// (its silent device keeps time, so what is playing can be asked).
#include <algorithm>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineHarness.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "game/core/AE_Audio.h"
#include "game/core/App.h"
#include "game/core/MgrAudio.h"
#include "game/core/MgrTool.h"

namespace sr {
namespace {

// A clip long enough to still be sounding after the waits of a few tenths of a second below, where
// the tests look at overlap, pausing and fading. The other clip is for the tests that wait until a
// sound has ended.
const char* kLoop = "sunny-road-trip_loop10";
const char* kShort = "button_press";

// The engine is a member, so it exists before SetUp and outlives TearDown; both resets of the
// app's managers therefore run while there is still an engine and a scene.
class Audio : public ::testing::Test {
protected:
    void SetUp() override { App::ResetForTests(); }
    void TearDown() override { App::ResetForTests(); }

    // Entities already marked for destruction are left out, so a source that is about to go counts
    // as gone even while the scene still lists it.
    static int EntitiesNamed(const std::string& name) {
        int n = 0;
        Scene::Get().ForEachEntity([&](Entity& e) { n += e.name == name && !e.destroying(); });
        return n;
    }
    // Seconds at pitch 1. The clip must exist under Audios/, since the result is used without a
    // null check.
    static float LengthOf(const char* clip) { return AudioClip::Load(std::string("Audios/") + clip)->length(); }
    // What scene loading does around a change, then the change itself.
    void ChangeScene() {
        // The managers are cleared first, while the old scene's entities still exist. The scene
        // loaded next is empty, so whatever sounds after it was carried across the change.
        App::MgrAudio().Clear();
        App::MgrTool().Clear();
        h.LoadScene(R"({"entities":[]})", "next");
    }

    EngineHarness h;
};

// Asking for a clip by a name that is already playing gives back the same source instead of a
// second entity. The entity is named "Audio:" plus the clip and hangs under the shared root.
TEST_F(Audio, NamedPlayingKeepsOneSourcePerClip) {
    MgrAudio& audio = App::MgrAudio();
    AudioSource* first = audio.Play(kLoop, true, 1, 1);
    ASSERT_NE(first, nullptr);
    h.Frames(3);
    EXPECT_EQ(audio.Play(kLoop, true, 1, 1), first);
    EXPECT_EQ(EntitiesNamed(std::string("Audio:") + kLoop), 1);
    EXPECT_EQ(first->entity().parent(), MgrAudio::AudioRoot.get());
    EXPECT_EQ(MgrAudio::AudioRoot->name, "Audio Root");
    EXPECT_TRUE(first->loop);
}

// The source is held in a Ref, which reads as empty once its target is destroyed; a raw pointer
// could not show the cleanup. The second Play proves that the name can be used again afterwards.
TEST_F(Audio, AOneShotNamedClipIsCleanedUpOnceHeard) {
    MgrAudio& audio = App::MgrAudio();
    const float length = LengthOf(kShort);
    // With a clip of almost no length, the wait for length + 0.1 s would say little about cleanup
    // after playing.
    ASSERT_GT(length, 0.05f);
    Ref<AudioSource> first = audio.Play(kShort, false, 1, 1);
    EXPECT_TRUE(audio.IsPlaying(kShort));
    h.Seconds(length + 0.1);
    EXPECT_FALSE(first);
    EXPECT_FALSE(audio.IsPlaying(kShort));
    EXPECT_EQ(EntitiesNamed(std::string("Audio:") + kShort), 0);
    AudioSource* again = audio.Play(kShort, false, 1, 1);
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->isPlaying());
}

TEST_F(Audio, ALowPitchIsHeardToItsEnd) {
    // At pitch 0.5 a clip lasts twice its length; cleaning up after its length would cut it.
    MgrAudio& audio = App::MgrAudio();
    const float length = LengthOf(kShort);
    Ref<AudioSource> slow = audio.Play(kShort, false, 1, 0.5f);
    Ref<AudioSource> mult = audio.MultPlay(kShort, 1, 0.5f);
    // At pitch 0.5 the clip of length L ends at 2L, so at 1.5L both must still sound. The next
    // wait reaches 2L + 0.1 s, just past the end.
    h.Seconds(length * 1.5);
    EXPECT_TRUE(slow && slow->isPlaying());
    EXPECT_TRUE(mult && mult->isPlaying());
    h.Seconds(length * 0.5 + 0.1);
    EXPECT_FALSE(slow);
    // The named source is destroyed at its end, but a MultPlay source may live on silent, because
    // later one-shots reuse it. So this asks whether it plays, not whether it exists.
    EXPECT_FALSE(mult && mult->isPlaying());
}

TEST_F(Audio, OneShotsOverlapAndStayOutOfTheNamedOnes) {
    MgrAudio& audio = App::MgrAudio();
    std::vector<Ref<AudioSource>> shots;
    for (int i = 0; i < 3; ++i) {  // each a little after the last, so each is heard
        shots.push_back(audio.MultPlay(kLoop, 1, 1));
        // Just over the 0.2 s within which a repeated start of the same clip returns the running
        // source; a shorter step would give one source instead of three.
        h.Seconds(0.21);
    }
    EXPECT_EQ(EntitiesNamed(std::string("Audio:") + kLoop), 3);
    for (auto& s : shots) EXPECT_TRUE(s && s->isPlaying() && !s->loop);
    // The name lookup must not find the one-shots, although three entities carry this clip's name
    // at this moment.
    EXPECT_FALSE(audio.IsPlaying(kLoop));
    h.Seconds(LengthOf(kLoop) + 0.1);
    for (auto& s : shots) EXPECT_TRUE(s && !s->isPlaying()) << "each stops once heard";

    // Heard, they play the next one-shots; one more while they all play is a new one, of
    // another clip here, and named for it.
    std::vector<AudioSource*> next;
    for (int i = 0; i < 3; ++i) {
        next.push_back(audio.MultPlay(kLoop, 1, 1));
        h.Seconds(0.21);
    }
    // The idle sources are taken up again in the order they were made: the first new shot gets the
    // first old source, and so on.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(next[size_t(i)], shots[size_t(i)].get()) << "shot " << i << " reuses a source";
    // All three sources are busy here, the oldest for about 0.63 s, so this shot cannot reuse one
    // and must add a fourth.
    AudioSource* more = audio.MultPlay(kShort, 1, 1);
    ASSERT_NE(more, nullptr);
    EXPECT_TRUE(std::find(next.begin(), next.end(), more) == next.end());
    for (AudioSource* s : next) EXPECT_TRUE(s && s->isPlaying());
    EXPECT_EQ(EntitiesNamed(std::string("Audio:") + kLoop), 3);
    EXPECT_EQ(EntitiesNamed(std::string("Audio:") + kShort), 1);
    EXPECT_FALSE(audio.IsPlaying(kShort)) << "one-shots stay out of the named ones";
}

// A burst of the same clip (a lollipop eaten by three riders at once) is heard once: starts
// within 0.2 s of the last are that one; a later start is heard again.
TEST_F(Audio, TheSameClipStartedAgainWithinAFifthOfASecondPlaysOnce) {
    MgrAudio& audio = App::MgrAudio();
    AudioSource* first = audio.MultPlay(kLoop, 1, 1);
    ASSERT_NE(first, nullptr);
    h.Seconds(0.06);
    EXPECT_EQ(audio.MultPlay(kLoop, 1, 1), first);
    h.Seconds(0.06);
    EXPECT_EQ(audio.MultPlay(kLoop, 1, 1), first);
    EXPECT_EQ(EntitiesNamed(std::string("Audio:") + kLoop), 1);
    // This call comes 0.27 s after the first start but only 0.15 s after the last request. It must
    // sound again, so the 0.2 s count from the real start; repeated requests do not extend them.
    h.Seconds(0.15);
    EXPECT_NE(audio.MultPlay(kLoop, 1, 1), first) << "a fifth of a second on, it is heard again";
}

// The tune carries on across a scene change, so there is no silence between scenes; a new
// tune cross-fades with it over a second; the same tune asked again goes on as it was.
TEST_F(Audio, MusicCrossFadesAcrossSceneChanges) {
    MgrAudio& audio = App::MgrAudio();
    Ref<AudioSource> title = audio.PlayMusic(kLoop, 1);
    ASSERT_TRUE(title);
    EXPECT_LT(title->volume, 0.1f) << "it comes in gently";
    // The fade-in takes a second; the extra tenth makes sure it has finished before the full
    // volume is checked.
    h.Seconds(1.1);
    EXPECT_NEAR(title->volume, 1, 1e-3);
    ChangeScene();
    h.Seconds(0.5);
    ASSERT_TRUE(title) << "still playing through the change";
    EXPECT_TRUE(title->isPlaying());
    // The running source comes back, and the new volume is taken on gradually: 1.1 s later it has
    // settled at 0.5.
    EXPECT_EQ(audio.PlayMusic(kLoop, 0.5f), title.get()) << "the same tune is not restarted";
    h.Seconds(1.1);
    EXPECT_NEAR(title->volume, 0.5f, 1e-3);
    Ref<AudioSource> next = audio.PlayMusic("sunny-road-trip_loop8_9", 0.8f);
    ASSERT_TRUE(next);
    // Halfway through the one-second cross-fade the old tune is at 0.5 * 0.5 = 0.25 and the new
    // one at 0.8 * 0.5 = 0.4. Divided by their own full volumes, the two shares add up to 1.
    h.Seconds(0.5);
    EXPECT_TRUE(title && next);
    EXPECT_NEAR(title->volume, 0.25f, 0.05f);
    EXPECT_NEAR(next->volume, 0.4f, 0.05f);
    EXPECT_NEAR(title->volume / 0.5f + next->volume / 0.8f, 1, 0.05f) << "one fades as the other comes";
    // Together with the half second before, this is 1.2 s, past the end of the cross-fade, so the
    // old source must be destroyed and not merely silent.
    h.Seconds(0.7);
    EXPECT_FALSE(title) << "the old tune is gone once faded";
    EXPECT_NEAR(next->volume, 0.8f, 1e-3);
    EXPECT_EQ(audio.MusicName(), "sunny-road-trip_loop8_9");
    audio.StopMusic(0.5f);
    // Just past the half-second fade-out asked for, after which both the source and the remembered
    // name are gone.
    h.Seconds(0.6);
    EXPECT_FALSE(next);
    EXPECT_TRUE(audio.MusicName().empty());
}

// Stop silences a named sound but keeps its entity. The next Play starts that source again and
// ignores its own arguments: it passes no loop, volume 1 and pitch 1, yet loop, 0.6 and 1.2 from
// the first call remain.
TEST_F(Audio, StopKeepsTheSourceAndPlayRestartsItUnchanged) {
    MgrAudio& audio = App::MgrAudio();
    AudioSource* loop = audio.Play(kLoop, true, 0.6f, 1.2f);
    audio.Stop(kLoop);
    h.Frame();
    EXPECT_FALSE(audio.IsPlaying(kLoop));
    EXPECT_EQ(EntitiesNamed(std::string("Audio:") + kLoop), 1);
    EXPECT_EQ(audio.Play(kLoop, false, 1, 1), loop);
    EXPECT_TRUE(loop->isPlaying());
    EXPECT_TRUE(loop->loop);
    EXPECT_FLOAT_EQ(loop->volume, 0.6f);
    EXPECT_FLOAT_EQ(loop->pitch, 1.2f);
}

// GetAudio is not a plain lookup: it pauses the source it returns. For a name that was never
// played it gives null, and Pause and Stop do nothing.
TEST_F(Audio, GetAudioHandsTheSourceOverPaused) {
    MgrAudio& audio = App::MgrAudio();
    AudioSource* loop = audio.Play(kLoop, true, 1, 1);
    EXPECT_EQ(audio.GetAudio(kLoop), loop);
    EXPECT_TRUE(loop->isPaused());
    EXPECT_EQ(audio.GetAudio("never_played"), nullptr);
    audio.Pause("never_played");
    audio.Stop("never_played");
    EXPECT_FALSE(audio.IsPlaying("never_played"));
}

TEST_F(Audio, ASceneChangeEndsTheSceneSoundsButNotThePersistentOnes) {
    MgrAudio& audio = App::MgrAudio();
    Ref<AudioSource> old = audio.Play(kLoop, true, 1, 1);
    // A copy of the reference, because the static one points to a new root once something plays in
    // the next scene; the copy shows that the old root died.
    Ref<Entity> oldRoot = MgrAudio::AudioRoot;
    Ref<AudioSource> kept = audio.DontDestroyPlay("sunny-road-trip_loop8_9", true, 1, 1);
    ASSERT_TRUE(kept);
    ChangeScene();
    EXPECT_FALSE(old);
    EXPECT_FALSE(oldRoot);
    EXPECT_TRUE(kept && kept->isPlaying());
    EXPECT_TRUE(audio.IsPlaying("sunny-road-trip_loop8_9"));
    // Playing after the change must build a new root and source rather than use the manager's
    // record of the destroyed ones.
    AudioSource* fresh = audio.Play(kLoop, true, 1, 1);
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->isPlaying());
    EXPECT_TRUE(MgrAudio::AudioRoot);
    EXPECT_EQ(fresh->entity().parent(), MgrAudio::AudioRoot.get());
}

TEST_F(Audio, AnEntryWhoseSourceWasDestroyedIsRepaired) {
    MgrAudio& audio = App::MgrAudio();
    AudioSource* loop = audio.Play(kLoop, true, 1, 1);
    // The entity is destroyed behind the manager's back, so its record for this name now leads
    // nowhere. The raw pointer is dead from here on and is not used again, not even to compare it
    // with the new source.
    DestroyImmediate(&loop->entity());
    EXPECT_FALSE(audio.IsPlaying(kLoop));
    AudioSource* fresh = audio.Play(kLoop, true, 1, 1);
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->isPlaying());
}

TEST_F(Audio, EveryPlayingFormWarnsOfAMissingClipEachCall) {
    MgrAudio& audio = App::MgrAudio();
    Entity* go = Entity::Create("speaker");
    const std::string warning = "There is no this audio clip : no_such_clip";
    using Form = AudioSource* (*)(MgrAudio&, Entity&);
    // None of these lambdas captures anything, which lets them convert to the plain function
    // pointers of Form. RandomPlay gets a list of one name, so its choice is certain.
    const std::vector<Form> forms = {
        [](MgrAudio& a, Entity&) { return a.Play("no_such_clip", true, 1, 1); },
        [](MgrAudio& a, Entity&) { return a.Play("no_such_clip", 1.f); },
        [](MgrAudio& a, Entity& g) { return a.Play(g, "no_such_clip", false, 1, 1); },
        [](MgrAudio& a, Entity&) { return a.DontDestroyPlay("no_such_clip", false, 1, 1); },
        [](MgrAudio& a, Entity&) { return a.MultPlay("no_such_clip", 1, 1); },
        [](MgrAudio& a, Entity&) { return a.RandomPlay({"no_such_clip"}, true); },
    };
    // Counted after the speaker is made, so a difference at the end can only come from an entity
    // that a failed call left behind.
    const size_t entities = Scene::Get().entityCount();
    for (size_t i = 0; i < forms.size(); ++i) {
        for (int call = 0; call < 2; ++call) EXPECT_EQ(forms[i](audio, *go), nullptr) << "form " << i;
        int warned = 0;
        for (const auto& r : h.log()) warned += r.level == LogLevel::Warning && r.text == warning;
        // The log keeps growing, so the count is a running total: two calls per form make 2 after
        // the first form, 4 after the second and 12 after the last. A form that warned just once
        // would break the sum.
        EXPECT_EQ(warned, int(2 * (i + 1))) << "form " << i;
    }
    EXPECT_EQ(Scene::Get().entityCount(), entities);
    EXPECT_EQ(go->GetComponent<AudioSource>(), nullptr);
}

TEST_F(Audio, OnACallersEntityOnlyTheSourceIsRemoved) {
    MgrAudio& audio = App::MgrAudio();
    Ref<Entity> go = Entity::Create("dino");
    AudioSource* source = audio.Play(*go, kLoop, true, 1, 1);
    ASSERT_EQ(source, go->GetComponent<AudioSource>());
    EXPECT_TRUE(audio.IsPlaying(kLoop));
    // The manager must take away its own component and leave the entity, which belongs to the
    // caller.
    audio.DestroyAudio(kLoop, 0, false);
    EXPECT_NE(go->GetComponent<AudioSource>(), nullptr);  // a delay of 0 still waits a frame
    h.Frames(2);
    EXPECT_TRUE(go);
    EXPECT_EQ(go->GetComponent<AudioSource>(), nullptr);
    EXPECT_FALSE(audio.IsPlaying(kLoop));
}

TEST_F(Audio, AOneShotOnACallersEntityLeavesTheNamedLoopAlone) {
    MgrAudio& audio = App::MgrAudio();
    Ref<AudioSource> music = audio.Play(kShort, true, 1, 1);
    Entity* go = Entity::Create("bus");
    audio.Play(*go, kShort, false, 1, 1);  // the name already has a source: not recorded
    // Long enough for the one-shot on the bus to end and be cleaned up. That cleanup must not go
    // by the name alone, or it would end the loop that shares it.
    h.Seconds(LengthOf(kShort) + 0.2);
    EXPECT_TRUE(music && music->isPlaying());
    EXPECT_TRUE(audio.IsPlaying(kShort));
}

TEST_F(Audio, TheTraceTellsHowEachSoundStarted) {
    MgrAudio& audio = App::MgrAudio();
    audio.Play(kLoop, true, 1, 1);
    audio.MultPlay(kShort, 1, 1);
    audio.DontDestroyPlay("sunny-road-trip_loop8_9", true, 1, 1);
    auto sounds = h.TraceEvents("sound");
    // Stops the test here if the count is wrong, since the lines below index the events in the
    // order the sounds were started.
    ASSERT_EQ(sounds.size(), 3u);
    EXPECT_NE(sounds[0].find("\"how\":\"play\""), std::string::npos) << sounds[0];
    EXPECT_NE(sounds[1].find("\"how\":\"mult\""), std::string::npos) << sounds[1];
    EXPECT_NE(sounds[2].find("\"how\":\"persistent\""), std::string::npos) << sounds[2];
}

TEST_F(Audio, AnimationEventsOnlySoundWhileTheirEntityIsSeen) {
    // The camera sees 5 units up and down from the origin, so the sprite at x = 500 is far outside
    // its view and the one at the origin is inside.
    h.LoadScene(R"({"entities":[
      {"id":1,"name":"cam","transform":{"position":[0,0,-10]},
       "components":[{"type":"Camera","orthographic":true,"orthographicSize":5}]},
      {"id":2,"name":"near","components":[{"type":"SpriteRenderer","sprite":"brand/bird"},{"type":"AE_Audio"}]},
      {"id":3,"name":"far","transform":{"position":[500,0,0]},
       "components":[{"type":"SpriteRenderer","sprite":"brand/bird"},{"type":"AE_Audio"}]}]})");
    // Visibility is known after frames have been drawn, so a few must pass before it is asked.
    h.Frames(3);
    auto* near = Scene::Get().Find("near")->GetComponent<AE_Audio>();
    auto* far = Scene::Get().Find("far")->GetComponent<AE_Audio>();
    ASSERT_TRUE(near->visible());
    ASSERT_FALSE(far->visible());
    const std::vector<std::string> names = {"a01", "a02", "a03"};
    // Counts one-shot entities over all three names, since the random form may pick any name from
    // its list.
    auto shots = [&] {
        int n = 0;
        for (const auto& name : names) n += EntitiesNamed("Audio:" + name);
        return n;
    };
    far->AE_PlayRandomAudio("a01 a02 a03");
    far->AE_PlayAudio("a01");
    far->AE_MultPlayAudio("a02");
    EXPECT_EQ(shots(), 0);
    near->AE_PlayRandomAudio("a01 a02");  // not a03, which follows at once and would be the same sound
    EXPECT_EQ(shots(), 1);
    // The default forms do not look.
    far->AE_DefaultMultPlayAudio("a03");
    EXPECT_EQ(shots(), 2);
    // Like the default forms, starting and stopping a loop works on an unseen entity.
    far->AE_PlayLoopAudio(kLoop);
    EXPECT_TRUE(App::MgrAudio().IsPlaying(kLoop));
    far->AE_StopAudio(kLoop);
    EXPECT_FALSE(App::MgrAudio().IsPlaying(kLoop));
}

}  // namespace
}  // namespace sr
