// Every dinosaur's face through every pose of every animation, drawn large by the exact
// rasteriser: a jaw opened shows the dark mouth, not the body through a gap; an eye whose lid is
// down shows none of its white and the lid's dark line over it (a lid of plain body colour, a
// blank disc, fails).
#include "BackendShot.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkeletonRenderer.h"
#include "engine/core/Scene.h"

namespace sr::test {
namespace {

constexpr int kSize = 400;
constexpr float kPixelsPerUnit = 200;  // twice the art's size
const Color32 kMouth{0x6b, 0x2b, 0x3a, 255}, kLine{0x4a, 0x2c, 0x2a, 255};
const Color kSlate{0.38f, 0.41f, 0.47f, 1};

class DinosaurFaces : public BackendShot {};

TEST_P(DinosaurFaces, AnOpenJawShowsTheMouthAndAShutEyeItsLid) {
    Boot(kSize, kSize);
    MakeCamera(true, {0, 0, -10}, kSlate)->orthographicSize = kSize / 2 / kPixelsPerUnit;
    const Vec3 at{0.1f, -0.15f, 0};
    for (int d = 0; d < 7; ++d) {
        Entity* e = Entity::Create("Face");
        e->transform().position(at);
        auto* a = e->AddComponent<SkeletonAnimation>();
        a->skeletonData = "Animations/dino_" + std::to_string(d);
        e->AddComponent<SkeletonRenderer>();
        harness->Frame();
        ASSERT_TRUE(a->skeleton()) << d;
        a->enabled(false);  // hold the poses set here
        Skeleton& sk = *a->skeleton();
        Bone* jaw = sk.FindBone("jaw");
        Bone* eye = sk.FindBone("eye");
        Bone* lid = sk.FindBone("eyelid");
        Slot* lidSlot = sk.FindSlot("eyelid");
        ASSERT_TRUE(jaw && eye && lid && lidSlot) << d;
        auto mouth = [&] {
            int n = 0;
            for (int y = 0; y < height(); ++y)
                for (int x = 0; x < width(); ++x) n += Distance(At(x, y), kMouth) < 20;
            return n;
        };
        // Shut, a mouth may show a little between long bills (the pterosaur's: 83 pixels).
        sk.SetToSetupPose();
        sk.UpdateWorldTransform();
        Shoot("face_" + std::to_string(d));
        const int shutMouth = mouth();
        int opened = 0, shut = 0;
        for (const Animation& anim : sk.data().animations)
            for (int k = 0; k <= 16; ++k) {
                sk.SetToSetupPose();
                sk.Apply(anim, anim.duration * float(k) / 16);
                sk.UpdateWorldTransform();
                const std::string pose = "dino " + std::to_string(d) + " " + anim.name + " " + std::to_string(k) + "/16";
                const bool open = std::abs(jaw->local.rotation - jaw->data->rotation) >= 15;
                const bool lidDown = lidSlot->current() && lid->local.scale.y >= 0.95f;
                if (!open && !lidDown) continue;
                Shoot("face_" + std::to_string(d));
                if (open) {
                    ++opened;
                    // 80 to 800 more pixels of mouth here; the body through the gap adds none.
                    EXPECT_GT(mouth(), shutMouth + 40) << pose << ": the open jaw shows no mouth";
                }
                if (lidDown) {
                    ++shut;
                    // The eye's inside at this size (its white is 38 x 42 pixels).
                    const Vec2 c = eye->worldPosition();
                    const int cx = int(kSize / 2 + (at.x + c.x) * kPixelsPerUnit);
                    const int cy = int(kSize / 2 - (at.y + c.y) * kPixelsPerUnit);
                    int white = 0, line = 0;
                    for (int y = cy - 20; y <= cy + 20; ++y)
                        for (int x = cx - 18; x <= cx + 18; ++x) {
                            const Color32 p = At(x, y);
                            white += p.r > 245 && p.g > 245 && p.b > 245;
                            line += Distance(p, kLine) < 30;
                        }
                    EXPECT_LT(white, 4) << pose << ": the white of the eye shows past the lid";
                    // 187 to 200 pixels here; a plain lid has no dark line over the eye.
                    EXPECT_GT(line, 100) << pose << ": no lid line over the closed eye";
                }
            }
        EXPECT_GT(opened, 3) << "dino " << d << " never opens its mouth";
        EXPECT_GT(shut, 0) << "dino " << d << " never blinks";
        DestroyImmediate(e);
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, DinosaurFaces, ::testing::Values("software"));

}  // namespace
}  // namespace sr::test
