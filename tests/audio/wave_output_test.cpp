// OpenAL's `wave` backend writes the real mixed output to a file. OpenAL reads its driver
// list once per process, so each run happens in a child process of its own (gtest's
// threadsafe death-test style re-executes this program for the statement).
#include <gmock/gmock.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <optional>
#include <thread>

#include "AudioWorld.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"

namespace sr::test {
namespace {

namespace fs = std::filesystem;

// Plays the 440 Hz clip "Audios/sine" at `volume` for `ms` of wall-clock time into the wave
// file the configuration names (decoded whole, or streamed, looping or not), then closes the
// device (which finishes the file). Exit code: 0 done, 2 no OpenAL context, 3 no clip.
[[noreturn]] void PlayIntoTheMix(const fs::path& assets, float volume, bool streamed = false, bool loop = false,
                                 int ms = 800) {
    Log::SetEcho(false);
    EngineOptions o;
    o.headless = true;
    o.assetsDir = assets.string();
    o.prefsDir = (assets / "prefs").string();
    if (!Engine::Get().Init(o)) std::_Exit(4);
    if (!AudioDevice::hasContext()) std::_Exit(2);
    Entity* e = Scene::Get().CreateEntity("Speaker");
    auto* s = e->AddComponent<AudioSource>();
    s->playOnAwake = false;
    s->clip(streamed ? AudioClip::LoadStreamed("Audios/sine") : AudioClip::Load("Audios/sine"));
    if (!s->clip()) std::_Exit(3);
    s->volume = volume;
    s->loop = loop;
    auto start = std::chrono::steady_clock::now();
    Engine::Get().Frame();
    s->Play();
    while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(ms)) {
        Engine::Get().Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    Engine::Get().Shutdown();
    std::_Exit(0);
}

struct Mix {
    std::vector<float> left;
    int rate = 0;
};
// Where the tone sounds in a mix: from the first to the last loud sample, and the longest
// stretch of silence in between (a sine is loud but for a sample or two at each crossing).
struct Heard {
    double seconds = 0, longestGap = 0;
    double hz = 0;
};
Heard Listen(const Mix& m) {
    Heard h;
    auto loudSample = [](float x) { return std::abs(x) > 0.05f; };
    auto first = std::find_if(m.left.begin(), m.left.end(), loudSample);
    if (first == m.left.end()) return h;
    auto last = std::find_if(m.left.rbegin(), m.left.rend(), loudSample).base();
    h.seconds = double(last - first) / m.rate;
    int crossings = 0;
    size_t quiet = 0, longest = 0;
    for (auto it = first; it != last; ++it) {
        quiet = loudSample(*it) ? 0 : quiet + 1;
        longest = std::max(longest, quiet);
        if (it != first && (*(it - 1) < 0) != (*it < 0)) ++crossings;
    }
    h.longestGap = double(longest) / m.rate;
    h.hz = h.seconds > 0 ? crossings / (2 * h.seconds) : 0;
    return h;
}

Mix ReadMix(const fs::path& file) {
    Mix m;
    SF_INFO info{};
    SNDFILE* sf = sf_open(file.string().c_str(), SFM_READ, &info);
    if (!sf) return m;
    std::vector<float> all(size_t(info.frames) * info.channels);
    sf_readf_float(sf, all.data(), info.frames);
    sf_close(sf);
    m.rate = info.samplerate;
    for (size_t i = 0; i < all.size(); i += info.channels) m.left.push_back(all[i]);
    return m;
}

// The folder a test's runs share, with a 440 Hz "Audios/sine" of `seconds` and a wave-file
// configuration for each named mix. A child re-runs the test body: it finds the parent's
// folder rather than making its own.
struct MixFolder {
    fs::path dir;
    std::optional<TempDir> own;
    MixFolder(double seconds, std::initializer_list<const char*> mixes) {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        if (const char* d = std::getenv("SR_WAVE_TEST_DIR")) {
            dir = d;
        } else {
            dir = own.emplace("wave").path();
            setenv("SR_WAVE_TEST_DIR", dir.c_str(), 1);
            WriteSine(dir / "resources/Audios/sine.wav", seconds, 440, 22050, 0.5);
            for (const char* name : mixes)
                std::ofstream(dir / (std::string(name) + ".conf"))
                    << "[general]\ndrivers = wave\n[wave]\nfile = " << (dir / (std::string(name) + ".wav")).string() << "\n";
        }
        setenv("ALSOFT_DRIVERS", "wave", 1);
    }
    // The next run writes this mix.
    void Into(const char* mix) const { setenv("ALSOFT_CONF", (dir / (std::string(mix) + ".conf")).c_str(), 1); }
    // After the runs: the parent's OpenAL goes back to silence.
    void Done() const {
        unsetenv("SR_WAVE_TEST_DIR");
        unsetenv("ALSOFT_CONF");
        setenv("ALSOFT_DRIVERS", "null", 1);
    }
    Mix Read(const char* mix) const { return ReadMix(dir / (std::string(mix) + ".wav")); }
};

TEST(WaveBackend, TheMixedOutputCarriesThePlayingClip) {
    MixFolder mixes(0.4, {"loud", "quiet"});
    const fs::path& dir = mixes.dir;
    mixes.Into("loud");
    EXPECT_EXIT(PlayIntoTheMix(dir, 1.f), ::testing::ExitedWithCode(0), "");
    mixes.Into("quiet");
    EXPECT_EXIT(PlayIntoTheMix(dir, 0.f), ::testing::ExitedWithCode(0), "");
    mixes.Done();

    Mix loud = mixes.Read("loud");
    Mix quiet = mixes.Read("quiet");
    ASSERT_GT(loud.rate, 0) << "the wave backend wrote no file";
    ASSERT_GT(quiet.rate, 0);
    ASSERT_GT(loud.left.size(), size_t(loud.rate / 2)) << "the file covers the run";

    float quietPeak = 0;
    for (float x : quiet.left) quietPeak = std::max(quietPeak, std::abs(x));
    EXPECT_LT(quietPeak, 1e-3f) << "a source at volume 0 is not heard";

    // Where the clip sounds: from the first to the last loud sample.
    auto loudSample = [](float x) { return std::abs(x) > 0.05f; };
    auto first = std::find_if(loud.left.begin(), loud.left.end(), loudSample);
    auto last = std::find_if(loud.left.rbegin(), loud.left.rend(), loudSample).base();
    ASSERT_NE(first, loud.left.end()) << "the clip is not in the mix";
    double seconds = double(last - first) / loud.rate;
    EXPECT_NEAR(seconds, 0.4, 0.05) << "it sounds for the clip's length";
    double sum = 0;
    int crossings = 0;
    for (auto it = first; it != last; ++it) {
        sum += double(*it) * *it;
        if (it != first && (*(it - 1) < 0) != (*it < 0)) ++crossings;
    }
    double rms = std::sqrt(sum / double(last - first));
    EXPECT_GT(rms, 0.1) << "a 0.5-amplitude sine at full volume";
    EXPECT_NEAR(crossings / (2 * seconds), 440, 15) << "and it is the clip's 440 Hz tone";
}

// A streamed clip is fed a quarter second at a time: looping, it sounds on without a gap long
// after the first buffers (one second) have played; not looping, it stops at its end.
TEST(WaveBackend, AStreamedClipSoundsOnWithoutAGapAndEndsWhereItEnds) {
    MixFolder mixes(0.6, {"looped", "once"});
    mixes.Into("looped");
    EXPECT_EXIT(PlayIntoTheMix(mixes.dir, 1.f, true, true, 1800), ::testing::ExitedWithCode(0), "");
    mixes.Into("once");
    EXPECT_EXIT(PlayIntoTheMix(mixes.dir, 1.f, true, false, 1200), ::testing::ExitedWithCode(0), "");
    mixes.Done();

    const Mix looped = mixes.Read("looped"), once = mixes.Read("once");
    ASSERT_GT(looped.rate, 0) << "the wave backend wrote no file";
    ASSERT_GT(once.rate, 0);
    const Heard l = Listen(looped), o = Listen(once);
    EXPECT_GT(l.seconds, 1.5) << "the loop goes on past its first buffers";
    EXPECT_LT(l.longestGap, 0.005) << "and no refill leaves a silence";
    EXPECT_NEAR(l.hz, 440, 15);
    EXPECT_NEAR(o.seconds, 0.6, 0.05) << "a streamed clip that does not loop sounds for its length";
    EXPECT_NEAR(o.hz, 440, 15);
}

}  // namespace
}  // namespace sr::test
