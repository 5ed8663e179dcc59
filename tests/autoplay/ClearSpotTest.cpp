// The demo player taps a button where no dinosaur standing over it would take the tap.
#include <gtest/gtest.h>

#include "game/autoplay/Sight.h"

namespace sr::autoplay {
namespace {

SeenPicture Box(float l, float t, float r, float b) {
    SeenPicture p;
    p.left = l, p.top = t, p.right = r, p.bottom = b;
    return p;
}

bool Inside(Vec2 p, const SeenPicture& b) { return p.x >= b.left && p.x <= b.right && p.y >= b.top && p.y <= b.bottom; }

struct Cover {
    const char* what;
    std::vector<SeenPicture> over;
    bool clear;  // a spot of the button is left uncovered
};

TEST(ClearSpot, TapsTheButtonWhereNothingStandsOverIt) {
    const SeenPicture button = Box(100, 100, 200, 160);
    const Cover cases[] = {
        {"nothing over it", {}, true},
        {"a dinosaur elsewhere", {Box(400, 0, 500, 300)}, true},
        {"a dinosaur over its middle", {Box(130, 40, 170, 150)}, true},
        {"a dinosaur over its left half", {Box(60, 20, 152, 200)}, true},
        {"two dinosaurs leaving a corner", {Box(60, 20, 175, 200), Box(170, 60, 260, 130)}, true},
        {"a dinosaur over all of it", {Box(50, 50, 250, 250)}, false},
    };
    for (const Cover& c : cases) {
        std::vector<const SeenPicture*> over;
        for (const SeenPicture& o : c.over) over.push_back(&o);
        const Vec2 p = ClearSpot(button, over);
        EXPECT_TRUE(Inside(p, button)) << c.what;
        bool covered = false;
        for (const SeenPicture* o : over) covered |= Inside(p, *o);
        EXPECT_EQ(!covered, c.clear) << c.what << " at (" << p.x << ", " << p.y << ")";
        if (c.over.empty()) {
            EXPECT_EQ(p, button.centre()) << c.what;
        }
        // Well inside, where the button's own collider surely is.
        EXPECT_GE(p.x, 100 + 100 * 0.2f - 0.01f) << c.what;
        EXPECT_LE(p.x, 100 + 100 * 0.8f + 0.01f) << c.what;
    }
}

}  // namespace
}  // namespace sr::autoplay
