#pragma once
// Sounds by clip name, from "Audios/". Three ways to play:
//   Play          one source per clip name: asking again while it plays does not restart it,
//                 and Stop, Pause, GetAudio and IsPlaying find it by the same name;
//   MultPlay      a one-shot every call, so a clip can overlap itself; the same clip
//                 asked again within 0.2 s is the one already started (a burst of
//                 the same sound is heard once, not as a spike). The scene's one-shot
//                 sources are pooled: one that has been heard plays the next, so a warm
//                 frame that plays one-shots allocates nothing;
//   DontDestroyPlay  a named source that survives scene changes;
//   PlayMusic     the one tune, carried on across scene changes so no silence falls between
//                 scenes; a different tune fades in as the old one fades out. Tunes are
//                 streamed (AudioClip::LoadStreamed): starting one decodes nothing.
// Each source has its own entity "Audio:<clip>"; those of the scene hang under "Audio Root",
// so a scene change silences them all. A missing clip is a warning and no sound.
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace sr {

class AudioClip;

class MgrAudio : public Component {
public:
    // The current scene's "Audio Root"; made on first need, gone with its scene.
    static Ref<Entity> AudioRoot;
    std::map<std::string, Ref<AudioSource>> m_Audios;             // named playing
    std::map<std::string, Ref<AudioSource>> m_DontDestroyAudios;  // persistent playing
    struct Shot {
        float at;  // unscaled time it started
        Ref<AudioSource> source;
        std::shared_ptr<AudioClip> clip;  // its clip, for the next shot of the name
    };
    std::map<std::string, Shot> m_LastShots;                      // the latest one-shot of each clip
    static constexpr float kShotGap = 0.2f;                       // closer starts of one clip merge

    // The loop flag comes before volume and pitch: Play("x", true, 1, 1) loops.
    AudioSource* Play(const std::string& clipName, bool loop, float volume, float pitch);
    AudioSource* Play(const std::string& clipName, float volume);
    // Named playing on the caller's entity, with its own source (added when missing).
    AudioSource* Play(Entity& go, const std::string& clipName, bool loop, float volume, float pitch);
    AudioSource* Play(Entity& go, const std::string& clipName, float volume);
    AudioSource* DontDestroyPlay(const std::string& clipName, bool loop, float volume, float pitch);
    AudioSource* MultPlay(const std::string& clipName, float volume, float pitch);
    // The tune at `volume`: the same one asked again keeps playing, at that volume; another
    // cross-fades with it over kCrossFade seconds. Null for a missing clip (the old tune goes on).
    AudioSource* PlayMusic(const std::string& clipName, float volume);
    // Fades the tune out over `seconds`.
    void StopMusic(float seconds);
    const std::string& MusicName() const { return m_MusicName; }
    static constexpr float kCrossFade = 1.f;
    // One name picked uniformly: looped by Play, or once by MultPlay.
    AudioSource* RandomPlay(const std::vector<std::string>& clipNames, bool loop);

    // The named source, paused; null when there is none.
    AudioSource* GetAudio(const std::string& clipName);
    void Pause(const std::string& clipName);
    void Stop(const std::string& clipName);  // the source and its entity stay
    bool IsPlaying(const std::string& clipName);
    // After `delay` seconds on MgrTool (at least one frame): removes the named source, with its
    // entity when that is an "Audio:" one.
    void DestroyAudio(const std::string& clipName, float delay, bool dontDestroyAudio);
    // Forgets the scene's named sources (scene loading); persistent ones stay.
    void Clear();

    void Update() override;  // the music's fades, on unscaled time
    void Reflect(Fields& f) override;

    // For a component's Reflect: the clips (by name) it plays through here, so that the scene
    // that holds it decodes them before play (engine/core/Needs.h).
    static void Plays(Fields& f, std::initializer_list<std::string_view> clipNames);
    static void Plays(Fields& f, const std::vector<std::string>& clipNames);

private:
    struct Fade {
        Ref<AudioSource> source;
        float from, to;      // volumes
        float start, length; // unscaled seconds
    };
    std::string m_MusicName;
    Ref<AudioSource> m_Music;
    std::vector<Fade> m_Fades;
    bool m_TuneGone = false;  // a faded-out tune was let go: its clip is freed once it is destroyed
    int m_FramesSinceTuneGone = 0;
    void FadeTo(AudioSource& source, float to, float seconds);
    // The clip, or null after the warning.
    std::shared_ptr<AudioClip> ClipOf(const std::string& clipName) const;
    std::shared_ptr<AudioClip> TuneOf(const std::string& clipName) const;  // streamed
    // The live source of a name; an entry whose source was destroyed is dropped.
    static AudioSource* Live(std::map<std::string, Ref<AudioSource>>& map, const std::string& clipName);
    AudioSource* PlayNamed(const std::string& clipName, bool loop, float volume, float pitch, bool persistent);
    static Entity& SceneRoot();
    std::vector<Ref<AudioSource>> m_ShotPool;  // the scene's one-shot sources
    // A pooled one-shot source that is not playing, or a new one.
    AudioSource& IdleShot();
    // Sets the source up and starts it; a one-shot is cleaned up once it has been heard.
    void Begin(AudioSource& source, std::shared_ptr<AudioClip> clip, const std::string& clipName, bool loop,
               float volume, float pitch, bool persistent);
    // The clean-up of one particular source: a newer source under the same name is left alone.
    void ScheduleCleanUp(const std::string& clipName, float delay, bool dontDestroyAudio, Ref<AudioSource> only);
    static Routine IE_DestroyAudio(Ref<MgrAudio> self, std::string clipName, float delay, bool dontDestroyAudio,
                                   Ref<AudioSource> only);
    void RemoveNow(const std::string& clipName, bool dontDestroyAudio, Ref<AudioSource> only);
};

// How long a clip is heard at a pitch (a clip at pitch 0.5 lasts twice its length).
float HeardLength(const AudioClip& clip, float pitch);

}  // namespace sr
