// The one background queue: completions on the main thread, in submission order, never after
// their owner; local work waited for under a fixed step, network work never.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "support/EngineHarness.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/jobs/JobQueue.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace sr {
namespace {

struct Owner : Component {};
SR_COMPONENT(Owner);

class JobQueueTest : public ::testing::Test {
protected:
    EngineHarness h;
    Owner* Spawn(const char* name = "owner") { return Entity::Create(name)->AddComponent<Owner>(); }
};

TEST_F(JobQueueTest, CompletionsRunOnTheMainThreadInSubmissionOrderOnTheNextFrame) {
    Owner* owner = Spawn();
    std::vector<int> order;
    std::vector<std::thread::id> workers;
    std::mutex m;
    const int frame = Time::frameCount();
    std::vector<int> frames;
    const auto mainThread = std::this_thread::get_id();
    // The first job is the slowest: its completion still comes first.
    for (int i = 0; i < 3; ++i)
        JobQueue::Submit(
            *owner,
            [&, i](const JobContext&) {
                std::this_thread::sleep_for(std::chrono::milliseconds(60 - 25 * i));
                std::lock_guard lock(m);
                workers.push_back(std::this_thread::get_id());
            },
            [&, i] {
                EXPECT_EQ(std::this_thread::get_id(), mainThread);
                order.push_back(i);
                frames.push_back(Time::frameCount());
            });
    EXPECT_TRUE(order.empty()) << "nothing completes inside Submit";
    EXPECT_EQ(JobQueue::pending(), 3u);
    h.Frame();
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(frames, (std::vector<int>{frame + 1, frame + 1, frame + 1})) << "a fixed step waits for local work";
    for (auto id : workers) EXPECT_NE(id, mainThread);
    EXPECT_EQ(JobQueue::pending(), 0u);
}

TEST_F(JobQueueTest, AJobEndsWithItsOwner) {
    Owner* stays = Spawn("stays");
    Owner* goes = Spawn("goes");
    std::atomic<bool> release{false}, sawCancel{false};
    std::atomic<int> workRan{0};
    std::vector<std::string> done;
    // Running when its owner goes: the work is told, the completion never runs.
    JobQueue::Submit(
        *goes,
        [&](const JobContext& job) {
            ++workRan;
            while (!release) std::this_thread::sleep_for(1ms);
            sawCancel = job.cancelled();
        },
        [&] { done.push_back("running"); }, {JobQueue::Kind::Network, "test"});
    while (workRan == 0) std::this_thread::sleep_for(1ms);
    JobQueue::Submit(*stays, {}, [&] { done.push_back("stays"); });
    JobQueue::Submit(*goes, {}, [&] { done.push_back("goes"); });
    EXPECT_EQ(JobQueue::pending("test"), 1u);
    DestroyImmediate(&goes->entity());
    h.Frame();
    release = true;
    EXPECT_EQ(JobQueue::pending("test"), 0u) << "a gone owner's job is not pending";
    for (int i = 0; i < 20; ++i) h.Frame(), std::this_thread::sleep_for(1ms);
    EXPECT_EQ(done, (std::vector<std::string>{"stays"}));
    EXPECT_TRUE(sawCancel);

    // A shared owner: dropping the last holder cancels, even work already running.
    auto holder = std::make_shared<int>(0);
    std::atomic<bool> started{false}, stopped{false};
    JobQueue::Submit(
        holder,
        [&](const JobContext& job) {
            started = true;
            while (!job.cancelled()) std::this_thread::sleep_for(1ms);
            stopped = true;
        },
        [&] { done.push_back("holder"); }, {JobQueue::Kind::Network, "test"});
    while (!started) std::this_thread::sleep_for(1ms);
    holder.reset();
    auto end = std::chrono::steady_clock::now() + 5s;
    while (!stopped && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(1ms);
    EXPECT_TRUE(stopped) << "the work itself sees a dropped holder";
    h.Frame();
    EXPECT_EQ(done.size(), 1u);

    // Cancel by id: the completion does not run; a job not started never runs its work.
    workRan = 0;
    JobId id = JobQueue::Submit(*stays, [&](const JobContext&) { ++workRan; }, [&] { done.push_back("cancelled"); });
    JobQueue::Cancel(id);
    h.Frame();
    EXPECT_EQ(done.size(), 1u);
}

TEST_F(JobQueueTest, NetworkWorkIsNeverWaitedForAndLocalWorkPassesIt) {
    Owner* owner = Spawn();
    std::atomic<bool> release{false};
    bool networkDone = false, localDone = false;
    JobQueue::Submit(
        *owner, [&](const JobContext& job) { while (!release && !job.cancelled()) std::this_thread::sleep_for(1ms); },
        [&] { networkDone = true; }, {JobQueue::Kind::Network, ""});
    JobQueue::Submit(*owner, [&](const JobContext&) { std::this_thread::sleep_for(20ms); }, [&] { localDone = true; });
    h.Frames(3);
    EXPECT_TRUE(localDone) << "local work does not queue behind a hanging transfer";
    EXPECT_FALSE(networkDone);
    release = true;
    auto end = std::chrono::steady_clock::now() + 5s;
    while (!networkDone && std::chrono::steady_clock::now() < end) h.Frame();
    EXPECT_TRUE(networkDone);
}

// The game binary, a bundle build under a fixed step: the background reads of the start's
// bundles, and the bus selection streamed through the download cache after a tap on Play,
// complete on the same frames in every run, so the traces match line for line.
struct GameRun {
    const char* name;
    const char* args;
    const char* input;  // JSON lines, or ""
    const char* reaches;
};
void PrintTo(const GameRun& r, std::ostream* os) { *os << r.name; }

class DeterministicLoads : public ::testing::TestWithParam<GameRun> {};

TEST_P(DeterministicLoads, TwoBundleRunsWriteTheSameTrace) {
    const GameRun& r = GetParam();
    const TempDir dir("seams-trace");
    std::ofstream(dir / "input.jsonl") << r.input;
    auto run = [&](int n) {
        std::ostringstream cmd;
        cmd << '"' << SR_GAME_BINARY << "\" --headless --step 0.0166667 --seed 3 " << r.args
            << " --set App._AssetType=Bundle --input \"" << (dir / "input.jsonl").string() << "\""
            << " --prefs \"" << (dir / ("prefs" + std::to_string(n))).string() << "\""
            << " --trace \"" << (dir / ("trace" + std::to_string(n) + ".jsonl")).string() << "\" > /dev/null 2>&1";
        EXPECT_EQ(std::system(cmd.str().c_str()), 0) << cmd.str();
        std::ifstream in(dir / ("trace" + std::to_string(n) + ".jsonl"));
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    };
    const std::string first = run(1), second = run(2);
    ASSERT_NE(first.find(std::string("\"name\":\"") + r.reaches + "\""), std::string::npos) << first;
    EXPECT_EQ(first, second);
}

INSTANTIATE_TEST_SUITE_P(
    Bundle, DeterministicLoads,
    ::testing::Values(GameRun{"FromTheStart", "--quit-after 7", "", "logo"},
                      // Play sits at the bottom right of the 1024 x 768 title and wakes after 3 s.
                      GameRun{"TitleToBusSelection", "--scene title --quit-after 7.5",
                          "{\"t\":3.5,\"type\":\"down\",\"id\":0,\"x\":849,\"y\":603}\n"
                          "{\"t\":3.6,\"type\":\"up\",\"id\":0,\"x\":849,\"y\":603}\n",
                          "selectbus"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sr
