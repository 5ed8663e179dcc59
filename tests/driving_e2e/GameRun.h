#pragma once
// Runs the game binary headless through its automation interface and reads back the trace.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "GameBinaryRun.h"
#include "TempDir.h"

namespace sr::e2e {

namespace fs = std::filesystem;

struct TraceLine {
    nlohmann::json json;
    double t = 0;
    std::string event;
    std::string Field(const std::string& key) const { return test::FieldText(json, key); }
};

class GameRun {
public:
    explicit GameRun(const std::string& tag) : dir("e2e-" + tag) {}
    // Runs with these options (plus headless, a fixed step, prefs and trace); the exit code.
    int Run(const std::string& options, const std::string& inputLines = "") {
        std::ostringstream cmd;
        cmd << '"' << SR_GAME_BINARY << "\" --headless --step 0.0166667 --prefs \""
            << (dir / "prefs").string() << "\" --trace \"" << (dir / "trace.jsonl").string() << "\" "
            << options;
        if (!inputLines.empty()) {
            std::ofstream(dir / "input.jsonl") << inputLines;
            cmd << " --input \"" << (dir / "input.jsonl").string() << "\"";
        }
        cmd << " > \"" << (dir / "out.txt").string() << "\" 2>&1";
        command = cmd.str();
        int rc = std::system(command.c_str());
        lines.clear();
        for (nlohmann::json& j : test::ReadTrace(dir / "trace.jsonl")) {
            TraceLine t;
            t.t = j.value("t", 0.0);
            t.event = j.value("event", "");
            t.json = std::move(j);
            lines.push_back(std::move(t));
        }
        return rc;
    }
    std::vector<const TraceLine*> Events(const std::string& event) const {
        std::vector<const TraceLine*> out;
        for (const auto& l : lines)
            if (l.event == event) out.push_back(&l);
        return out;
    }
    std::vector<std::string> Scenes() const {
        std::vector<std::string> out;
        for (const auto* l : Events("scene")) out.push_back(l->Field("name"));
        return out;
    }
    std::vector<std::string> Logs(const std::string& level) const {
        std::vector<std::string> out;
        for (const auto* l : Events("log"))
            if (l->Field("level") == level) out.push_back(l->Field("text"));
        return out;
    }
    std::vector<std::string> AutoplaySteps() const {
        std::vector<std::string> out;
        for (const auto* l : Events("autoplay")) out.push_back(l->Field("step"));
        return out;
    }
    // How often each clip was heard.
    std::map<std::string, int> Sounds() const {
        std::map<std::string, int> out;
        for (const auto* l : Events("sound")) ++out[l->Field("clip")];
        return out;
    }
    // Seconds the demo player spent driving (holding right), stations and the show not counted.
    double DrivingSeconds() const {
        double total = 0, since = -1;
        for (const auto* l : Events("autoplay")) {
            if (l->Field("step") != "see") continue;
            if (since >= 0) total += l->t - since;
            since = l->Field("place") == "driving" ? l->t : -1;
        }
        return total;
    }
    TempDir dir;
    std::string command;
    std::vector<TraceLine> lines;
};

// A demo-player run that went through `expedition` to the title again: never stuck, through
// every station (`stations` exits tapped) to the end.
inline void ExpectPlayedThrough(const GameRun& run, const std::string& expedition, int stations = 3) {
    auto scenes = run.Scenes();
    auto at = std::find(scenes.begin(), scenes.end(), expedition);
    ASSERT_NE(at, scenes.end()) << run.dir;
    EXPECT_NE(std::find(at, scenes.end(), "title"), scenes.end()) << "never back at the title; " << run.dir;
    auto steps = run.AutoplaySteps();
    EXPECT_EQ(std::count(steps.begin(), steps.end(), "stuck"), 0) << run.dir;
    EXPECT_GE(std::count(steps.begin(), steps.end(), "tap exit"), stations) << "every station; " << run.dir;
    EXPECT_NE(std::find(steps.begin(), steps.end(), "done"), steps.end()) << run.dir;
}

// A child's pace: 90 to 120 s of driving (recorded as "driving_seconds"), and no error on the way.
inline void ExpectChildsPaceWithoutErrors(const GameRun& run) {
    const double driving = run.DrivingSeconds();
    EXPECT_GE(driving, 90) << run.dir;
    EXPECT_LE(driving, 120) << run.dir;
    EXPECT_TRUE(run.Logs("error").empty()) << run.Logs("error").front();
    ::testing::Test::RecordProperty("driving_seconds", std::to_string(driving));
}

// A bus (by its id) on a screen of that size ("1024x768" a tablet's, "1792x768" a phone's).
struct BusOnScreen {
    int bus;
    const char* size;
};

inline void PrintTo(const BusOnScreen& c, std::ostream* os) { *os << "bus " << c.bus << " at " << c.size; }

// Every bus on both screens, for a run of the demo player each.
inline std::vector<BusOnScreen> EveryBusOnBothScreens() {
    std::vector<BusOnScreen> out;
    for (const char* size : {"1024x768", "1792x768"})
        for (int bus = 0; bus < 6; ++bus) out.push_back({bus, size});
    return out;
}

inline std::string BusOnScreenName(const ::testing::TestParamInfo<BusOnScreen>& i) {
    return "Bus" + std::to_string(i.param.bus) + "_" +
           (std::string(i.param.size) == "1024x768" ? "4x3" : "21x9");
}

// The options of a demo-player run from the selection screen through `expedition` with this bus
// on this screen, these fields watched every half second.
inline std::string DemoRunThrough(const std::string& expedition, const BusOnScreen& c, int seed,
                                  const std::string& watches) {
    const std::string bus = std::to_string(c.bus);
    return "--seed " + std::to_string(seed) + " --size " + c.size +
           " --scene select_exp --set MgrData._Bus={\\\"_ID\\\":" + bus + "} --autoplay --autoplay-bus " +
           bus + " --autoplay-exp " + expedition + " " + watches + " --watch-every 0.5 --autoplay-then-quit --quit-after 330";
}

// The option that starts every bus at x, a little above the road (at y, where the road is not
// at 0 there).
inline std::string BusesStartAt(float x, float y = 1.7f) {
    char pos[48];
    std::snprintf(pos, sizeof pos, "[%.1f,%.1f,0]", x, y);
    std::string list = "[";
    for (int i = 0; i < 6; ++i) list += std::string(i ? "," : "") + pos;
    return " --set Mgr_Exp._BusInitPos=" + list + "]";
}

// Leaving `when` seconds in, `how`: "back-yes" and "back-no" (the back key, the demo player
// answering), or "home" (a finger holds right from `fingerFrom`, lets go, and a grown-up taps
// home twice). The input lines and the options that go with them.
struct Leaving {
    std::string input, options;
};

inline Leaving LeaveAt(const std::string& how, double when, double fingerFrom) {
    char line[640];
    Leaving out;
    if (how == "home") {
        std::snprintf(line, sizeof line,
                      "{\"t\":%.2f,\"type\":\"down\",\"id\":0,\"x\":900,\"y\":500}\n"
                      "{\"t\":%.2f,\"type\":\"up\",\"id\":0,\"x\":900,\"y\":500}\n"
                      "{\"t\":%.2f,\"type\":\"down\",\"id\":0,\"x\":84,\"y\":84}\n{\"t\":%.2f,\"type\":"
                      "\"up\",\"id\":0,\"x\":84,\"y\":84}\n"
                      "{\"t\":%.2f,\"type\":\"down\",\"id\":0,\"x\":84,\"y\":84}\n{\"t\":%.2f,\"type\":"
                      "\"up\",\"id\":0,\"x\":84,\"y\":84}\n",
                      fingerFrom, when, when + 0.1, when + 0.2, when + 0.9, when + 1.0);
        out.input = line;
        out.options = " --quit-after " + std::to_string(when + 8);
        return out;
    }
    std::snprintf(line, sizeof line, "{\"t\":%.2f,\"type\":\"back\"}\n", when);
    out.input = line;
    const bool yes = how == "back-yes";
    out.options = std::string(" --autoplay --autoplay-then-quit --autoplay-answer ") + (yes ? "yes" : "no") + " --quit-after " +
                  (yes ? std::to_string(when + 10) : "300");
    return out;
}

// After LeaveAt: yes and home reached the title; no carried on to the finish, never stuck.
inline void ExpectLeftOrCarriedOn(const GameRun& run, const std::string& how) {
    auto scenes = run.Scenes();
    auto steps = run.AutoplaySteps();
    if (how != "back-no") {
        EXPECT_NE(std::find(scenes.begin(), scenes.end(), "title"), scenes.end()) << run.dir;
    } else {
        EXPECT_EQ(std::count(steps.begin(), steps.end(), "answer no"), 1) << run.dir;
        EXPECT_EQ(std::count(steps.begin(), steps.end(), "done"), 1)
            << "carried on to the finish; " << run.dir;
        EXPECT_EQ(std::count(steps.begin(), steps.end(), "stuck"), 0) << run.dir;
    }
    EXPECT_TRUE(run.Logs("error").empty()) << run.Logs("error").front();
}

}  // namespace sr::e2e
