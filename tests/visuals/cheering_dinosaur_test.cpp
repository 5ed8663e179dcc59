// The victory screen's cheering brachiosaurus, drawn large by both backends through a run of
// its cheer: the pale belly keeps the round top its picture gives it. A part laid over it
// whose picture ends in an opaque straight edge (the neck's foot once did) cuts the belly
// with a hard line, which shows as a long stretch of columns whose belly starts on one row.
#include "BackendShot.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkeletonRenderer.h"

namespace sr::test {
namespace {

constexpr int kSize = 400;
constexpr float kHalfHeight = 1.0f, kLookAt = 0.35f, kPixelsPerUnit = kSize / 2 / kHalfHeight;  // 2 to a picture pixel
const Color32 kBelly{216, 241, 255, 255};  // #d8f1ff
const Color kSky{0.40f, 0.40f, 0.45f, 1};

class CheeringDinosaur : public BackendShot {};


TEST_P(CheeringDinosaur, TheBellyIsNeverCutByAStraightEdge) {
    Boot(kSize, kSize);
    Camera* cam = MakeCamera(true, {0, kLookAt, -10}, kSky);
    cam->orthographicSize = kHalfHeight;
    Entity* dino = Entity::Create("Cheer");
    auto* anim = dino->AddComponent<SkeletonAnimation>();
    anim->skeletonData = "Animations/dino_3";
    anim->animationName = "chaojikaixin";
    anim->loop = true;
    dino->AddComponent<SkeletonRenderer>();
    harness->Frame();
    for (int i = 0; i < 8; ++i) {
        harness->Seconds(0.12);
        Shoot("cheer_" + std::to_string(i));
        // The trunk's box on screen (the jaw's pale stripe lies outside it).
        const Vec2 body = anim->skeleton()->FindBone("body")->worldPosition();
        const int cx = int(kSize / 2 + body.x * kPixelsPerUnit), cy = int(kSize / 2 - (body.y - kLookAt) * kPixelsPerUnit);
        const int half = int(0.4f * kPixelsPerUnit);
        std::vector<int> top(size_t(width()), -1);
        int bellyPixels = 0;
        for (int x = std::max(cx - half, 0); x < std::min(cx + half, width()); ++x)
            for (int y = std::max(cy - half, 0); y < std::min(cy + half, height()); ++y)
                if (Distance(At(x, y), kBelly) < 24) {
                    if (top[size_t(x)] < 0) top[size_t(x)] = y;
                    ++bellyPixels;
                }
        ASSERT_GT(bellyPixels, 600) << "the belly is in the picture, frame " << i;
        int longest = 0, run = 0;
        for (size_t x = 1; x < top.size(); ++x) {
            run = top[x] >= 0 && top[x] == top[x - 1] ? run + 1 : 0;
            longest = std::max(longest, run + 1);
        }
        // The belly's own curve stays on one row for under 10 columns at this size; the
        // neck's foot, where the arm left it uncovered, made flat tops of 19 to 22.
        EXPECT_LT(longest, 14) << "frame " << i << " at " << 0.12 * (i + 1) << " s";
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, CheeringDinosaur, ::testing::Values("software", "opengl"));

}  // namespace
}  // namespace sr::test
