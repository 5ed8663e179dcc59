// The driver and the passengers sit inside every bus, seen through its windows: drawn over a
// plain background, nothing of a dinosaur shows outside the bus's own picture (cabin, body and
// wheels), whichever dinosaur sits where, idle, driving or cheering; and the driver is seen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "GameTest.h"
#include "SeatedDino.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkeletonRenderer.h"
#include "engine/core/Scene.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "game/driving/Bus.h"

namespace sr::test {
namespace {

// Photographs a bus on a magenta background and counts the pixels its riders change where the bus
// itself does not cover the background. The first picture, taken with the skeletons hidden, is the
// reference; later ones are compared with it at the same coordinates, so bus and camera must stay
// put in between. For each choice of driver, the driver is first shot alone to prove it can be
// seen, then the whole load is shot in four looping reactions.
constexpr int kW = 640, kH = 480;

class InsideTheBus : public GameTest, public ::testing::WithParamInterface<int> {
protected:
    // With SR_SHOTS_DIR set, each picture is kept there as `name`.png.
    std::shared_ptr<Texture> Shoot(const std::string& name) {
        RenderSystem::Get()->DrawFrame();
        auto f = RenderSystem::Get()->ReadScreen();
        EXPECT_TRUE(f);
        if (const char* dir = std::getenv("SR_SHOTS_DIR"); f && dir) f->SavePNG(std::string(dir) + "/" + name + ".png");
        return f;
    }
    // The camera clears to full red and blue without green, so an untouched pixel reads about
    // (255, 0, 255); the margin of a few levels absorbs rounding.
    static bool Background(Color32 c) { return c.r > 250 && c.g < 5 && c.b > 250; }
    static int Differ(Color32 a, Color32 b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }
    void ShowDinos(bool show) {
        for (auto* r : bus->entity().GetComponentsInChildren<SkeletonRenderer>(true)) r->enabled(show);
    }
    // Pixels of `shot` not in the bus-only picture: outside the bus, and in all.
    std::pair<int, int> Extra(const Texture& shot) const {
        int outside = 0, all = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const Color32 b = busOnly->GetPixel32(x, y);
                // A summed channel difference under 40 passes as blending noise: a change of (10,
                // 10, 10) makes 30 and is skipped, (20, 10, 10) makes 40 and counts.
                if (Differ(shot.GetPixel32(x, y), b) < 40) continue;
                ++all;
                // Judged on the reference pixel, not the new one: a change where only background
                // was is outside the bus, while one over the bus counts in `all` alone.
                outside += Background(b);
            }
        return {outside, all};
    }
    Bus* bus = nullptr;
    std::shared_ptr<Texture> busOnly;
};

TEST_P(InsideTheBus, NothingOfADinosaurShowsOutsideTheBus) {
    const int id = GetParam();
    Boot(EngineHarness::PhysicsPaced(kW, kH));
    h->LoadScene(R"({ "entities": [
      {"id": 1, "name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 0.1, -10]},
       "components": [{"type": "Camera", "orthographic": true, "orthographicSize": 1.3, "backgroundColor": [1, 0, 1, 1]}]}
    ] })");
    Entity* made = FromTemplate("bus-" + std::to_string(id));
    bus = made ? made->GetComponent<Bus>() : nullptr;
    ASSERT_NE(bus, nullptr);
    // There is no road in this scene. A dynamic body would fall out of the picture and spoil the
    // pixel by pixel comparison with the reference.
    for (auto* rb : made->GetComponentsInChildren<Rigidbody2D>(true)) {
        rb->isKinematic(true);
        rb->velocity({0, 0});
    }
    // Particles differ from picture to picture and would be counted as dinosaur pixels outside the
    // bus.
    for (auto* smoke : made->GetComponentsInChildren<ParticleSystem>(true)) smoke->entity().SetActive(false);
    h->Frames(2);
    ShowDinos(false);
    busOnly = Shoot("bus" + std::to_string(id));
    ASSERT_TRUE(busOnly);
    const std::vector<std::string> reactions{"chengkekaixin", "chaojikaixin", "jinzhang", "chi"};
    for (int driverId = 0; driverId < 7; ++driverId) {
        // Clears the riders of the previous round, inactive ones too, and runs a frame before the
        // seats are filled again.
        for (auto& s : bus->_Seats)
            for (auto* d : s->_DinoPos->GetComponentsInChildren<Dino>(true)) Destroy(&d->entity());
        h->Frame();
        bus->ChangeDriverPos(driverId);
        std::vector<Dino*> riders;
        for (size_t i = 0; i < bus->_Seats.size(); ++i) {
            // The numbers wrap at seven: with driver 5, seat 1 gets dino_6 and seat 2 gets dino_0.
            // Over the seven rounds every seat therefore holds every dinosaur once.
            Dino* d = SeatPassenger(*bus->_Seats[i], "dino_" + std::to_string((driverId + int(i)) % 7));
            ASSERT_NE(d, nullptr);
            riders.push_back(d);
        }
        h->Seconds(0.3);  // their landing squash
        for (size_t i = 0; i < riders.size(); ++i)
            riders[i]->_DinoState(i == 0 ? Dino::DinoState::Driver : Dino::DinoState::CarInIdle);
        // The driver alone, at the wheel: seen through the cab's window.
        for (size_t i = 1; i < riders.size(); ++i) riders[i]->_DinoAni->renderer()->enabled(false);
        h->Seconds(0.2);
        auto [driverOut, driverSeen] = Extra(*Shoot("bus" + std::to_string(id) + "_driver" + std::to_string(driverId)));
        EXPECT_GT(driverSeen, 300) << "dino_" << driverId << " at the wheel is seen";
        EXPECT_LE(driverOut, 12) << "dino_" << driverId << " at the wheel";
        // The passengers were hidden for the driver's picture; without this the reactions would be
        // checked on the driver alone.
        ShowDinos(true);
        for (const std::string& anim : reactions) {
            // Set on the skeleton directly, not through _DinoState, so the pause between reactions
            // cannot refuse one and the joy is not left to chance.
            for (Dino* d : riders) d->_DinoAni->SetAnimation(0, anim, true);
            for (int i = 0; i < 4; ++i) {
                // Samples the loop at about 0.15, 0.45, 0.75 and 1.05 s, since a limb may stick
                // out in only part of a movement.
                h->Seconds(i ? 0.3 : 0.15);
                auto [out, seen] = Extra(*Shoot("bus" + std::to_string(id) + "_" + std::to_string(driverId) + anim +
                                                std::to_string(i)));
                EXPECT_LE(out, 12) << "driver dino_" << driverId << ", " << anim << " " << seen;
            }
        }
    }
}

// The range excludes its end, so this runs bus-0 to bus-5.
INSTANTIATE_TEST_SUITE_P(Buses, InsideTheBus, ::testing::Range(0, 6),
                         [](const auto& info) { return "bus" + std::to_string(info.param); });

}  // namespace
}  // namespace sr::test
