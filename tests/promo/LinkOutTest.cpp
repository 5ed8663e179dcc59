// Links leave the game in one place only, the one behind the number gate.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// Reads the source files below the game folder as plain text and expects calls that open an
// address in a single file, so a new caller elsewhere fails the test.
TEST(LinkOut, OnlyTheGatedStoreLinkOpensAddresses) {
    namespace fs = std::filesystem;
    std::vector<std::string> callers;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(SR_SOURCE_DIR) / "game")) {
        if (!entry.is_regular_file()) continue;
        const auto ext = entry.path().extension();
        if (ext != ".cpp" && ext != ".h") continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        const std::string s = text.str();
        // This is a text search, so a mention in a comment or string counts as a call too.
        if (s.find("OpenURL(") != std::string::npos || s.find("SDL_OpenURL") != std::string::npos)
            callers.push_back(fs::relative(entry.path(), SR_SOURCE_DIR).generic_string());
    }
    EXPECT_EQ(callers, (std::vector<std::string>{"game/promo/StoreLink.cpp"}));
}

}  // namespace
