/*
 * Gives the audio tests a running engine whose time moves by whole frames, not by the wall clock.
 * SetUp writes the beep clip, hooks the log and starts the engine; a test then advances it with
 * Frames or Seconds and inspects the collected log and trace lines.
 */
#pragma once
// A headless engine on a 0.02 s virtual step with its own asset folder, and sine clips
// written into it for the tests.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "EngineHarness.h"
#include "TempDir.h"
#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Trace.h"

namespace sr::test {

// A mono 16-bit sine, `seconds` long.
inline void WriteSine(const std::filesystem::path& file, double seconds, double hz = 440, int rate = 22050,
                      double amplitude = 0.5) {
    std::filesystem::create_directories(file.parent_path());
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* sf = sf_open(file.string().c_str(), SFM_WRITE, &info);
    ASSERT_NE(sf, nullptr) << sf_strerror(nullptr);
    // The product is truncated to whole samples: 0.4 s at 22050 Hz gives 8820.
    std::vector<short> pcm(size_t(seconds * rate));
    for (size_t i = 0; i < pcm.size(); ++i)
        pcm[i] = short(amplitude * 32767 * std::sin(2 * M_PI * hz * double(i) / rate));
    sf_write_short(sf, pcm.data(), sf_count_t(pcm.size()));
    sf_close(sf);
}

class AudioWorld : public ::testing::Test {
protected:
    static constexpr double kStep = 0.02;

    void SetUp() override {
        WriteSine(dir / "resources/Audios/beep.wav", 1.0);
        Log::SetEcho(false);
        m_log = Log::OnMessage().Connect([this](LogLevel level, const std::string& text, const std::string&) {
            log.push_back(std::string(Log::LevelName(level)) + ": " + text);
        });
        EngineOptions o;
        o.headless = true;
        o.step = kStep;
        o.seeded = true;
        o.assetsDir = dir.string();
        o.prefsDir = (dir / "prefs").string();
        ASSERT_TRUE(Engine::Get().Init(o));
        Trace::Capture(true);
        Trace::ClearLines();
    }
    void TearDown() override {
        // The engine goes down while the log handler is still connected, so messages sent during
        // shutdown reach `log`. The handler captures this fixture and must be disconnected before
        // the fixture is destroyed.
        Engine::Get().Shutdown();
        Trace::Capture(false);
        Trace::ClearLines();
        m_log.Disconnect();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Engine::Get().Frame();
    }
    // Rounds to the nearest frame, so a quotient just under a whole number does not lose one: 0.9
    // s is 45 frames.
    void Seconds(double s) { Frames(int(std::lround(s / kStep))); }

    TempDir dir{"audio"};
    std::vector<std::string> log;

private:
    Connection m_log;
};

}  // namespace sr::test
