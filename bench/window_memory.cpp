// Peak memory (the kernel's high-water mark of resident memory, ru_maxrss) of a whole demo run
// of the game, each in a process of its own, against the least a window costs:
//
//   BM_MinimalWindow    a minimal SDL2 program (this one, started with --minimal-window) that
//                       opens the game's window (1024x768, an accelerated renderer with vsync,
//                       falling back to software as the game does) and presents cleared frames
//                       for as many frames as it is given;
//   BM_DemoRunWindowed  the game played by the demo player from its splash to the title again,
//                       in that window (paced to the display, so it takes the run's three minutes);
//                       "ratio" is its peak over the minimal program's (target 1.3 or less);
//   BM_DemoRunHeadless  the same run unseen (target 60 MB or less).
//
// The windowed two need a display: under Xvfb, `xvfb-run -a build/ci/bench/bench_window_memory`.
// "exp" names the expedition the demo player drives (SR_BENCH_EXP, default exp_meadow).
#include <benchmark/benchmark.h>
#include <SDL.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "EngineBench.h"

namespace sr::bench {

namespace {
constexpr int kWidth = 1024, kHeight = 768;

int MinimalWindow(int frames) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 2;
    SDL_Window* w = SDL_CreateWindow("Sunny Road", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth, kHeight,
                                     SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w) return 3;
    SDL_Renderer* r = SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!r) r = SDL_CreateRenderer(w, -1, SDL_RENDERER_SOFTWARE);
    if (!r) return 4;
    for (int i = 0; i < frames; ++i) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
        SDL_SetRenderDrawColor(r, uint8_t(i), 200, 255, 255);
        SDL_RenderClear(r);
        SDL_RenderPresent(r);
    }
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(w);
    SDL_Quit();
    return 0;
}

std::string Self() {
    std::vector<char> buf(4096);
    const ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size() - 1);
    return n > 0 ? std::string(buf.data(), size_t(n)) : std::string();
}

// Runs the program to its end; its peak resident memory in MB, or -1 when it failed.
double PeakMB(const std::vector<std::string>& args) {
    const pid_t pid = fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        if (!std::getenv("SR_BENCH_VERBOSE")) {
            freopen("/dev/null", "w", stdout);
            freopen("/dev/null", "w", stderr);
        }
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return double(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

std::string Expedition() {
    const char* e = std::getenv("SR_BENCH_EXP");
    return e && *e ? e : "exp_meadow";
}

std::vector<std::string> Game(bool headless) {
    std::vector<std::string> a = {SR_GAME_BINARY, "--step", "0.0166667", "--autoplay", "--autoplay-exp", Expedition(),
                                  "--seed", "1", "--size", std::to_string(kWidth) + "x" + std::to_string(kHeight),
                                  "--autoplay-then-quit", "--quit-after", "400"};
    if (headless) a.insert(a.begin() + 1, "--headless");
    return a;
}

double g_minimal = 0;
}  // namespace

void BM_MinimalWindow(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no display: run it under xvfb-run -a");
        return;
    }
    double mb = -1;
    for (auto _ : state) mb = PeakMB({Self(), "--minimal-window", "600"});
    if (mb < 0) state.SkipWithError("the minimal window program failed");
    g_minimal = mb;
    state.counters["peak_mb"] = mb;
}
BENCHMARK(BM_MinimalWindow)->Iterations(1)->Unit(benchmark::kSecond);

void BM_DemoRunWindowed(benchmark::State& state) {
    if (!std::getenv("DISPLAY") || g_minimal <= 0) {
        state.SkipWithError("needs a display and the minimal window's figure (run with BM_MinimalWindow)");
        return;
    }
    double mb = -1;
    for (auto _ : state) mb = PeakMB(Game(false));
    if (mb < 0) state.SkipWithError("the game failed");
    state.counters["peak_mb"] = mb;
    state.counters["ratio"] = mb / g_minimal;
}
BENCHMARK(BM_DemoRunWindowed)->Iterations(1)->Unit(benchmark::kSecond);

void BM_DemoRunHeadless(benchmark::State& state) {
    double mb = -1;
    for (auto _ : state) mb = PeakMB(Game(true));
    if (mb < 0) state.SkipWithError("the game failed");
    state.counters["peak_mb"] = mb;
    state.counters["ratio_to_60mb"] = mb / 60.0;
}
BENCHMARK(BM_DemoRunHeadless)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace sr::bench

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--minimal-window") == 0) return sr::bench::MinimalWindow(std::atoi(argv[2]));
    return sr::bench::RunWithEngine(argc, argv);
}
