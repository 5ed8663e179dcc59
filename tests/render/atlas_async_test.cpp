// Atlases read on the job queue: in by the next frame under a fixed step, one read shared by
// every load of the atlas made before it ends, a caller whose owner went not called, and a
// missing atlas null and reported once.
#include "RenderFixture.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/Atlas.h"

namespace sr::test {
namespace {

class AtlasAsync : public RenderTest {
protected:
    void SetUp() override { Boot("software"); }
};

TEST_F(AtlasAsync, ReadOffTheFrameSharedAndReportedOnce) {
    int errors = 0;
    auto counting = Log::OnMessage().Connect([&](LogLevel level, const std::string&, const std::string&) {
        if (level == LogLevel::Error) ++errors;
    });
    Atlas::ClearCache();
    Entity* owner = Entity::Create("owner");
    Entity* leaver = Entity::Create("leaver");
    std::vector<std::shared_ptr<const Atlas>> got;
    int leaverHeard = 0, missingHeard = 0;
    for (int i = 0; i < 2; ++i) Atlas::LoadAsync("test", *owner, [&](std::shared_ptr<const Atlas> a) { got.push_back(a); });
    Atlas::LoadAsync("test", *leaver, [&](std::shared_ptr<const Atlas>) { ++leaverHeard; });
    for (int i = 0; i < 2; ++i)
        Atlas::LoadAsync("nosuch", *owner, [&](std::shared_ptr<const Atlas> a) { missingHeard += a ? 100 : 1; });
    DestroyImmediate(leaver);
    EXPECT_TRUE(got.empty());
    EXPECT_FALSE(Atlas::Loaded("test"));
    harness->Frame();
    ASSERT_EQ(got.size(), 2u);
    ASSERT_TRUE(got[0]);
    EXPECT_EQ(got[0], got[1]);
    EXPECT_EQ(got[0], Atlas::Load("test"));
    EXPECT_TRUE(got[0]->Find("red"));
    EXPECT_EQ(leaverHeard, 0);
    EXPECT_EQ(missingHeard, 2);
    EXPECT_EQ(errors, 1) << "the missing atlas, once";
    counting.Disconnect();
}

}  // namespace
}  // namespace sr::test
