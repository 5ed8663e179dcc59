// The demo player through the menus: from the title it taps play and picks the bus it was
// told to, by touches alone.
#include <algorithm>
#include <map>
#include <set>

#include "GameRun.h"

namespace sr::e2e {
namespace {

TEST(AutoplayMenus, FromTheTitleItTapsPlayAndPicksTheBusItWasToldTo) {
    GameRun run("menus");
    ASSERT_EQ(run.Run("--seed 4 --scene title --quit-after 13 --autoplay --autoplay-bus 4"), 0) << run.command;
    auto scenes = run.Scenes();
    ASSERT_GE(scenes.size(), 3u);
    EXPECT_EQ(scenes[0], "title");
    EXPECT_EQ(scenes[2], "selectbus");
    auto steps = run.AutoplaySteps();
    EXPECT_NE(std::find(steps.begin(), steps.end(), "tap play"), steps.end());
    const TraceLine* bus = nullptr;
    for (const auto* l : run.Events("autoplay"))
        if (l->Field("step") == "tap bus") bus = l;
    ASSERT_NE(bus, nullptr);
    EXPECT_EQ(bus->Field("bus"), "4");
    // The bus selection heard the tap on bus 4: its horn sounded.
    bool horn = false;
    for (const auto* l : run.Events("sound")) horn |= l->Field("clip") == "bus_tap_4";
    EXPECT_TRUE(horn);
}

}  // namespace
}  // namespace sr::e2e

namespace sr::e2e {
namespace {

// The whole road of a child: title, bus, builder (strokes and a sticker), the expedition
// selection, the meadow, and home again.
TEST(AutoplayMenus, TheWholeRoadFromTheTitleThroughTheBuilderAndTheMeadowBackHome) {
    GameRun run("whole");
    ASSERT_EQ(run.Run("--seed 8 --scene title --quit-after 330 --autoplay --autoplay-bus 2 --autoplay-exp exp_meadow --autoplay-then-quit"), 0)
        << run.command;
    std::vector<std::string> places;
    for (const auto& s : run.Scenes())
        if (s != "Loading" && (places.empty() || places.back() != s)) places.push_back(s);
    EXPECT_EQ(places, (std::vector<std::string>{"title", "selectbus", "builder", "select_exp", "exp_meadow", "title"}))
        << run.dir;
    auto steps = run.AutoplaySteps();
    EXPECT_GE(std::count(steps.begin(), steps.end(), "paint"), 3);
    EXPECT_EQ(std::count(steps.begin(), steps.end(), "sticker"), 1);
    EXPECT_EQ(std::count(steps.begin(), steps.end(), "stuck"), 0) << run.dir;
    EXPECT_EQ(steps.back(), "done");
    EXPECT_TRUE(run.Logs("error").empty()) << run.Logs("error").front();
}

}  // namespace
}  // namespace sr::e2e

namespace sr::e2e {
namespace {

// Told nothing, the player taps a bus chosen by the seed (the same seed, the same bus) and an
// expedition that the selection shows.
TEST(AutoplayMenus, UntoldItPicksTheBusByTheSeedAndAnExpeditionOnScreen) {
    std::map<int, std::string> busOf;
    for (int seed : {1, 2, 3, 4, 5, 6, 7, 8, 1}) {
        GameRun run("pick-" + std::to_string(seed));
        ASSERT_EQ(run.Run("--seed " + std::to_string(seed) + " --scene selectbus --quit-after 12 --autoplay"), 0)
            << run.command;
        const TraceLine* tap = nullptr;
        for (const auto* l : run.Events("autoplay"))
            if (l->Field("step") == "tap bus") tap = l;
        ASSERT_NE(tap, nullptr) << run.dir;
        const std::string bus = tap->Field("bus");
        bool horn = false;
        for (const auto* l : run.Events("sound")) horn |= l->Field("clip") == "bus_tap_" + bus;
        EXPECT_TRUE(horn) << "the selection heard the tap on bus " << bus << "; " << run.dir;
        if (busOf.count(seed)) {
            EXPECT_EQ(busOf[seed], bus) << "seed " << seed;
        }
        busOf[seed] = bus;
    }
    std::set<std::string> buses;
    for (const auto& [seed, bus] : busOf) buses.insert(bus);
    EXPECT_GE(buses.size(), 3u) << "eight seeds, one bus";

    GameRun run("pick-exp");
    ASSERT_EQ(run.Run("--seed 5 --scene select_exp --quit-after 8 --autoplay"), 0) << run.command;
    const TraceLine* tap = nullptr;
    for (const auto* l : run.Events("autoplay"))
        if (l->Field("step") == "tap expedition") tap = l;
    ASSERT_NE(tap, nullptr) << run.dir;
    // Whichever button the seed picks (the row grows as expeditions come), its road loads.
    const std::string exp = tap->Field("exp");
    EXPECT_EQ(exp.rfind("exp_", 0), 0u) << exp;
    auto scenes = run.Scenes();
    EXPECT_NE(std::find(scenes.begin(), scenes.end(), exp), scenes.end()) << run.dir;
}

}  // namespace
}  // namespace sr::e2e
