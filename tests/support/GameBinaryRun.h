#pragma once
// Runs the game binary headless at a fixed step on an input script already written to
// <dir>/input.jsonl, settings in <dir>/prefs, and reads back its trace. For test programs
// whose CMake target defines SR_GAME_BINARY (every folder under tests/ does). The trace is
// read as JSON here for every test that looks into one.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace sr::test {

// A trace file's lines, one JSON object each; a line that is none is a test failure.
inline std::vector<nlohmann::json> ReadTrace(const std::filesystem::path& file) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(file);
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_object())
            lines.push_back(std::move(j));
        else
            ADD_FAILURE() << file.string() << ":" << number << " is not a JSON object: " << line;
    }
    return lines;
}

// A field as text: a string as it is, anything else as JSON ("4", "true"); "" when absent.
inline std::string FieldText(const nlohmann::json& line, const std::string& key) {
    auto it = line.find(key);
    if (it == line.end()) return "";
    return it->is_string() ? it->get<std::string>() : it->dump();
}

// The trace's lines; a run that fails is a test failure and gives no lines.
inline std::vector<nlohmann::json> RunGameBinary(const std::filesystem::path& dir, double seconds,
                                                 const std::string& extra) {
    std::string cmd = std::string(SR_GAME_BINARY) + " --headless --step 0.0166667 --seed 5 --quit-after " +
                      std::to_string(seconds) + " --prefs " + (dir / "prefs").string() + " --input " +
                      (dir / "input.jsonl").string() + " --trace " + (dir / "trace.jsonl").string() + " " + extra;
    if (const char* assets = std::getenv("SR_ASSETS")) cmd += std::string(" --assets ") + assets;
    cmd += " 2>/dev/null";
    if (std::system(cmd.c_str()) != 0) {
        ADD_FAILURE() << "the game did not end cleanly: " << cmd;
        return {};
    }
    return ReadTrace(dir / "trace.jsonl");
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
