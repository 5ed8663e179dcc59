// A looping frame animation that starts past its first frame comes back to where it starts.
#include <gtest/gtest.h>

#include <set>

#include "EngineHarness.h"
#include "engine/ui/UISprite.h"
#include "game/common/SpriteAnimation.h"

namespace sr::test {
namespace {

TEST(FramesWrap, ALoopFromItsThirdFrameNeverShowsTheFirstTwo) {
    EngineHarness h;
    auto roots = h.Spawn(R"({"entities":[{"id":1,"name":"anim","components":[
        {"type":"UISprite","atlas":"promo","spriteName":"loading_0"},
        {"type":"SpriteAnimation","m_DefaultDelta":0.1,"m_Prefix":"loading_","m_StartFrame":2}]}]})");
    h.Frame();
    SpriteAnimation& a = *roots.at(0)->GetComponent<SpriteAnimation>();
    std::set<std::string> shown;
    for (int i = 0; i < 90; ++i) {  // 1.5 s: three rounds of four frames
        h.Frame();
        shown.insert(a._Sprite->spriteName());
    }
    EXPECT_TRUE(a.m_IsPlaying());
    EXPECT_EQ(shown, (std::set<std::string>{"loading_2", "loading_3", "loading_4", "loading_5"}));
}

}  // namespace
}  // namespace sr::test
