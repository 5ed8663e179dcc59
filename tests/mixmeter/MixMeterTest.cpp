// The mix meter: loudness per second and per scene, and digital silences, measured on made-up
// recordings whose levels are known; and on a short real run of the game through OpenAL
// Soft's wave-file output, where the splash and the logo are heard.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "TempDir.h"
#include "mix_meter.h"

namespace sr::test {
namespace {

constexpr int kRate = 8000;

// A stereo recording of (seconds, dBFS of a sine; below -200: digital silence) pieces.
void WriteWav(const std::string& path, const std::vector<std::pair<double, double>>& pieces) {
    SF_INFO info{};
    info.samplerate = kRate;
    info.channels = 2;
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
    ASSERT_NE(f, nullptr);
    std::vector<float> frames;
    for (auto [seconds, db] : pieces) {
        // For -20 dB the wanted RMS is 0.1 and the amplitude about 0.141; for -6 dB it is about
        // 0.709, still below full scale.
        const double amp = db < -200 ? 0 : std::sqrt(2.0) * std::pow(10.0, db / 20);  // RMS of a sine is amp/sqrt 2
        for (int i = 0; i < int(seconds * kRate); ++i) {
            const float s = float(amp * std::sin(2 * 3.14159265 * 440 * i / kRate));
            frames.push_back(s);
            frames.push_back(s);
        }
    }
    // The count is in frames, not samples: each frame pushed two values, one per channel, hence
    // the halving.
    sf_writef_float(f, frames.data(), sf_count_t(frames.size() / 2));
    sf_close(f);
}

TEST(MixMeter, MeasuresSecondsScenesAndSilences) {
    const TempDir dir("mixmeter");
    const std::string wav = (dir / "mix.wav").string(), trace = (dir / "trace.jsonl").string();
    // The pieces lie at 0-2 s, 2-2.5 s (silent), 2.5-2.7 s, 2.7-2.9 s (silent) and 2.9-5 s. The
    // last second is thus wholly at -6 dB, and the road scene starts exactly with the loud piece.
    WriteWav(wav, {{2, -20}, {0.5, -300}, {0.2, -30}, {0.2, -300}, {2.1, -6}});
    // The sound event between the two scene events must not open a scene of its own, so two scenes
    // are expected.
    std::ofstream(trace) << R"({"t":0.0,"event":"scene","name":"menu"})" "\n"
                         << R"({"t":0.5,"event":"sound","clip":"x"})" "\n"
                         << R"({"t":2.9,"event":"scene","name":"road"})" "\n";
    const mix::Report r = mix::Measure(wav, trace);
    ASSERT_TRUE(r.error.empty()) << r.error;
    EXPECT_EQ(r.rate, kRate);
    EXPECT_NEAR(r.seconds, 5, 0.01);
    ASSERT_EQ(r.perSecond.size(), 5u);
    EXPECT_NEAR(r.perSecond[0], -20, 0.2);
    EXPECT_NEAR(r.perSecond[4], -6, 0.2);
    ASSERT_EQ(r.scenes.size(), 2u);
    EXPECT_EQ(r.scenes[0].name, "menu");
    // A scene lasts until the next scene event, here at 2.9 s.
    EXPECT_NEAR(r.scenes[0].to, 2.9, 1e-9);
    EXPECT_NEAR(r.scenes[1].db, -6, 0.3) << "the road scene is the loud piece";
    EXPECT_NEAR(r.scenes[0].peakSecondDb, -20, 0.2);
    ASSERT_EQ(r.silences.size(), 1u) << "the 0.2 s one is too short to count";
    EXPECT_NEAR(r.silences[0].from, 2, 0.01);
    EXPECT_NEAR(r.silences[0].seconds, 0.5, 0.01);
    const std::string text = mix::Format(r);
    EXPECT_NE(text.find("scene road"), std::string::npos) << text;
    EXPECT_NE(text.find("silence"), std::string::npos) << text;
}

TEST(MixMeter, AMissingRecordingIsAnErrorNotAReport) {
    const TempDir dir("mixmeter");
    // The folder is fresh, so neither the recording nor the trace exists in it.
    const mix::Report r = mix::Measure((dir / "none.wav").string(), (dir / "none.jsonl").string());
    EXPECT_FALSE(r.error.empty());
    EXPECT_EQ(mix::Format(r).rfind("error:", 0), 0u);
}

TEST(MixMeter, RecordsAShortRealRunOfTheGame) {
    const std::string cmd = std::string(SR_MIXMETER) + " --game " + SR_GAME_BINARY + " --seconds 6 2>/dev/null";
    // pclose as the deleter closes the pipe and waits for the command on every way out, a failed
    // assertion included.
    std::unique_ptr<FILE, int (*)(FILE*)> p(popen(cmd.c_str(), "r"), pclose);
    ASSERT_TRUE(p);
    std::string out;
    char buf[512];
    while (fgets(buf, sizeof buf, p.get())) out += buf;
    std::istringstream lines(out);
    std::string line;
    int seconds = 0;
    std::vector<std::pair<std::string, double>> scenes;
    while (std::getline(lines, line)) {
        char name[64];
        double from, to, db;
        // The width 63 leaves room for the terminator in name. Only lines that yield all four
        // values count as scenes, so the report's other lines fall through.
        if (std::sscanf(line.c_str(), "scene %63s %lf-%lf s %lf", name, &from, &to, &db) == 4) scenes.emplace_back(name, db);
        // The comparison is true only for lines starting with "second ", and adds 1 for each of
        // them.
        seconds += line.rfind("second ", 0) == 0;
    }
    // One second less than the 6 asked for is accepted.
    EXPECT_GE(seconds, 5) << out;
    ASSERT_GE(scenes.size(), 2u) << out;
    EXPECT_EQ(scenes[0].first, "splash");
    EXPECT_EQ(scenes[1].first, "logo");
    for (auto& [name, db] : scenes) EXPECT_GT(db, -50) << name << " is heard";
}

}  // namespace
}  // namespace sr::test
