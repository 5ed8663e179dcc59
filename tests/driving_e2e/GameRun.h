#pragma once
// Runs the game binary headless through its automation interface and reads back the trace.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "TempDir.h"

namespace sr::e2e {

namespace fs = std::filesystem;

struct TraceLine {
    std::string text;
    double t = 0;
    std::string event;
    // The string or number after "key": in this line; "" when absent.
    std::string Field(const std::string& key) const {
        auto at = text.find("\"" + key + "\":");
        if (at == std::string::npos) return "";
        at += key.size() + 3;
        if (text[at] == '"') {
            std::string out;
            for (size_t i = at + 1; i < text.size() && text[i] != '"'; ++i) {
                if (text[i] == '\\' && i + 1 < text.size()) ++i;
                out += text[i];
            }
            return out;
        }
        return text.substr(at, text.find_first_of(",}", at) - at);
    }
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
        std::ifstream in(dir / "trace.jsonl");
        for (std::string l; std::getline(in, l);) {
            TraceLine t;
            t.text = l;
            t.t = std::atof(t.Field("t").c_str());
            t.event = t.Field("event");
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
    TempDir dir;
    std::string command;
    std::vector<TraceLine> lines;
};

}  // namespace sr::e2e
