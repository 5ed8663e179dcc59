/*
 * Drives AudioSource and AudioClip on the virtual clock: playing, pausing, seeking, looping, the
 * values sent to OpenAL, clip sharing and the refusal of damaged files. Tests take their sources
 * from MakeSource, move time with Seconds or Frames, then read the result from the source, from
 * AudioDevice's list of playing sources, or from the captured log and trace. A source's position
 * advances by 0.02 s times its pitch per frame, so the expected times can be worked out by hand.
 */
#include <gmock/gmock.h>

#include <fstream>

#include "AudioWorld.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Document.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"

namespace sr::test {
namespace {

using ::testing::HasSubstr;

class AudioSourceTest : public AudioWorld {
protected:
    // Awake playback is turned off before any frame runs, so a sound starts when the test calls
    // Play. A clip that fails to load is passed on as null, which the missing-clip test relies on.
    AudioSource* MakeSource(const char* clipPath = "Audios/beep") {
        Entity* e = Scene::Get().CreateEntity("Speaker");
        auto* s = e->AddComponent<AudioSource>();
        s->playOnAwake = false;
        s->clip(AudioClip::Load(clipPath));
        return s;
    }
};

TEST_F(AudioSourceTest, OneShotPlaysForItsLengthOnTheGameClock) {
    AudioSource* s = MakeSource();
    ASSERT_TRUE(s->clip());
    EXPECT_FLOAT_EQ(s->clip()->length(), 1.0f);
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    EXPECT_TRUE(AudioDevice::IsPlaying("beep"));
    Seconds(0.9);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.9, 1e-4);
    // 0.9 + 0.2 = 1.1 s, five frames past the end of the 1 s clip, so the check does not hang on
    // the exact frame it stops.
    Seconds(0.2);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_FALSE(AudioDevice::IsPlaying("beep"));
    EXPECT_TRUE(AudioDevice::Playing().empty());
    EXPECT_FALSE(s->hasVoice()) << "a finished sound gives its OpenAL voice back";
}

TEST_F(AudioSourceTest, PitchShortensTheClipAndTimeScaleDoesNot) {
    AudioSource* fast = MakeSource();
    fast->pitch = 2;
    AudioSource* normal = MakeSource();
    Time::timeScale(0);  // a paused game (the confirmation view) still lets sounds finish
    fast->Play();
    normal->Play();
    // Position counts in clip seconds: 0.4 s at pitch 2 is 0.8. The next 0.2 s would take the fast
    // source to 1.2, past its end, while the normal one is at 0.6.
    Seconds(0.4);
    EXPECT_TRUE(fast->isPlaying());
    EXPECT_NEAR(fast->time(), 0.8, 1e-4);
    Seconds(0.2);
    EXPECT_FALSE(fast->isPlaying());
    EXPECT_TRUE(normal->isPlaying());
    Seconds(0.5);
    EXPECT_FALSE(normal->isPlaying());
    // The scale is set through a static call, not on this fixture, so it is put back before the
    // test ends.
    Time::timeScale(1);
}

TEST_F(AudioSourceTest, LoopingKeepsPlayingAndWrapsItsTime) {
    AudioSource* s = MakeSource();
    s->loop = true;
    s->Play();
    // Three whole passes and 0.3 s of a fourth.
    Seconds(3.3);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.3, 1e-3);
    s->loop = false;  // the running pass is its last
    // 0.3 + 0.8 = 1.1 s, just past the end of the pass that was running when looping was turned
    // off.
    Seconds(0.8);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, PauseHoldsThePlaceAndStopRewinds) {
    AudioSource* s = MakeSource();
    s->Play();
    Seconds(0.4);
    s->Pause();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(s->isPaused());
    // Longer than the whole clip, so a position that still advanced while paused would show.
    Seconds(2);
    EXPECT_NEAR(s->time(), 0.4, 1e-4);
    EXPECT_TRUE(s->hasVoice()) << "a paused sound keeps its voice";

    s->UnPause();
    // Resumes from 0.4 and reaches 0.9, still inside the clip.
    Seconds(0.5);
    EXPECT_TRUE(s->isPlaying());
    Seconds(0.2);
    EXPECT_FALSE(s->isPlaying()) << "0.4 + 0.7 s is past the end";

    s->Play();
    Seconds(0.5);
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->time(), 0.f);
    s->UnPause();  // only a paused source resumes
    EXPECT_FALSE(s->isPlaying());

    // Play of a paused source resumes rather than restarting.
    s->Play();
    Seconds(0.3);
    s->Pause();
    s->Play();
    EXPECT_NEAR(s->time(), 0.3, 1e-4);

    // Seeking moves the end closer; a seek past the end is held at it.
    s->time(0.9f);
    // 0.9 + 0.06 = 0.96 s, still playing; the next three frames reach 1.02 and end it.
    Seconds(0.06);
    EXPECT_TRUE(s->isPlaying());
    Seconds(0.06);
    EXPECT_FALSE(s->isPlaying());
    // The source has already finished here, and the seek is still held to the clip's 1 s length.
    s->time(7.f);
    EXPECT_FLOAT_EQ(s->time(), 1.f);
}

TEST_F(AudioSourceTest, DestroyingTheEntityOrDisablingStopsTheSound) {
    AudioSource* a = MakeSource();
    AudioSource* b = MakeSource();
    a->loop = b->loop = true;
    a->Play();
    b->Play();
    Frames(2);
    ASSERT_EQ(AudioDevice::Playing().size(), 2u);

    // Destruction is checked after a frame has run, whereas the SetActive(false) further down must
    // silence its source at once, with no frame in between.
    Scene::Get().Destroy(&a->entity());
    Frames(1);
    ASSERT_EQ(AudioDevice::Playing().size(), 1u);
    EXPECT_EQ(AudioDevice::Playing()[0], b);

    b->entity().SetActive(false);
    EXPECT_FALSE(b->isPlaying());
    EXPECT_FALSE(b->hasVoice());
}

TEST_F(AudioSourceTest, VolumeAndPitchReachOpenAL) {
    // Without a context there would be no voice to read gain and pitch back from, so the test
    // stops here.
    ASSERT_TRUE(AudioDevice::hasContext()) << "headless runs open OpenAL's null backend";
    AudioSource* s = MakeSource();
    s->volume = 0.25f;
    s->pitch = 1.5f;
    s->loop = true;
    s->Play();
    ASSERT_TRUE(s->hasVoice());
    // No frame has run since Play, so starting a sound must itself send the current volume and
    // pitch.
    EXPECT_FLOAT_EQ(s->backendGain(), 0.25f);
    EXPECT_FLOAT_EQ(s->backendPitch(), 1.5f);

    // Changed during a frame, they are sent at its end; out-of-range values are clamped.
    s->volume = 4.f;
    s->pitch = 0.5f;
    Frames(1);
    EXPECT_FLOAT_EQ(s->backendGain(), 1.f);
    EXPECT_FLOAT_EQ(s->backendPitch(), 0.5f);
    s->volume = -1.f;
    Frames(1);
    EXPECT_FLOAT_EQ(s->backendGain(), 0.f);
}

TEST_F(AudioSourceTest, EachPlayReportsItsClipAndHowToTheTrace) {
    AudioSource* s = MakeSource();
    s->Play();
    // The label is read at the time of Play, and playing again while the first sound still runs
    // reports a second event.
    s->how = "mult";
    s->Play();
    auto lines = EngineHarness::TraceEvents("sound");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_THAT(lines[0], HasSubstr("\"clip\":\"beep\",\"how\":\"play\""));
    EXPECT_THAT(lines[1], HasSubstr("\"clip\":\"beep\",\"how\":\"mult\""));
}

TEST_F(AudioSourceTest, ClipsAreDecodedOnceAndShared) {
    auto first = AudioClip::Load("Audios/beep");
    auto second = AudioClip::Load("Audios/beep");
    ASSERT_TRUE(first);
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->name(), "beep");
    EXPECT_EQ(first->frequency(), 22050);
    AudioSource* a = MakeSource();
    AudioSource* b = MakeSource();
    a->Play();
    b->Play();
    EXPECT_EQ(a->clip(), b->clip());
    EXPECT_NE(first->buffer(), 0u) << "one OpenAL buffer behind both voices";

    // Held by the sources, the clip stays cached; once nothing holds it, it can go.
    first.reset();
    second.reset();
    // Both local pointers are gone, but the two sources still hold the clip, so one entry must
    // survive.
    Resources::UnloadUnused();
    EXPECT_EQ(AudioClip::cachedCount(), 1u);
    a->clip(nullptr);
    b->clip(nullptr);
    Resources::UnloadUnused();
    EXPECT_EQ(AudioClip::cachedCount(), 0u);
}

TEST_F(AudioSourceTest, OggClipsDecodeToo) {
    // An OGG Vorbis clip made from the sine with libsndfile's own encoder.
    SF_INFO info{};
    info.samplerate = 22050;
    info.channels = 2;
    info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    auto file = dir / "resources/Audios/tune.ogg";
    SNDFILE* sf = sf_open(file.string().c_str(), SFM_WRITE, &info);
    ASSERT_NE(sf, nullptr) << sf_strerror(nullptr);
    // 11025 frames of two channels make 22050 interleaved floats.
    std::vector<float> pcm(size_t(22050 * 0.5) * 2);
    // Integer division gives both channels of a frame the same sample: i = 6 and i = 7 both use
    // step 3.
    for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = 0.4f * std::sin(float(i / 2) * 0.1f);
    sf_writef_float(sf, pcm.data(), sf_count_t(pcm.size() / 2));
    sf_close(sf);

    auto clip = AudioClip::Load("Audios/tune");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_NEAR(clip->length(), 0.5, 0.01);
}

namespace {
// A short OGG Vorbis clip made from a sine with libsndfile's own encoder.
std::string OggBytes(const std::filesystem::path& file) {
    SF_INFO info{};
    info.samplerate = 22050;
    info.channels = 2;
    info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    SNDFILE* sf = sf_open(file.string().c_str(), SFM_WRITE, &info);
    // An empty result fails the caller's size check.
    if (!sf) return {};
    std::vector<float> pcm(size_t(22050 * 0.5) * 2);
    for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = 0.4f * std::sin(float(i / 2) * 0.1f);
    sf_writef_float(sf, pcm.data(), sf_count_t(pcm.size() / 2));
    // Closing finishes the encoded stream, so it has to come before the file is read back.
    sf_close(sf);
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}
}  // namespace

TEST_F(AudioSourceTest, DamagedOggClipsAreRefused) {
    const std::string good = OggBytes(dir / "good.ogg");
    ASSERT_GT(good.size(), 200u);
    // Starting at offset 4 skips the marker that opens the first page.
    const size_t second = good.find("OggS", 4);  // the page with the comment and setup headers
    ASSERT_NE(second, std::string::npos);
    struct Damage { const char* name; std::string bytes; };
    // Inverts some bits of the bytes in [from, to), stopping at the end of the data. XOR with a
    // nonzero value changes each byte it touches, so no byte in the range keeps its old value.
    auto flipped = [&](size_t from, size_t to) {
        std::string b = good;
        for (size_t i = from; i < to && i < b.size(); ++i) b[i] = char(b[i] ^ 0x5a);
        return b;
    };
    // The cases damage different stages of decoding. The first Ogg page has a 28-byte header and
    // the 30-byte Vorbis identification packet, so flipping 30 to 57 spoils that packet but leaves
    // the page header as it was. The second page then starts at 58, and the setup cases cut at 178
    // or flip from 118 on.
    const Damage cases[] = {
        {"cut_after_first_page", good.substr(0, second)},
        {"cut_in_setup", good.substr(0, second + 120)},
        {"setup_scrambled", flipped(second + 60, second + 400)},
        {"ident_scrambled", flipped(30, 58)},
        {"magic_only", "OggS"},
    };
    for (const Damage& c : cases) {
        // The temporary stream closes at the end of this statement, so the bytes are in the file
        // before Load opens it.
        std::ofstream(dir / "resources/Audios" / (std::string(c.name) + ".ogg"), std::ios::binary) << c.bytes;
        EXPECT_EQ(AudioClip::Load(std::string("Audios/") + c.name), nullptr) << c.name;
        // The log keeps growing over the loop, so each case is matched by its own file name.
        EXPECT_THAT(log, ::testing::Contains(HasSubstr(std::string(c.name) + ".ogg"))) << c.name;
    }
}

TEST_F(AudioSourceTest, DamagedOrMissingClipsAreNotPlayed) {
    {
        // The inner block closes the file before it is loaded.
        std::ofstream bad(dir / "resources/Audios/broken.wav", std::ios::binary);
        bad << "RIFF\x10\x00\x00\x00WAVEfmt garbage that is not a sound";
    }
    EXPECT_EQ(AudioClip::Load("Audios/broken"), nullptr);
    EXPECT_THAT(log, ::testing::Contains(HasSubstr("broken.wav")));
    EXPECT_EQ(AudioClip::Load("Audios/none"), nullptr);
    EXPECT_EQ(AudioClip::Load("../beep"), nullptr);

    // The source gets a null clip here; Play must then neither start it nor report a sound event.
    AudioSource* s = MakeSource("Audios/none");
    s->Play();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(EngineHarness::TraceEvents("sound").empty());
}

TEST_F(AudioSourceTest, ADocumentSourcePlaysOnAwake) {
    auto doc = Document::Parse(R"({ "entities": [
        { "id": 1, "name": "Radio", "components": [
          { "type": "AudioSource", "clip": "Audios/beep", "loop": true, "volume": 0.5 } ] } ] })",
                               "radio");
    ASSERT_TRUE(doc);
    int errors = 0;
    // Problems met while building the entities are counted in `errors`, so zero shows the
    // component and its fields were accepted.
    auto roots = Instantiate(*doc, {.errors = &errors});
    EXPECT_EQ(errors, 0);
    ASSERT_EQ(roots.size(), 1u);
    auto* s = roots[0]->GetComponent<AudioSource>();
    ASSERT_TRUE(s);
    // The document does not mention playOnAwake, so the source must start by default, within the
    // first frame.
    Frames(1);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_TRUE(s->loop);
    EXPECT_FLOAT_EQ(s->backendGain(), 0.5f);
    // Twice the clip's length, so it can still be playing only because the loop setting took
    // effect.
    Seconds(2);
    EXPECT_TRUE(AudioDevice::IsPlaying("beep"));
}

}  // namespace
}  // namespace sr::test
