// The winter expedition end to end: the game binary, headless, played by the demo player with
// each bus on a tablet's and a phone's screen, through snow, rain and a ball rain, past the
// bees, the birds, the icy pool and the cotton candy to the finish; a flurry far beyond the
// usual; and the back key, the home button and taps on the bus while the bees ride it.
#include <algorithm>
#include <cstdio>
#include <map>

#include "GameRun.h"

namespace sr::e2e {
namespace {

std::string Options(const BusOnScreen& c) {
    return DemoRunThrough("exp_snow", c, 31 + c.bus,
                          "--watch GameOver.m_Stop --watch ParticleSystem.emissionRate --watch Bees.m_State");
}

// The rates the expedition camera's emitter went through, each change once (the title has
// emitters of those names too).
std::vector<std::string> Rates(const GameRun& run, const std::string& emitter) {
    std::vector<std::string> out;
    std::string scene;
    for (const TraceLine& l : run.lines) {
        if (l.event == "scene") scene = l.Field("name");
        if (l.event != "watch" || scene != "exp_snow" || l.Field("entity") != emitter) continue;
        if (out.empty() || out.back() != l.Field("value")) out.push_back(l.Field("value"));
    }
    return out;
}

class SnowWithEveryBus : public ::testing::TestWithParam<BusOnScreen> {};

TEST_P(SnowWithEveryBus, DrivesThroughTheWeatherAndTheCreaturesToTheFinish) {
    const BusOnScreen c = GetParam();
    GameRun run("snow-" + std::to_string(c.bus) + "-" + c.size);
    ASSERT_EQ(run.Run(Options(c)), 0) << run.command;
    ExpectPlayedThrough(run, "exp_snow");

    // The stop turned true once; the attack bees ("Bee"), counted at each half second's look,
    // were eight at the most, all riding the bus at one time, and all gone before the finish.
    int stops = 0;
    bool stopped = false;
    std::map<double, int> out, riding;
    double lastBee = -1, finish = -1;
    for (const auto* l : run.Events("watch")) {
        if (l->Field("field") == "m_Stop") {
            const bool now = l->Field("value") == "true";
            stops += now && !stopped;
            stopped = now;
            if (now && finish < 0) finish = l->t;
        }
        if (l->Field("entity") != "Bee") continue;
        ++out[l->t];
        riding[l->t] += l->Field("value") == "Idle";
        lastBee = l->t;
    }
    EXPECT_EQ(stops, 1) << run.dir;
    auto most = [](const std::map<double, int>& m) {
        int n = 0;
        for (const auto& [t, k] : m) n = std::max(n, k);
        return n;
    };
    EXPECT_EQ(most(out), 8) << run.dir;
    EXPECT_EQ(most(riding), 8) << run.dir;
    EXPECT_LT(lastBee, finish) << "the bees went home; " << run.dir;
    // Snow from the start, clear, then snow again; rain only over its stretch in the middle
    // (its marker at the start stops it before the first drop).
    EXPECT_EQ(Rates(run, "Snow"), (std::vector<std::string>{"30", "0", "30"})) << run.dir;
    EXPECT_EQ(Rates(run, "Rain"), (std::vector<std::string>{"0", "70", "0"})) << run.dir;

    std::map<std::string, int> sounds = run.Sounds();
    EXPECT_GE(sounds["snow_ball_smash_1"] + sounds["snow_ball_smash_2"], 3) << "snowballs burst";
    EXPECT_GE(sounds["ball_clip_1"] + sounds["ball_clip_2"] + sounds["ball_clip_3"], 2) << "the ball rain";
    EXPECT_GE(sounds["cartoon_horn_4"], 1) << "the horn sent the bees home";
    EXPECT_GE(sounds["wing_flaps"], 3) << "two flocks and the bird with a mess";
    EXPECT_EQ(sounds["spit"], 1) << "the bird's mess";
    EXPECT_EQ(sounds["mouse_up"], 1) << "the octopus";
    EXPECT_EQ(sounds["spit_2"], 1) << "its ink";
    EXPECT_GE(sounds["water_into"], 1) << "into the icy pool";
    EXPECT_GE(sounds["stone_hit"], 1) << "the cotton candy";
    EXPECT_EQ(sounds["monkeys_slide_down"], 1) << "it burst once";
    EXPECT_EQ(sounds["engine_stop"], 1);

    ExpectChildsPaceWithoutErrors(run);
}

INSTANTIATE_TEST_SUITE_P(Buses, SnowWithEveryBus, ::testing::ValuesIn(EveryBusOnBothScreens()), BusOnScreenName);

// --- a flurry: every snowfall drops sixty balls a second ---

TEST(SnowFlurry, ThePoolsRunDryAndTheBusStillReachesTheFinish) {
    GameRun run("flurry");
    ASSERT_EQ(run.Run("--seed 4 --scene exp_snow --set MgrData._Bus={\\\"_ID\\\":3} --set RandomDropSnow._SnowNum=60"
                      " --autoplay --quit-after 300"),
              0)
        << run.command;
    auto steps = run.AutoplaySteps();
    EXPECT_EQ(std::count(steps.begin(), steps.end(), "stuck"), 0) << run.dir;
    EXPECT_NE(std::find(steps.begin(), steps.end(), "done"), steps.end()) << run.dir;
    EXPECT_TRUE(run.Logs("error").empty()) << run.Logs("error").front();
}

// --- while the bees ride the bus ---

// The bus starts a little before the honeycomb (at 340); held right from 1.5 s it knocks the
// comb at about 4 s and the bees ride it from about 6 s.
constexpr float kBeforeComb = 318;
constexpr double kBeesRide = 7.5;

// Down and up at a screen point, `t` seconds in, with a finger other than the demo player's.
std::string Tap(double t, int x, int y) {
    char line[200];
    std::snprintf(line, sizeof line,
                  "{\"t\":%.2f,\"type\":\"down\",\"id\":1,\"x\":%d,\"y\":%d}\n"
                  "{\"t\":%.2f,\"type\":\"up\",\"id\":1,\"x\":%d,\"y\":%d}\n",
                  t, x, y, t + 0.1, x, y);
    return line;
}

// The first bee was out before `when`.
void ExpectBeesOutBefore(const GameRun& run, double when) {
    double firstBee = -1;
    for (const auto* l : run.Events("sound"))
        if (l->Field("clip") == "bee_buzzing_go_away" && firstBee < 0) firstBee = l->t;
    ASSERT_GT(firstBee, 0) << "the bus never knocked the comb; " << run.dir;
    EXPECT_LT(firstBee, when) << run.dir;
}

std::string BeeRun() {
    return "--seed 6 --scene exp_snow --set MgrData._Bus={\\\"_ID\\\":2}" + BusesStartAt(kBeforeComb);
}

class LeavingWhileTheBeesRide : public ::testing::TestWithParam<const char*> {};

TEST_P(LeavingWhileTheBeesRide, EndsCleanlyOrCarriesOn) {
    const std::string how = GetParam();
    GameRun run("bees-" + how);
    Leaving leave = LeaveAt(how, kBeesRide, 1.5);
    ASSERT_EQ(run.Run(BeeRun() + leave.options, leave.input), 0) << run.command;
    ExpectBeesOutBefore(run, kBeesRide);
    ExpectLeftOrCarriedOn(run, how);
}

INSTANTIATE_TEST_SUITE_P(Snow, LeavingWhileTheBeesRide, ::testing::Values("back-yes", "back-no", "home"),
                         [](const auto& i) {
                             std::string how = i.param;
                             std::replace(how.begin(), how.end(), '-', '_');
                             return how;
                         });

TEST(SnowHorn, TapsOnTheBusWithNoNestSoundNothingAndTheBeesStillGoHomeOnce) {
    GameRun run("bees-horn");
    // Taps on the bus before there is a nest; the demo player drives on; taps again while the
    // bees ride, before the horn shows.
    std::string input;
    for (double t : {0.8, 1.1, 1.4}) input += Tap(t, 300, 500);
    for (double t : {kBeesRide, kBeesRide + 0.6, kBeesRide + 1.2}) input += Tap(t, 300, 480);
    ASSERT_EQ(run.Run(BeeRun() + " --autoplay --quit-after 300", input), 0) << run.command;
    ExpectBeesOutBefore(run, kBeesRide);
    auto steps = run.AutoplaySteps();
    EXPECT_EQ(std::count(steps.begin(), steps.end(), "done"), 1) << "carried on to the finish; " << run.dir;
    EXPECT_EQ(std::count(steps.begin(), steps.end(), "stuck"), 0) << run.dir;
    EXPECT_EQ(run.Sounds()["cartoon_horn_4"], 1) << "one horn for the one attack, none with no nest; " << run.dir;
    EXPECT_TRUE(run.Logs("error").empty()) << run.Logs("error").front();
}

}  // namespace
}  // namespace sr::e2e
