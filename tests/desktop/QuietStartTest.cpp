// What a windowed start prints on a machine with no sound device, and where it keeps its
// settings with no home folder named: the game's own lines, saying what it does.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Run.h"
#include "TempDir.h"

namespace sr::desktop {
namespace {

namespace fs = std::filesystem;

TEST(QuietStart, NoSoundDeviceIsOneLineOfTheGamesOwn) {
    const TempDir dir("quiet-sound");
    // ALSA with a configuration that names no card: what a machine without sound looks like.
    const fs::path noCards = dir / "asound.conf";
    std::ofstream(noCards) << "\n";
    RunResult r = RunCommand("cd " + Quote(dir.path().string()) +
                             " && SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=alsa ALSA_CONFIG_PATH=" + Quote(noCards.string()) +
                             " " + Quote(SR_GAME_BINARY) + " --step 0.0166667 --quit-after 0.3 --prefs " +
                             Quote((dir / "prefs").string()));
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("Sound: no audio device could be opened; the game plays silently"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("ALSA lib"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("AL lib"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace sr::desktop
