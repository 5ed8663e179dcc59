/*
 * Turns clip names into audio sources and keeps Refs to them by name, in a pool or as the current
 * tune. Named playing ends in Begin, which starts the source and, unless it loops, schedules
 * RemoveNow through a routine on MgrTool. One-shots skip that path, since IdleShot reuses sources
 * that have fallen silent. Music has a source of its own, whose volume Update moves along the
 * entries FadeTo queues. Sources can be destroyed from outside, so the Refs are checked before
 * they are used.
 */
#include "game/core/MgrAudio.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "game/core/App.h"
#include "game/core/MgrResource.h"
#include "game/core/MgrTool.h"

namespace sr {

SR_COMPONENT(MgrAudio);

Ref<Entity> MgrAudio::AudioRoot;

namespace {
constexpr std::string_view kEntityPrefix = "Audio:";
}

// A 3 s clip at pitch 1.5 gives 2 s. Begin uses the result as the delay before clean-up, so a
// wrong value would cut the sound short or leave its source behind.
float HeardLength(const AudioClip& clip, float pitch) {
    // The source plays pitch seconds of clip per second; a stopped pitch is heard as written.
    return pitch > 0.f ? clip.length() / pitch : clip.length();
}

void MgrAudio::Reflect(Fields& f) {
    f.state("AudioRoot", AudioRoot);
}

// The names get the same folder prefix that ClipOf and TuneOf load from, so what a component
// declares matches what it later plays.
void MgrAudio::Plays(Fields& f, std::initializer_list<std::string_view> clipNames) {
    for (std::string_view name : clipNames) f.plays(MgrResource::PrefixOf(ResourceRoot::AudioRoot) + std::string(name));
}

void MgrAudio::Plays(Fields& f, const std::vector<std::string>& clipNames) {
    for (const std::string& name : clipNames) f.plays(MgrResource::PrefixOf(ResourceRoot::AudioRoot) + name);
}

std::shared_ptr<AudioClip> MgrAudio::ClipOf(const std::string& clipName) const {
    auto clip = App::MgrResource().Load<AudioClip>(clipName, ResourceRoot::AudioRoot);
    if (!clip) Log::Warning("There is no this audio clip : " + clipName);
    return clip;
}

std::shared_ptr<AudioClip> MgrAudio::TuneOf(const std::string& clipName) const {
    const std::string path = MgrResource::PrefixOf(ResourceRoot::AudioRoot) + clipName;
    // Tunes do not go through MgrResource::Load, so the path is checked here first; a refused path
    // ends in the same warning as a missing clip.
    auto clip = Resources::IsSafePath(path) ? AudioClip::LoadStreamed(path) : nullptr;
    if (!clip) Log::Warning("There is no this audio clip : " + clipName);
    return clip;
}

// An entity already marked for destruction counts as gone, so callers make a fresh source instead
// of playing on one about to vanish. The entry may be erased here, so don't hold an iterator to it
// across this call.
AudioSource* MgrAudio::Live(std::map<std::string, Ref<AudioSource>>& map, const std::string& clipName) {
    auto it = map.find(clipName);
    if (it == map.end()) return nullptr;
    AudioSource* source = it->second.get();
    if (!source || source->destroyed() || source->entity().destroying()) {
        map.erase(it);  // destroyed by other means: repaired here
        return nullptr;
    }
    return source;
}

Entity& MgrAudio::SceneRoot() {
    Entity* root = AudioRoot.get();
    // A root on its way out is replaced at once; new sounds hung under it would be destroyed with
    // it.
    if (!root || root->destroying()) {
        root = Entity::Create("Audio Root");
        AudioRoot = root;
    }
    return *root;
}

void MgrAudio::Begin(AudioSource& source, std::shared_ptr<AudioClip> clip, const std::string& clipName, bool loop,
                     float volume, float pitch, bool persistent) {
    // Taken before the clip is moved into the source on the next line, after which the pointer is
    // empty.
    const float heard = HeardLength(*clip, pitch);
    source.clip(std::move(clip));
    source.loop = loop;
    source.volume = volume;
    source.pitch = pitch;
    source.Play();
    if (!loop) ScheduleCleanUp(clipName, heard, persistent, Ref<AudioSource>(source));
}

AudioSource* MgrAudio::PlayNamed(const std::string& clipName, bool loop, float volume, float pitch,
                                 bool persistent) {
    auto& map = persistent ? m_DontDestroyAudios : m_Audios;
    // A live source keeps the loop, volume and pitch it was started with; the arguments of this
    // call matter only when a new source is made.
    if (AudioSource* existing = Live(map, clipName)) {
        if (!existing->isPlaying()) existing->Play();
        return existing;
    }
    auto clip = ClipOf(clipName);
    if (!clip) return nullptr;
    // A persistent source gets no parent, because under the scene's root it would go when that
    // root does.
    Entity* e = Entity::Create(std::string(kEntityPrefix) + clipName, persistent ? nullptr : &SceneRoot());
    if (persistent) e->DontDestroyOnLoad();
    auto* source = e->AddComponent<AudioSource>();
    source->playOnAwake = false;
    source->how = persistent ? "persistent" : "play";
    map[clipName] = source;
    Begin(*source, std::move(clip), clipName, loop, volume, pitch, persistent);
    return source;
}

AudioSource* MgrAudio::Play(const std::string& clipName, bool loop, float volume, float pitch) {
    return PlayNamed(clipName, loop, volume, pitch, false);
}

AudioSource* MgrAudio::Play(const std::string& clipName, float volume) { return Play(clipName, false, volume, 1.f); }

AudioSource* MgrAudio::Play(Entity& go, const std::string& clipName, bool loop, float volume, float pitch) {
    auto clip = ClipOf(clipName);
    if (!clip) return nullptr;
    auto* source = go.GetComponent<AudioSource>();
    if (!source) {
        source = go.AddComponent<AudioSource>();
        source->playOnAwake = false;
    }
    source->how = "play";
    // A name that already has a live source keeps it. This source then plays without being
    // reachable by Stop or Pause, and its clean-up finds another source under the name and removes
    // nothing.
    if (!Live(m_Audios, clipName)) m_Audios[clipName] = source;
    Begin(*source, std::move(clip), clipName, loop, volume, pitch, false);
    return source;
}

AudioSource* MgrAudio::Play(Entity& go, const std::string& clipName, float volume) {
    return Play(go, clipName, false, volume, 1.f);
}

AudioSource* MgrAudio::DontDestroyPlay(const std::string& clipName, bool loop, float volume, float pitch) {
    return PlayNamed(clipName, loop, volume, pitch, true);
}

// A merged call returns the earlier source with its old volume and pitch, and does not renew the
// start time. With calls at 10.0, 10.15 and 10.3 s, the second merges (0.15 is under 0.2) and the
// third starts a new shot, being 0.3 s after the first. Steady repeats are thus thinned out, not
// swallowed for good.
AudioSource* MgrAudio::MultPlay(const std::string& clipName, float volume, float pitch) {
    const float now = Time::unscaledTime();
    auto last = m_LastShots.find(clipName);
    // The source of the last shot may have been heard and play another clip by now.
    if (last != m_LastShots.end() && last->second.source && now - last->second.at < kShotGap &&
        last->second.source->clip() == last->second.clip)
        return last->second.source.get();
    // The clip kept from the last shot of this name spares a resource lookup, even when the gap
    // has long passed.
    std::shared_ptr<AudioClip> clip = last != m_LastShots.end() ? last->second.clip : nullptr;
    if (!clip) clip = ClipOf(clipName);
    if (!clip) return nullptr;
    AudioSource& source = IdleShot();
    // Written into the existing string, so a pooled entity can take its new name without building
    // a temporary one.
    source.entity().name.assign(kEntityPrefix).append(clipName);
    source.clip(clip);
    source.loop = false;
    source.volume = volume;
    source.pitch = pitch;
    source.Play();
    if (last != m_LastShots.end()) last->second = {now, Ref<AudioSource>(source), std::move(clip)};
    else m_LastShots.emplace(clipName, Shot{now, Ref<AudioSource>(source), std::move(clip)});
    return &source;
}

AudioSource& MgrAudio::IdleShot() {
    // A paused source counts as busy, as it may still be resumed. Dead entries are swept out only
    // when no source is free, just before the pool grows by one; three shots overlapping therefore
    // leave three sources for later ones.
    for (Ref<AudioSource>& s : m_ShotPool)
        if (s && !s->isPlaying() && !s->isPaused() && !s->entity().destroying()) return *s;
    std::erase_if(m_ShotPool, [](const Ref<AudioSource>& s) { return !s || s->entity().destroying(); });
    Entity* e = Entity::Create(std::string(kEntityPrefix), &SceneRoot());
    auto* source = e->AddComponent<AudioSource>();
    source->playOnAwake = false;
    source->how = "mult";
    m_ShotPool.emplace_back(*source);
    return *source;
}

AudioSource* MgrAudio::PlayMusic(const std::string& clipName, float volume) {
    // StopMusic empties both fields, so asking for the same tune after it starts a new source
    // while the old one is still fading.
    if (m_Music && m_MusicName == clipName) {
        if (!m_Music->isPlaying()) m_Music->Play();
        FadeTo(*m_Music, volume, kCrossFade);
        return m_Music.get();
    }
    auto clip = TuneOf(clipName);
    if (!clip) return nullptr;
    // The old tune's fade must be queued before m_Music is reassigned below; once it is no longer
    // m_Music, Update destroys it at the end of that fade.
    if (m_Music) FadeTo(*m_Music, 0, kCrossFade);
    Entity* e = Entity::Create(std::string(kEntityPrefix) + clipName);
    e->DontDestroyOnLoad();
    auto* source = e->AddComponent<AudioSource>();
    source->playOnAwake = false;
    source->how = "music";
    source->clip(std::move(clip));
    source->loop = true;
    // FadeTo takes the current volume as its starting point, so this zero is what makes the tune
    // rise from silence.
    source->volume = 0;
    source->Play();
    m_Music = source;
    m_MusicName = clipName;
    FadeTo(*source, volume, kCrossFade);
    return source;
}

void MgrAudio::StopMusic(float seconds) {
    if (m_Music) FadeTo(*m_Music, 0, seconds);
    // Letting go of the source here is what allows Update to destroy it when its volume reaches
    // zero.
    m_Music.reset();
    m_MusicName.clear();
}

void MgrAudio::FadeTo(AudioSource& source, float to, float seconds) {
    // A source has at most one fade. A new one replaces the old and starts from the volume reached
    // so far: a fade from 0.8 to 0 turned round halfway goes on from 0.4, without a jump.
    std::erase_if(m_Fades, [&](const Fade& f) { return !f.source || f.source.get() == &source; });
    m_Fades.push_back({Ref<AudioSource>(source), source.volume, to, Time::unscaledTime(), std::max(seconds, 0.f)});
}

void MgrAudio::Update() {
    const float now = Time::unscaledTime();
    for (Fade& f : m_Fades) {
        if (!f.source) continue;
        // A length of zero counts as finished at once, which also avoids dividing by it.
        const float k = f.length > 0 ? std::clamp((now - f.start) / f.length, 0.f, 1.f) : 1.f;
        f.source->volume = f.from + (f.to - f.from) * k;
        if (k < 1) continue;
        // A tune faded out is gone; one faded in is left to play.
        if (f.to <= 0 && f.source.get() != m_Music.get()) {
            Destroy(&f.source->entity());
            m_TuneGone = true;
        }
        // An empty source marks the fade as done; the entries are erased after the loop, so the
        // vector does not change while it is walked.
        f.source.reset();
    }
    std::erase_if(m_Fades, [](const Fade& f) { return !f.source; });
    // The scene change that once ended the old tune let go of its clip too: so does its fade,
    // a frame after its source is destroyed (at the end of the frame it faded out in).
    if (m_TuneGone && m_Fades.empty() && ++m_FramesSinceTuneGone > 1) {
        // The count reaches 1 in the Update that destroyed the tune and 2 in the next, when this
        // runs. While another fade is under way the count stands still.
        m_TuneGone = false;
        m_FramesSinceTuneGone = 0;
        Resources::UnloadUnused();
    }
}

AudioSource* MgrAudio::RandomPlay(const std::vector<std::string>& clipNames, bool loop) {
    if (clipNames.empty()) return nullptr;
    const std::string& name = clipNames[size_t(Random::Range(0, int(clipNames.size())))];
    return loop ? Play(name, true, 1.f, 1.f) : MultPlay(name, 1.f, 1.f);
}

AudioSource* MgrAudio::GetAudio(const std::string& clipName) {
    AudioSource* source = Live(m_Audios, clipName);
    if (source) source->Pause();
    return source;
}

void MgrAudio::Pause(const std::string& clipName) {
    if (AudioSource* source = Live(m_Audios, clipName)) source->Pause();
}

void MgrAudio::Stop(const std::string& clipName) {
    if (AudioSource* source = Live(m_Audios, clipName)) source->Stop();
}

// Unlike GetAudio, Pause and Stop, this also looks among the persistent sources, but only when the
// scene has no live source of that name.
bool MgrAudio::IsPlaying(const std::string& clipName) {
    if (AudioSource* source = Live(m_Audios, clipName)) return source->isPlaying();
    if (AudioSource* source = Live(m_DontDestroyAudios, clipName)) return source->isPlaying();
    return false;
}

void MgrAudio::DestroyAudio(const std::string& clipName, float delay, bool dontDestroyAudio) {
    // The empty Ref means whichever source holds the name when the delay is over.
    ScheduleCleanUp(clipName, delay, dontDestroyAudio, {});
}

void MgrAudio::ScheduleCleanUp(const std::string& clipName, float delay, bool dontDestroyAudio,
                               Ref<AudioSource> only) {
    // On MgrTool, so the scene change that clears it cancels what is pending.
    App::MgrTool().StartRoutine(IE_DestroyAudio(Ref<MgrAudio>(this), clipName, delay, dontDestroyAudio, only));
}

// The arguments are taken by value because the routine outlives the call that started it, and the
// manager is held as a Ref in case it is gone by then.
Routine MgrAudio::IE_DestroyAudio(Ref<MgrAudio> self, std::string clipName, float delay, bool dontDestroyAudio,
                                  Ref<AudioSource> only) {
    const int frame = Time::frameCount();
    co_await WaitForSeconds(delay);
    // If the wait ends within the same frame, one more frame passes, so the caller can still use
    // the source during this one.
    if (Time::frameCount() == frame) co_await NextFrame();
    if (MgrAudio* audio = self.get()) audio->RemoveNow(clipName, dontDestroyAudio, only);
}

void MgrAudio::RemoveNow(const std::string& clipName, bool dontDestroyAudio, Ref<AudioSource> only) {
    auto& map = dontDestroyAudio ? m_DontDestroyAudios : m_Audios;
    auto it = map.find(clipName);
    if (it == map.end()) return;
    const bool anySource = !only.id();
    // Say "bell" was replaced by a newer source before the old one's delay ran out: the entry no
    // longer equals the Ref, and the new sound plays on.
    if (!anySource && !(it->second == only)) return;  // the name has a newer source now
    if (AudioSource* source = it->second.get(); source && !source->destroyed()) {
        // The prefix tells entities made here from a caller's own. "Audio:bell" is destroyed
        // whole, while an entity handed to Play loses only its AudioSource.
        if (source->entity().name.starts_with(kEntityPrefix)) Destroy(&source->entity());
        else Destroy(source);
    }
    map.erase(it);
}

// Drops Refs without stopping anything; the sources go with their scene. Emptying m_LastShots also
// releases its clips, so MgrLevel::Deallocate calls this before unloading unused resources.
void MgrAudio::Clear() {
    m_Audios.clear();
    m_LastShots.clear();
    m_ShotPool.clear();
}

}  // namespace sr
