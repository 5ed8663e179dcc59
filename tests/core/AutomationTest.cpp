/*
 * Checks that a run can be scripted, observed and repeated. Two tests run the engine in-process
 * through EngineHarness and read its trace, one calls ParseOptions alone, and the last starts the
 * game binary as a child process and compares the trace files it writes. Seeds and watches must be
 * in the options before the harness is built, since its constructor takes them.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "EngineHarness.h"
#include "Probe.h"
#include "engine/automation/Options.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Trace.h"

namespace sr::test {
namespace {

// Logs a random draw each second and the input it hears: enough to show determinism.
class Chatter : public Component {
public:
    // InvokeRepeating asks for Say by this registered name, so the two strings must match.
    void Reflect(Fields& f) override { f.method("Say", &Chatter::Say); }
    void Start() override { InvokeRepeating("Say", 0.f, 1.f); }
    void Say() { Log::Info("draw " + std::to_string(Random::Range(0, 1000))); }
};
SR_COMPONENT(Chatter);

// Each call builds an engine from the seed, so a run starts from the same random state whatever
// ran before it. With a first draw at 0 s and a period of 1 s, three seconds give several draws to
// compare.
std::vector<std::string> RunOnce(uint64_t seed) {
    EngineOptions o = EngineHarness::Defaults();
    o.seed = seed;
    EngineHarness h(o);
    h.Spawn(R"({"entities":[{"id":1,"name":"chatter","components":[{"type":"Chatter"}]}]})");
    h.Seconds(3.0);
    return h.trace();
}

TEST(Automation, SameSeedSameTrace) {
    auto a = RunOnce(42), b = RunOnce(42), c = RunOnce(43);
    // Two empty traces would also be equal, so this has to hold first.
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    EXPECT_NE(a[0].find(R"("event":"log","level":"info","text":"draw )"), std::string::npos) << a[0];
}

TEST(Automation, WatchReportsFirstSightAndChanges) {
    EngineOptions o = EngineHarness::Defaults();
    o.watches = {"Probe.label"};
    EngineHarness h(o);
    Entity* e = Entity::Create("watched");
    e->transform().position({3.25f, -1.5f, 0});
    Probe* p = e->AddComponent<Probe>();
    // Three frames with the same label must yield one event, for the first sight; the rename then
    // yields the second.
    h.Frames(3);
    p->label = "renamed";
    e->transform().position({40.004f, 2, 0});
    h.Frames(2);
    auto w = h.TraceEvents("watch");
    ASSERT_EQ(w.size(), 2u);
    EXPECT_NE(w[0].find(R"("type":"Probe","entity":"watched","field":"label","value":"probe")"), std::string::npos)
        << w[0];
    // Where the entity stands in the world, whether or not a camera sees it.
    EXPECT_NE(w[0].find(R"("wx":3.25,"wy":-1.5)"), std::string::npos) << w[0];
    EXPECT_NE(w[1].find(R"("value":"renamed")"), std::string::npos);
    // 40.004 comes out as 40, while 3.25 above keeps both decimals: positions in the trace are
    // rounded.
    EXPECT_NE(w[1].find(R"("wx":40,"wy":2)"), std::string::npos) << w[1];
}

struct OptionCase {
    std::vector<std::string> args;
    ParseResult result;
};

TEST(Automation, OptionsParseAndRejectClearly) {
    const OptionCase cases[] = {
        {{"--headless", "--size", "2340x1080", "--step", "0.0166667", "--seed", "7"}, ParseResult::Run},
        {{"--screenshot", "2.5:/tmp/a.png", "--set", "App._AssetType=Bundle", "--watch", "Bus._BusState"},
         ParseResult::Run},
        {{"--size", "big"}, ParseResult::Error},
        {{"--step"}, ParseResult::Error},
        {{"--set", "nodot=1"}, ParseResult::Error},
        {{"--frobnicate", "1"}, ParseResult::Usage},
        {{"--version"}, ParseResult::Version},
        {{"--help"}, ParseResult::Help},
    };
    for (const auto& c : cases) {
        // argv[0] holds the program name by convention. The pointers in argv lead into the strings
        // of storage, so storage must not grow once they are taken.
        std::vector<std::string> storage = c.args;
        storage.insert(storage.begin(), "sunnyroad");
        std::vector<char*> argv;
        for (auto& s : storage) argv.push_back(s.data());
        EngineOptions o;
        std::string msg;
        EXPECT_EQ(ParseOptions(int(argv.size()), argv.data(), o, msg), c.result) << c.args[0];
        if (c.result == ParseResult::Error) {
            EXPECT_FALSE(msg.empty());
        }
    }
}

std::string Slurp(const std::string& path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The game binary end to end: a scene from an asset folder, scripted input, a trace, a
// clean quit; twice with the same options gives the same trace.
TEST(Automation, GameBinaryWritesTheSameTraceTwice) {
    const TempDir dir("binary");
    std::filesystem::create_directories(dir / "assets/scenes");
    std::ofstream(dir / "assets/scenes/start.json") << R"({"entities":[{"id":1,"name":"empty"}]})";
    // The second line is broken on purpose: the run must log it by file and line number and still
    // end with exit code 0.
    std::ofstream(dir / "input.jsonl") << "{\"t\":0.5,\"type\":\"down\",\"id\":0,\"x\":10,\"y\":10}\n"
                                          "not json\n";
    std::string trace[2];
    for (int i = 0; i < 2; ++i) {
        std::string out = (dir / ("trace" + std::to_string(i) + ".jsonl")).string();
        // A fixed step of 0.02 s makes one second of game time 50 frames whatever the machine's
        // speed, and the input at 0.5 s falls within the run.
        std::string cmd = std::string(SR_GAME_BINARY) + " --headless --step 0.02 --seed 3 --quit-after 1 --scene start" +
                          " --assets " + (dir / "assets").string() + " --prefs " + (dir / "prefs").string() +
                          " --input " + (dir / "input.jsonl").string() + " --trace " + out + " 2>/dev/null";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
        trace[i] = Slurp(out);
    }
    EXPECT_EQ(trace[0], trace[1]);
    EXPECT_NE(trace[0].find(R"("event":"scene","name":"start")"), std::string::npos) << trace[0];
    EXPECT_NE(trace[0].find("input.jsonl:2: not a JSON object"), std::string::npos);
    EXPECT_NE(trace[0].find(R"("event":"quit")"), std::string::npos);
}

}  // namespace
}  // namespace sr::test
