// The engine's folders lean one way: the frame loop (app/) stands on core/ alone, every system
// stands on the loop, automation stands above the systems, and nothing in the engine reaches
// into the game. A stray include would tie a low layer to a high one; this reads them all.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace sr {
namespace {

namespace fs = std::filesystem;

struct Include {
    std::string file, target;
    int line;
};

std::vector<Include> EngineIncludes() {
    std::vector<Include> out;
    const std::regex include(R"re(^\s*#\s*include\s*"([^"]+)")re");
    const fs::path root = fs::path(SR_SOURCE_DIR);
    for (const auto& entry : fs::recursive_directory_iterator(root / "engine")) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
        std::ifstream in(entry.path());
        std::string text;
        int n = 0;
        while (std::getline(in, text)) {
            ++n;
            std::smatch m;
            if (std::regex_search(text, m, include))
                out.push_back({fs::relative(entry.path(), root).generic_string(), m[1].str(), n});
        }
    }
    return out;
}

bool Under(const std::string& path, const std::string& folder) { return path.rfind(folder, 0) == 0; }

TEST(Layers, EngineIncludesRunDownwards) {
    const std::vector<Include> all = EngineIncludes();
    ASSERT_FALSE(all.empty()) << "no engine sources found under " << SR_SOURCE_DIR;
    for (const Include& i : all) {
        const std::string at = i.file + ":" + std::to_string(i.line) + " includes " + i.target;
        EXPECT_FALSE(Under(i.target, "game/")) << at;
        if (!Under(i.file, "engine/automation/")) {
            EXPECT_FALSE(Under(i.target, "engine/automation/")) << at;
        }
        if (Under(i.file, "engine/app/") && Under(i.target, "engine/")) {
            EXPECT_TRUE(Under(i.target, "engine/app/") || Under(i.target, "engine/core/")) << at;
        }
    }
}

}  // namespace
}  // namespace sr
