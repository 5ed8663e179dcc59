#include "engine/audio/AudioDevice.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <SDL.h>

#include "engine/app/EngineOptions.h"
#include "engine/app/EngineSystem.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#if defined(__linux__)
#include <dlfcn.h>
#endif

namespace sr {

namespace {

#if defined(__linux__)
void SilentAlsaError(const char*, int, const char*, int, const char*, ...) {}
#endif

// With no sound device, OpenAL Soft and the ALSA library it loads each print their own failures
// to the terminal (ten lines); the game's one warning says it all. ALSOFT_LOGLEVEL, set by
// whoever is looking into sound, brings all of them back.
void QuietSoundLibraries() {
    if (SDL_getenv("ALSOFT_LOGLEVEL")) return;
    SDL_setenv("ALSOFT_LOGLEVEL", "0", 0);
#if defined(__linux__)
    // Loaded here first and kept, so OpenAL's ALSA backend gets this copy with its quiet handler.
    if (void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL)) {
        using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
        if (auto set = reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler")))
            set(SilentAlsaError);
    }
#endif
}

struct Output {
    bool open = false, paused = false;
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
};
Output& Out() {
    static Output out;
    return out;
}

}  // namespace

void AudioDevice::Open(bool headless) {
    Output& out = Out();
    if (out.open) return;
    out.open = true;
    // OpenAL Soft reads its driver list once, at its first call, and without a sound card
    // it does not fall back to the null backend by itself. A driver list or configuration
    // given by the caller (the wave writer of a test) is left alone.
    if (headless && !SDL_getenv("ALSOFT_DRIVERS") && !SDL_getenv("ALSOFT_CONF"))
        SDL_setenv("ALSOFT_DRIVERS", "null", 1);
    if (!headless) QuietSoundLibraries();
    out.device = alcOpenDevice(nullptr);
    if (out.device) {
        out.context = alcCreateContext(out.device, nullptr);
        if (!out.context || !alcMakeContextCurrent(out.context)) {
            if (out.context) alcDestroyContext(out.context);
            out.context = nullptr;
            alcCloseDevice(out.device);
            out.device = nullptr;
        }
    }
    if (!out.context) {
        Log::Warning("Sound: no audio device could be opened; the game plays silently");
        return;
    }
    // Sounds are not placed in space: the listener sits at the origin and every voice on it.
    alListener3f(AL_POSITION, 0, 0, 0);
    alListenerf(AL_GAIN, 1.f);
}

void AudioDevice::Close() {
    Output& out = Out();
    if (!out.open) return;
    for (AudioSource* s : AudioSource::All()) s->DropVoice();
    AudioClip::ReleaseBuffers();
    if (out.context) {
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(out.context);
    }
    if (out.device) alcCloseDevice(out.device);
    out = Output{};
}

bool AudioDevice::isOpen() { return Out().open; }
bool AudioDevice::hasContext() { return Out().context != nullptr; }

std::string AudioDevice::deviceName() {
    const Output& out = Out();
    if (!out.device) return {};
    const ALCchar* name = alcGetString(out.device, ALC_DEVICE_SPECIFIER);
    return name ? name : "";
}

void AudioDevice::Pause(bool paused) {
    Output& out = Out();
    if (out.paused == paused) return;
    out.paused = paused;
    if (!out.device) return;
    // The whole device stops mixing; every source keeps its own state and place.
    if (!alcIsExtensionPresent(out.device, "ALC_SOFT_pause_device")) {
        Log::Warning("Sound: this OpenAL cannot pause its device; sounds play on while the game is paused");
        return;
    }
    using PauseDevice = void (*)(ALCdevice*);  // the extension's; not every OpenAL has alext.h
    auto fn = reinterpret_cast<PauseDevice>(
        alcGetProcAddress(out.device, paused ? "alcDevicePauseSOFT" : "alcDeviceResumeSOFT"));
    if (fn) fn(out.device);
}

bool AudioDevice::paused() { return Out().paused; }

void AudioDevice::Advance(double seconds) {
    if (seconds <= 0) return;
    // A source may end (and so change the list's members' state) while we walk: copy (into
    // storage kept from frame to frame).
    thread_local std::vector<AudioSource*> sources;
    sources.assign(AudioSource::All().begin(), AudioSource::All().end());
    for (AudioSource* s : sources) s->Advance(seconds);
}

void AudioDevice::Sync() {
    if (!hasContext()) return;
    for (AudioSource* s : AudioSource::All()) s->SyncVoice();
}

std::vector<AudioSource*> AudioDevice::Playing() {
    std::vector<AudioSource*> out;
    for (AudioSource* s : AudioSource::All())
        if (s->isPlaying()) out.push_back(s);
    return out;
}

bool AudioDevice::IsPlaying(std::string_view clipName) {
    for (AudioSource* s : AudioSource::All())
        if (s->isPlaying() && s->clip() && s->clip()->name() == clipName) return true;
    return false;
}

namespace {

// Plugs the device into the frame: sources move on at the start of each frame by that
// frame's clock step (so a sound started in Update counts from the next frame), and
// settings changed during the frame reach OpenAL at its end.
class AudioSystem final : public EngineSystem {
public:
    const char* name() const override { return "audio"; }
    int order() const override { return 40; }
    bool Startup() override {
        AudioDevice::Open(RunOptions().headless);
        return true;
    }
    void BeginFrame() override { AudioDevice::Advance(Time::unscaledDeltaTime()); }
    void EndFrame() override { AudioDevice::Sync(); }
    void OnPause(bool paused) override { AudioDevice::Pause(paused); }
    void Shutdown() override { AudioDevice::Close(); }
};

}  // namespace

SR_ENGINE_SYSTEM(AudioSystem);

}  // namespace sr
