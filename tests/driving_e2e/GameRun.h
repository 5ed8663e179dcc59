#pragma once
// Runs the game binary headless through its automation interface and reads back the trace.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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
        cmd << '"' << SR_GAME_BINARY << "\" --headless --step 0.0166667 --prefs \"" << (dir / "prefs").string()
            << "\" --trace \"" << (dir / "trace.jsonl").string() << "\" " << options;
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

}  // namespace sr::e2e
