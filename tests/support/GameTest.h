#pragma once
// A test of the game on a fresh headless engine: the application starts clean and is cleared
// again once the engine has ended, so no manager or stored choice leaks into the next test.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "EngineHarness.h"

namespace sr::test {

// The screens the game's pictures are checked on: a tablet's 4:3 and a phone's 21:9.
struct Screen {
    int w, h;
    const char* name;
};
inline constexpr Screen kScreens[] = {{1024, 768, "4x3"}, {1792, 768, "21x9"}};

// With SR_KEEP_SHOTS naming a folder, a copy of the picture is kept there as `name`.
void KeepShot(const std::filesystem::path& picture, const std::string& name);

// Makes a template the way the game does, at `at` (under `parent` when given); its root, or null.
Entity* FromTemplate(const std::string& name, Vec3 at = {}, Entity* parent = nullptr);

class GameTest : public ::testing::Test {
protected:
    void TearDown() override;
    // A clean application on a new engine; the engine before, if any, ends first.
    void Boot(EngineOptions options = EngineHarness::Defaults());
    // From here on, the scenes the game is asked to load are listed in `loads`.
    void RecordLoads();
    // Where the main camera shows a world point.
    static Vec2 ScreenOf(Vec3 world);
    // How often the clip has started to sound.
    int Heard(std::string_view clip) const;

    std::unique_ptr<EngineHarness> h;
    std::vector<std::string> loads;
};

}  // namespace sr::test
