// Without a usable sound output the game goes on in silence after one warning, and its
// sources still keep time. A driver list naming no real backend stands in for a machine
// without a sound card; OpenAL reads that list once per process, hence the child process.
#include <gmock/gmock.h>

#include <optional>

#include "AudioWorld.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"

namespace sr::test {
namespace {

namespace fs = std::filesystem;

[[noreturn]] void RunWithoutSound(const fs::path& assets) {
    Log::SetEcho(false);
    int warnings = 0;
    Connection counting = Log::OnMessage().Connect([&](LogLevel level, const std::string& text, const std::string&) {
        if (level == LogLevel::Warning && text.find("no audio device") != std::string::npos) ++warnings;
    });
    EngineOptions o;
    o.headless = true;
    o.step = 0.02;
    o.assetsDir = assets.string();
    o.prefsDir = (assets / "prefs").string();
    if (!Engine::Get().Init(o)) std::_Exit(10);
    if (AudioDevice::hasContext()) std::_Exit(11);
    Entity* e = Scene::Get().CreateEntity("Speaker");
    auto* s = e->AddComponent<AudioSource>();
    s->playOnAwake = false;
    s->clip(AudioClip::Load("Audios/beep"));
    if (!s->clip()) std::_Exit(12);
    s->Play();
    s->Play();
    if (!s->isPlaying() || s->hasVoice()) std::_Exit(13);
    for (int i = 0; i < 45; ++i) Engine::Get().Frame();
    if (!s->isPlaying()) std::_Exit(14);
    for (int i = 0; i < 10; ++i) Engine::Get().Frame();
    if (s->isPlaying()) std::_Exit(15);
    Engine::Get().Shutdown();
    std::_Exit(warnings == 1 ? 0 : 20 + warnings);
}

TEST(SilentDevice, NoSoundOutputMeansOneWarningAndSourcesStillKeepTime) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    fs::path dir;
    std::optional<TempDir> own;
    if (const char* d = std::getenv("SR_SILENT_TEST_DIR")) {
        dir = d;
    } else {
        dir = own.emplace("silent").path();
        setenv("SR_SILENT_TEST_DIR", dir.c_str(), 1);
        WriteSine(dir / "resources/Audios/beep.wav", 1.0);
    }
    setenv("ALSOFT_DRIVERS", "no-such-backend", 1);
    EXPECT_EXIT(RunWithoutSound(dir), ::testing::ExitedWithCode(0), "");
    setenv("ALSOFT_DRIVERS", "null", 1);
    unsetenv("SR_SILENT_TEST_DIR");
}

}  // namespace
}  // namespace sr::test
