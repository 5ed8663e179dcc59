/*
 * Turns sound files into clips shared through two caches, one for decoded and one for streamed
 * clips. Load and LoadAsync both go through Decode and MakeClip, but LoadAsync decodes in a queued
 * job and touches the caches only outside it. Decoded samples wait in the clip until buffer()
 * first uploads them, and are then dropped. Constructors and destructor keep a list of raw
 * pointers to the live clips, which ReleaseBuffers walks while the context still exists.
 */
#include "engine/audio/AudioClip.h"

#include <AL/al.h>

#include <algorithm>
#include <map>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/SampleReader.h"
#include "engine/core/Log.h"
#include "engine/core/ResourceCache.h"
#include "engine/core/Resources.h"

namespace sr {

namespace {

// Clips by resource path. A weak list of every live clip lets the device take its buffers
// back before the OpenAL context goes.
ResourceCache<AudioClip>& Cache() {
    static ResourceCache<AudioClip> cache("clips");
    return cache;
}
ResourceCache<AudioClip>& StreamedCache() {
    static ResourceCache<AudioClip> cache("streamed clips");
    return cache;
}
std::vector<AudioClip*>& Live() {
    static std::vector<AudioClip*> live;
    return live;
}

// "Audios/engine.start.ogg" gives "engine.start": only the last extension goes. A name that merely
// begins with a dot, such as ".ogg", is kept whole.
std::string BaseName(std::string_view path) {
    size_t slash = path.find_last_of("/\\");
    std::string_view base = slash == std::string_view::npos ? path : path.substr(slash + 1);
    size_t dot = base.find_last_of('.');
    if (dot != std::string_view::npos && dot > 0) base = base.substr(0, dot);
    return std::string(base);
}

}  // namespace

AudioClip::AudioClip(std::string name, int channels, int frequency, std::vector<int16_t> pcm)
    : m_name(std::move(name)), m_channels(channels), m_frequency(frequency), m_pcm(std::move(pcm)) {
    // Samples are interleaved, so 6 values in stereo are 3 frames. The count is stored because
    // buffer() empties m_pcm, while length() must go on working.
    m_frames = m_channels > 0 ? int64_t(m_pcm.size()) / m_channels : 0;
    Live().push_back(this);
}

AudioClip::AudioClip(std::string name, int channels, int frequency, int64_t frames, std::string file)
    : m_name(std::move(name)), m_file(std::move(file)), m_channels(channels), m_frequency(frequency), m_frames(frames) {
    Live().push_back(this);
}

AudioClip::~AudioClip() {
    // Without a context there is nothing to delete from; ReleaseBuffers has by then zeroed the
    // handles of clips that outlive the device.
    if (m_buffer && AudioDevice::hasContext()) alDeleteBuffers(1, &m_buffer);
    auto& live = Live();
    std::erase(live, this);
}

namespace {
// What a decode gives: samples, or why there are none. Logs nothing, so it may run on a worker.
struct Decoded {
    int channels = 0, frequency = 0;
    std::vector<int16_t> pcm;
    std::string error;  // empty: decoded
};

Decoded Decode(const std::string& file) {
    Decoded out;
    auto reader = SampleReader::Open(file, out.error);
    if (!reader) return out;
    // Frame counts of compressed streams are estimates; read until the decoder stops.
    constexpr int64_t kChunk = 4096;
    const int channels = reader->channels();
    // Only a hint to avoid regrowing: a negative estimate counts as 0, and a wrong one does no
    // harm.
    out.pcm.reserve(size_t(std::max<int64_t>(reader->frames(), 0)) * size_t(channels));
    for (;;) {
        const size_t at = out.pcm.size();
        // Room for a full chunk, then trimmed to what arrived: in stereo 8192 values are added,
        // and a read of 1000 frames keeps 2000 of them.
        out.pcm.resize(at + size_t(kChunk * channels));
        const int64_t got = reader->Read(out.pcm.data() + at, kChunk);
        out.pcm.resize(at + size_t(got * channels));
        if (got == 0) break;
    }
    // An error part way through also lands here, and MakeClip then rejects the whole clip,
    // including the samples read before it.
    out.error = reader->error();
    out.channels = channels;
    out.frequency = reader->frequency();
    return out;
}

std::shared_ptr<AudioClip> MakeClip(Decoded&& d, std::string name) {
    if (!d.error.empty()) {
        Log::Error("AudioClip: " + d.error);
        return nullptr;
    }
    return std::make_shared<AudioClip>(std::move(name), d.channels, d.frequency, std::move(d.pcm));
}

// The size given to the cache, taken from the frame count so that it holds after the upload too:
// one second of stereo at 44100 Hz is 176400 bytes.
size_t SampleBytes(const AudioClip& clip) { return size_t(clip.samples()) * size_t(clip.channels()) * sizeof(int16_t); }

// Decodes under way, by resource path, with whoever waits for each.
struct PendingDecode {
    Decoded decoded;
    std::vector<std::pair<JobOwner, AudioClip::Loaded>> waiting;
};
std::map<std::string, std::shared_ptr<PendingDecode>, std::less<>>& Pending() {
    static std::map<std::string, std::shared_ptr<PendingDecode>, std::less<>> pending;
    return pending;
}
}  // namespace

std::shared_ptr<AudioClip> AudioClip::FromFile(const std::string& file, std::string name) {
    if (name.empty()) name = BaseName(file);
    return MakeClip(Decode(file), std::move(name));
}

std::shared_ptr<AudioClip> AudioClip::Load(std::string_view path) {
    auto& cache = Cache();
    if (auto hit = cache.Find(path); hit && *hit) return *hit;
    std::string file = Resources::Locate(path, {".ogg", ".wav"});
    if (file.empty()) return nullptr;
    auto clip = FromFile(file, BaseName(path));
    if (!clip) return nullptr;
    clip->m_path = std::string(path);
    return cache.Put(std::string(path), clip, SampleBytes(*clip));
}

std::shared_ptr<AudioClip> AudioClip::LoadStreamed(std::string_view path) {
    auto& cache = StreamedCache();
    if (auto hit = cache.Find(path); hit && *hit) return *hit;
    std::string file = Resources::Locate(path, {".ogg", ".wav"});
    if (file.empty()) return nullptr;
    std::string error;
    auto reader = SampleReader::Open(file, error);
    if (!reader) {
        Log::Error("AudioClip: " + error);
        return nullptr;
    }
    // The reader is dropped on return; the clip keeps the file name, which is what makes
    // streamed() true. Put gets no size, as no samples are held.
    auto clip = std::make_shared<AudioClip>(BaseName(path), reader->channels(), reader->frequency(), reader->frames(), file);
    clip->m_path = std::string(path);
    return cache.Put(std::string(path), clip);
}

void AudioClip::LoadAsync(std::string_view path, JobOwner owner, Loaded done) {
    auto& pending = Pending();
    // A decode of this path is under way, so just join its waiters. The entry stays until
    // delivery, which also covers calls made after the decode ends but before its callback runs.
    if (auto it = pending.find(path); it != pending.end()) {
        it->second->waiting.emplace_back(std::move(owner), std::move(done));
        return;
    }
    auto job = std::make_shared<PendingDecode>();
    job->waiting.emplace_back(std::move(owner), std::move(done));
    pending.emplace(std::string(path), job);
    // Found (or not) now, on the main thread, like every lookup of the resources.
    std::shared_ptr<AudioClip> cached;
    if (auto hit = Cache().Find(path); hit && *hit) cached = *hit;
    const std::string file = cached ? std::string() : Resources::Locate(path, {".ogg", ".wav"});
    JobQueue::Work work;
    // The job writes nothing but job->decoded, while LoadAsync may still append to job->waiting,
    // so the two sides never touch the same field. With a cached clip or no file the work stays
    // empty.
    if (!file.empty()) work = [job, file](const JobContext&) { job->decoded = Decode(file); };
    JobQueue::Submit(job, std::move(work), [job, cached, file, key = std::string(path)] {
        // Erased before the callbacks run: one that asks for the same path again then starts a new
        // job, rather than growing the waiting list being walked below. The captured job keeps
        // that list alive.
        Pending().erase(key);
        std::shared_ptr<AudioClip> clip = cached;
        // A plain Load may have decoded it meanwhile: the cache keeps the first.
        if (auto hit = Cache().Find(key); !clip && hit && *hit) clip = *hit;
        // If no file was found the clip stays null, and the waiters are still called with it.
        if (!clip && !file.empty()) {
            clip = MakeClip(std::move(job->decoded), BaseName(key));
            if (clip) {
                clip->m_path = key;
                Cache().Put(key, clip, SampleBytes(*clip));
            }
        }
        for (auto& [who, callback] : job->waiting)
            if (callback && !who.gone()) callback(clip);
    });
}

size_t AudioClip::cachedCount() { return Cache().stats().count; }

unsigned AudioClip::buffer() {
    if (m_buffer || m_pcm.empty() || !AudioDevice::hasContext()) return m_buffer;
    // Clears any error left by earlier calls, so the check below sees only that of alGenBuffers.
    alGetError();
    alGenBuffers(1, &m_buffer);
    if (alGetError() != AL_NO_ERROR) {
        // The samples are kept here, so the next call tries again.
        m_buffer = 0;
        return 0;
    }
    alBufferData(m_buffer, m_channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, m_pcm.data(),
                 ALsizei(m_pcm.size() * sizeof(int16_t)), m_frequency);
    if (ALenum err = alGetError(); err != AL_NO_ERROR) {
        Log::Error("AudioClip: OpenAL refused the samples of " + m_name + " (" + alGetString(err) + ")");
        alDeleteBuffers(1, &m_buffer);
        m_buffer = 0;
        // Unlike above, the samples go: later calls return 0 at the top instead of repeating the
        // upload and its log line.
        m_pcm.clear();
        return 0;
    }
    m_pcm.clear();
    // clear() alone would keep the memory reserved.
    m_pcm.shrink_to_fit();
    return m_buffer;
}

void AudioClip::ReleaseBuffers() {
    // Cleared before the walk: clips held only by a cache are destroyed here and remove themselves
    // from Live(), which must not change during the loop. Sources have to let go of their buffers
    // first, since OpenAL will not delete one in use; AudioDevice::Close drops the voices before
    // calling this.
    Cache().Clear();
    StreamedCache().Clear();
    for (AudioClip* c : Live()) {
        if (c->m_buffer && AudioDevice::hasContext()) alDeleteBuffers(1, &c->m_buffer);
        c->m_buffer = 0;
    }
}

}  // namespace sr
