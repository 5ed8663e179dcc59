// Clips decoded on the job queue: under a fixed step the decode is in by the next frame, loads of
// one path share one decode and the cache, a caller whose owner went hears nothing, and a
// missing or damaged clip comes back null (the damaged one logged once).
#include <gmock/gmock.h>

#include <fstream>
#include <memory>

#include "AudioWorld.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Entity.h"
#include "engine/core/Resources.h"

namespace sr::test {
namespace {

using ::testing::HasSubstr;

class AsyncClip : public AudioWorld {};

TEST_F(AsyncClip, DecodedOffTheFrameSharedAndCached) {
    Entity* owner = Entity::Create("owner");
    Entity* leaver = Entity::Create("leaver");
    std::vector<std::shared_ptr<AudioClip>> got;
    int leaverHeard = 0;
    AudioClip::LoadAsync("Audios/beep", *owner, [&](std::shared_ptr<AudioClip> c) { got.push_back(c); });
    AudioClip::LoadAsync("Audios/beep", *owner, [&](std::shared_ptr<AudioClip> c) { got.push_back(c); });
    AudioClip::LoadAsync("Audios/beep", *leaver, [&](std::shared_ptr<AudioClip>) { ++leaverHeard; });
    DestroyImmediate(leaver);
    EXPECT_TRUE(got.empty()) << "the frame that asked does not wait for the decode";
    EXPECT_EQ(AudioClip::cachedCount(), 0u);
    Frames(1);
    ASSERT_EQ(got.size(), 2u);
    ASSERT_TRUE(got[0]);
    EXPECT_EQ(got[0], got[1]) << "one decode for both";
    EXPECT_EQ(got[0]->name(), "beep");
    EXPECT_NEAR(got[0]->length(), 1.0, 0.01);
    EXPECT_EQ(leaverHeard, 0);
    EXPECT_EQ(AudioClip::Load("Audios/beep"), got[0]) << "a plain load after finds it cached";

    // Cached already: handed over at the next delivery, not in the caller's own frame.
    std::shared_ptr<AudioClip> again;
    AudioClip::LoadAsync("Audios/beep", *owner, [&](std::shared_ptr<AudioClip> c) { again = c; });
    EXPECT_FALSE(again);
    Frames(1);
    EXPECT_EQ(again, got[0]);
}

TEST_F(AsyncClip, MissingAndDamagedClipsComeBackNull) {
    std::ofstream(dir / "resources/Audios/broken.wav", std::ios::binary) << "RIFF\x10\x00\x00\x00WAVEfmt not a sound";
    Entity* owner = Entity::Create("owner");
    int calls = 0;
    for (const char* path : {"Audios/none", "Audios/broken"})
        AudioClip::LoadAsync(path, *owner, [&, path](std::shared_ptr<AudioClip> c) {
            ++calls;
            EXPECT_FALSE(c) << path;
        });
    Frames(1);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const std::string& l) { return l.find("broken.wav") != std::string::npos; }), 1);
}

}  // namespace
}  // namespace sr::test
