// The game binary in a real X session (Xvfb, a virtual screen of 1024x600, a netbook's):
// its window's class is the application id the desktop entry names, so docks pin it, and the
// first window fits the screen, keeping its shape.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Run.h"
#include "TempDir.h"

namespace sr::desktop {
namespace {

namespace fs = std::filesystem;

TEST(X11Window, ItsClassIsTheApplicationIdAndItFitsTheScreen) {
    const TempDir dir("x11-window");
    // Xvfb picks a free display and writes its number; both programs are this script's own,
    // and Xvfb goes when the script does, however it ends.
    std::ofstream(dir / "run.sh") <<
        "cd \"$(dirname \"$0\")\" || exit 9\n"
        "Xvfb -displayfd 3 -nolisten tcp -screen 0 1024x600x24 3>display >xvfb.log 2>&1 & x=$!\n"
        "trap 'kill $x 2>/dev/null' EXIT\n"
        "for i in $(seq 100); do [ -s display ] && break; sleep 0.1; done\n"
        "export DISPLAY=:$(cat display)\n"
        "SDL_VIDEODRIVER=x11 \"$1\" --quit-after 6 --prefs prefs >game.log 2>&1 & g=$!\n"
        "for i in $(seq 100); do xprop -name 'Sunny Road' WM_CLASS >class 2>/dev/null && break; sleep 0.1; done\n"
        "xwininfo -name 'Sunny Road' >geometry 2>&1\n"
        "wait $g; echo \"game $?\" >status\n";
    RunResult r = RunCommand("sh " + Quote((dir / "run.sh").string()) + " " + Quote(SR_GAME_BINARY) + " </dev/null");
    ASSERT_EQ(ReadAll(dir / "status"), "game 0\n") << ReadAll(dir / "game.log") << ReadAll(dir / "xvfb.log") << r.out;
    EXPECT_EQ(ReadAll(dir / "class"), "WM_CLASS(STRING) = \"com.corvimal.sunnyroad\", \"com.corvimal.sunnyroad\"\n");
    const std::string geometry = ReadAll(dir / "geometry");
    EXPECT_NE(geometry.find("Width: 800\n"), std::string::npos) << geometry;
    EXPECT_NE(geometry.find("Height: 600\n"), std::string::npos) << "1024x768 shrunk to the screen's 600 lines\n" << geometry;
}

}  // namespace
}  // namespace sr::desktop
