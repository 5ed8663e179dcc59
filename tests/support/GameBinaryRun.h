#pragma once
// Runs the game binary headless at a fixed step on an input script already written to
// <dir>/input.jsonl, settings in <dir>/prefs, and reads back its trace. For test programs
// whose CMake target defines SR_GAME_BINARY (every folder under tests/ does).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace sr::test {

// The trace's lines; a run that fails is a test failure and gives no lines.
inline std::vector<nlohmann::json> RunGameBinary(const std::filesystem::path& dir, double seconds,
                                                 const std::string& extra) {
    std::string cmd = std::string(SR_GAME_BINARY) + " --headless --step 0.0166667 --seed 5 --quit-after " +
                      std::to_string(seconds) + " --prefs " + (dir / "prefs").string() + " --input " +
                      (dir / "input.jsonl").string() + " --trace " + (dir / "trace.jsonl").string() + " " + extra;
    if (const char* assets = std::getenv("SR_ASSETS")) cmd += std::string(" --assets ") + assets;
    cmd += " 2>/dev/null";
    std::vector<nlohmann::json> lines;
    if (std::system(cmd.c_str()) != 0) {
        ADD_FAILURE() << "the game did not end cleanly: " << cmd;
        return lines;
    }
    std::ifstream trace(dir / "trace.jsonl");
    for (std::string line; std::getline(trace, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

// The lines of that event whose fields match every given one.
inline std::vector<nlohmann::json> EventsMatching(const std::vector<nlohmann::json>& lines, const std::string& event,
                                                  const nlohmann::json& fields) {
    std::vector<nlohmann::json> out;
    for (const nlohmann::json& l : lines) {
        if (l.value("event", "") != event) continue;
        bool all = true;
        for (auto& [k, v] : fields.items()) all = all && l.contains(k) && l[k] == v;
        if (all) out.push_back(l);
    }
    return out;
}

}  // namespace sr::test
