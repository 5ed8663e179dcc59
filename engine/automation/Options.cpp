/*
 * Reads the command line into EngineOptions in two stages. ParseOptions looks only at the form of
 * the arguments, while CheckOptions, run after it, compares the result with the disk and the
 * component registry. Game options live in one list that is filled by RegisterGameOption and
 * shared by the parser and the help text, so they must be registered before either is used. Both
 * stages stop at the first problem and leave one message.
 */
#include "engine/automation/Options.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <vector>

#include "engine/automation/AssetSearch.h"
#include "engine/bundle/BundleNaming.h"
#include "engine/core/Component.h"
#include "engine/core/Document.h"
#include "engine/core/Resources.h"

namespace sr {

namespace {
// A static inside the function is built on first use, so a static initialiser in another source
// file can register an option whatever the order of initialisation.
std::vector<GameOption>& GameOptions() {
    static std::vector<GameOption> options;
    return options;
}
// The pointer leads into the vector and is good only until the next registration, which may move
// the elements.
const GameOption* FindRegistered(std::string_view name) {
    for (const GameOption& o : GameOptions())
        if (o.name == name) return &o;
    return nullptr;
}
}  // namespace

// The first registration of a name wins; a second one changes nothing and returns false.
bool RegisterGameOption(GameOption option) {
    if (FindRegistered(option.name)) return false;
    GameOptions().push_back(std::move(option));
    return true;
}

// When an option was given more than once, the first value is the one found. The pointer leads
// into `options` and lives no longer than its list.
const std::string* FindGameOption(const EngineOptions& options, std::string_view name) {
    for (const auto& [n, v] : options.gameOptions)
        if (n == name) return &v;
    return nullptr;
}

static const char* BaseHelp() {
    return R"(Usage: sunnyroad [options]

Sunny Road, a driving game for small children. The options exist for testing and
development; the game needs none of them.

  --headless              no window and no audio device; captured frames render off-screen
  --size WxH              window or off-screen size in pixels (default 1024x768)
  --fullscreen            start full screen (F11 toggles)
  --seed N                seed the game's random source
  --step SECONDS          advance the clock by exactly this each frame, as fast as possible
  --quit-after SECONDS    quit cleanly once the unscaled clock passes this
  --input FILE            JSON lines of timed input: {"t":1.5,"type":"down","id":0,"x":512,"y":384}
                          (types down, move, up, back; screen pixels, origin top-left);
                          a file, of which the first 16 MB are read
  --trace FILE            JSON lines of what happened (scene, log, sound, analytics, open_url,
                          setting, android_call, watch, quit), each with "t" in unscaled seconds
  --screenshot T:PATH     save a PNG of the frame rendered at time T (repeatable)
  --lang CODE             device language (en, zh, zh-Hans, zh-Hant, ja, ...)
  --prefs DIR             where stored settings live
  --set Type.field=value  override a designer setting, e.g. --set App._AssetType=Bundle
  --scene NAME            start in that scene instead of the first one
  --watch Type.field      trace a field of every component of that type when it changes, with
                          the entity's world position (wx, wy) and, when a camera shows it,
                          its screen position (x, y) (repeatable)
  --watch-every SECONDS   also trace watched fields at this interval
  --assets DIR            where the built assets are
  --console               show the debug console
  --frame-stats           add a "frame_stats" line to the trace for each scene when it ends
                          and at quit: its frames of play and the CPU time of the game's own
                          work a frame (input, logic, physics, animation, draw list, headless
                          too; not drawing or presenting) as p50, p95, p99 and max in ms, and
                          apart from them the frames that load a scene (load_frames,
                          load_max); windowed runs also print the frame rate shown
  --version               the version
  --help                  this text

Assets are looked for in the folder given with --assets, then in $SR_ASSETS, then in
../share/sunnyroad beside the binary, then in the build tree.
)";
}

const char* OptionsHelp() {
    // Static, so that the returned pointer outlives the call. The text is built anew each time,
    // which picks up later registrations but ends the life of a pointer from an earlier call.
    static std::string text;
    text = BaseHelp();
    if (!GameOptions().empty()) {
        text += "\nGame options:\n";
        for (const GameOption& o : GameOptions()) {
            std::string line = "  " + o.name;
            std::string help = o.help;
            if (o.takesValue) {
                // Two spaces in the help text part the value's name from its description: "N  pick
                // bus N" gives "  --autoplay N" on the left and "pick bus N" on the right. Without
                // them the whole help stays on the right.
                size_t sp = help.find("  ");
                if (sp != std::string::npos) {
                    line += ' ';  // not " " + ...: GCC 12 warns of an overlap that cannot happen
                    line.append(help, 0, sp);
                    help = help.substr(sp + 2);
                }
            }
            // Descriptions start at column 26, as in the base text. A left part of 26 characters
            // or more is not cut but followed by two spaces.
            if (line.size() < 26) line.resize(26, ' ');
            else line += "  ";
            text += line + help + "\n";
        }
    }
    return text.c_str();
}

// Every option that takes a value is listed here as well as below, so that an unknown one
// is refused with the usage text instead of swallowing the next argument.
static bool IsValueOption(std::string_view a) {
    // A name listed here without a branch in ParseOptions would have its value taken and dropped
    // without a message.
    static constexpr std::string_view kValueOptions[] = {
        "--size", "--seed", "--step", "--quit-after", "--input", "--trace", "--screenshot", "--lang",
        "--prefs", "--set", "--scene", "--watch", "--watch-every", "--assets"};
    for (std::string_view o : kValueOptions)
        if (a == o) return true;
    return false;
}

// The whole string must be a number: for "1.5s" strtod stops at the "s" and the test of `*end`
// fails. An empty string also stops at a zero byte, hence the separate test. `out` is overwritten
// even on failure.
static bool ParseDouble(const std::string& s, double& out) {
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return end && *end == 0 && !s.empty();
}

// Options are stored as they are met, so after an error `o` holds those that came before it. Help
// and Version return at once and leave the later arguments unread.
ParseResult ParseOptions(int argc, char** argv, EngineOptions& o, std::string& msg) {
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        // Takes the next argument as the value and moves `i` past it, so the loop doesn't see it
        // as an option. It is taken whatever it looks like: "--scene --headless" asks for a scene
        // called "--headless".
        auto need = [&](std::string& val) {
            if (i + 1 >= argc) {
                msg = std::string(a) + " needs a value";
                return false;
            }
            val = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") return ParseResult::Help;
        if (a == "--version") return ParseResult::Version;
        if (a == "--headless") { o.headless = true; continue; }
        if (a == "--fullscreen") { o.fullscreen = o.fullscreenGiven = true; continue; }
        if (a == "--console") { o.console = true; continue; }
        if (a == "--frame-stats") { o.frameStats = true; continue; }
        // Game options are looked up after the engine's plain flags and before its options with a
        // value, so they need no entry in IsValueOption. A flag is stored with an empty value,
        // which still lets FindGameOption tell it from one not given.
        if (const GameOption* game = FindRegistered(a)) {
            std::string value;
            if (game->takesValue && !need(value)) return ParseResult::Error;
            o.gameOptions.emplace_back(std::string(a), value);
            continue;
        }
        if (!IsValueOption(a)) {
            msg = "unknown option " + std::string(a);
            return ParseResult::Usage;
        }
        if (!need(v)) return ParseResult::Error;
        double d = 0;
        if (a == "--size") {
            int w = 0, h = 0, used = 0;
            // %n stores how many characters were read and is not counted in the result of sscanf,
            // so 2 means both numbers were found. Comparing `used` with the length refuses
            // trailing text: "1024x768px" has 10 characters, of which 8 are read.
            if (std::sscanf(v.c_str(), "%dx%d%n", &w, &h, &used) != 2 || size_t(used) != v.size() || w < 16 ||
                h < 16 || w > 16384 || h > 16384) {
                msg = "--size expects WxH, for example 1024x768, not \"" + v + "\"";
                return ParseResult::Error;
            }
            o.width = w;
            o.height = h;
            o.sizeGiven = true;
        } else if (a == "--seed") {
            char* end = nullptr;
            o.seed = std::strtoull(v.c_str(), &end, 10);
            if (!end || *end) { msg = "--seed expects a whole number"; return ParseResult::Error; }
            // Kept apart from the number, because 0 is a seed like another.
            o.seeded = true;
        } else if (a == "--step") {
            // The step must be above 0 and at most 1 second.
            if (!ParseDouble(v, d) || d <= 0 || d > 1) { msg = "--step expects seconds, e.g. 0.0166667"; return ParseResult::Error; }
            o.step = d;
        } else if (a == "--quit-after") {
            if (!ParseDouble(v, d) || d <= 0) { msg = "--quit-after expects seconds"; return ParseResult::Error; }
            o.quitAfter = d;
        } else if (a == "--input") {
            o.inputFile = v;
        } else if (a == "--trace") {
            o.traceFile = v;
        } else if (a == "--screenshot") {
            // Split at the first colon, so the path may hold more of them: "1.5:out.png" gives 1.5
            // and "out.png". An empty time fails in ParseDouble, an empty path in the last test.
            size_t colon = v.find(':');
            if (colon == std::string::npos || !ParseDouble(v.substr(0, colon), d) || colon + 1 >= v.size()) {
                msg = "--screenshot expects T:PATH";
                return ParseResult::Error;
            }
            o.screenshots.emplace_back(d, v.substr(colon + 1));
        } else if (a == "--lang") {
            o.lang = v;
        } else if (a == "--prefs") {
            o.prefsDir = v;
        } else if (a == "--set") {
            size_t eq = v.find('=');
            // A missing dot gives npos, the largest size_t, so this one comparison refuses both no
            // dot and a dot that appears only in the value. In "App._AssetType=Bundle" the dot is
            // at 3 and the equals sign at 14. The split is at the first equals sign, so the value
            // may contain others or be empty.
            if (eq == std::string::npos || v.find('.') > eq) { msg = "--set expects Type.field=value"; return ParseResult::Error; }
            o.sets.emplace_back(v.substr(0, eq), v.substr(eq + 1));
        } else if (a == "--scene") {
            o.scene = v;
        } else if (a == "--watch") {
            // Only the dot is asked for here; whether the type and field exist is left to
            // CheckWatch.
            if (v.find('.') == std::string::npos) { msg = "--watch expects Type.field"; return ParseResult::Error; }
            o.watches.push_back(v);
        } else if (a == "--watch-every") {
            if (!ParseDouble(v, d) || d <= 0) { msg = "--watch-every expects seconds"; return ParseResult::Error; }
            o.watchEvery = d;
        } else if (a == "--assets") {
            o.assetsDir = v;
        }
    }
    return ParseResult::Run;
}

}  // namespace sr

namespace sr {

namespace {
namespace fs = std::filesystem;

bool SceneExists(const std::string& root, const std::string& name) {
    // With an error_code, is_regular_file reports a failure as false instead of throwing, so a
    // folder that can't be read counts as having no such scene.
    std::error_code ec;
    // The name is checked before it becomes part of a path, so a refused one doesn't reach the
    // disk.
    if (Resources::IsSafePath(name) && fs::is_regular_file(fs::path(root) / "scenes" / (name + ".json"), ec)) return true;
    // Bundle builds stream scenes from an archive of the scene's name.
    return BundleNaming::IsSafeBundleName(name) &&
           fs::is_regular_file(fs::path(root) / "streaming" / (name + std::string(BundleNaming::kExtension)), ec);
}
// A watch reads any reflected field, designer or not, so a probe of the type answers.
bool CheckWatch(const std::string& key, std::string& problem) {
    // Split at the first dot; ParseOptions has already refused a watch without one.
    const size_t dot = key.find('.');
    const std::string type = key.substr(0, dot), field = key.substr(dot + 1);
    const ComponentRegistry::Info* info = ComponentRegistry::Find(type);
    if (!info) {
        problem = "there is no component type " + type;
        return false;
    }
    std::string text;
    // The value read is thrown away: the answer is whether the field can be read at all.
    if (!ReadField(*info->create(), field, text)) {
        problem = type + " has no field " + field;
        return false;
    }
    return true;
}
}  // namespace

// The asset folder comes first because the scene is looked up in it. `o.assetsDir` is set as soon
// as the folder is found, so it has changed even when a later check returns false.
bool CheckOptions(EngineOptions& o, std::string& msg) {
    std::string tried;
    std::string root = FirstAssetRoot(AssetCandidates(o), tried);
    if (root.empty()) {
        msg = "no game assets found (looked in " + tried + "); use --assets DIR or set SR_ASSETS";
        return false;
    }
    // Absolute, so the streaming folder's file:// address means the same folder.
    std::error_code ec;
    const fs::path absolute = fs::absolute(root, ec);
    // If no absolute path can be made, the folder is kept as it was found. lexically_normal
    // removes "." and ".." from the text without asking the disk.
    o.assetsDir = ec ? root : absolute.lexically_normal().string();
    if (!o.scene.empty() && !SceneExists(root, o.scene)) {
        msg = "--scene " + o.scene + ": no such scene in " + root;
        return false;
    }
    if (!o.inputFile.empty()) {
        std::ifstream in(o.inputFile);
        // Tested apart from the stream because opening a folder for reading can succeed on some
        // platforms, and the failure would then show only at the first read.
        if (fs::is_directory(o.inputFile, ec)) {
            msg = "--input " + o.inputFile + ": is a folder, not an input script";
            return false;
        }
        if (!in) {
            msg = "--input " + o.inputFile + ": cannot be read";
            return false;
        }
    }
    for (const std::string& watch : o.watches) {
        std::string problem;
        if (!CheckWatch(watch, problem)) {
            msg = "--watch " + watch + ": " + problem;
            return false;
        }
    }
    for (const auto& [key, value] : o.sets) {
        std::string problem;
        if (!CheckFieldOverride(key, value, problem)) {
            msg = "--set " + key + "=" + value + ": " + problem;
            return false;
        }
    }
    return true;
}

}  // namespace sr
