// sr_mixmeter: plays the game in real time with OpenAL Soft's wave-file output and prints the
// loudness of what was heard, per scene and per second, with every stretch of digital silence
// longer than 0.3 s.
//   sr_mixmeter --game <sunnyroad> [--seconds N] [--keep DIR] [-- <game options>]
// e.g. sr_mixmeter --game build/ci/sunnyroad --seconds 200 -- --autoplay --autoplay-bus 0
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "mix_meter.h"

namespace fs = std::filesystem;

namespace {
// Returns 2 for a bad command line, while the failures main reports later return 1.
int Usage() {
    std::fprintf(stderr, "usage: sr_mixmeter --game <sunnyroad> [--seconds N] [--keep DIR] [-- <game options>]\n");
    return 2;
}
}  // namespace

int main(int argc, char** argv) {
    std::string game, keep;
    double seconds = 30;
    std::vector<std::string> extra;
    // An option that needs a value matches only when another argument follows, so a trailing
    // --seconds ends in Usage() like an unknown word.
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--game" && i + 1 < argc) game = argv[++i];
        else if (a == "--seconds" && i + 1 < argc) seconds = std::atof(argv[++i]);
        else if (a == "--keep" && i + 1 < argc) keep = argv[++i];
        else if (a == "--") {
            // Uses up the rest of the command line, which also ends the outer loop.
            for (++i; i < argc; ++i) extra.emplace_back(argv[i]);
        } else return Usage();
    }
    // atof gives 0 for text that is not a number, and the negated test turns away NaN as well.
    if (game.empty() || !(seconds > 0)) return Usage();

    std::string dir = keep;
    if (dir.empty()) {
        dir = (fs::temp_directory_path() / "sr-mixmeter-XXXXXX").string();
        // mkdtemp replaces the six X's inside dir itself, so the paths built below use the real
        // folder name.
        if (!mkdtemp(dir.data())) {
            std::perror("sr_mixmeter: no folder for the recording");
            return 1;
        }
    } else {
        fs::create_directories(dir);
    }
    // Clears the temporary folder on each return from main below; a folder given with --keep
    // stays.
    struct RemovedAtEnd {
        std::string path;
        bool remove;
        ~RemovedAtEnd() {
            std::error_code ignored;
            if (remove) fs::remove_all(path, ignored);
        }
    } cleanup{dir, keep.empty()};
    const std::string wav = dir + "/mix.wav", trace = dir + "/trace.jsonl", conf = dir + "/alsoft.conf";
    // The unnamed stream closes at the end of this statement, so the settings are on disk before
    // the game starts.
    std::ofstream(conf) << "[general]\ndrivers = wave\n[wave]\nfile = " << wav << "\n";

    std::vector<std::string> args{game, "--headless", "--quit-after", std::to_string(seconds), "--trace", trace,
                                  "--prefs", dir + "/prefs"};
    args.insert(args.end(), extra.begin(), extra.end());
    const pid_t pid = fork();
    if (pid < 0) {
        std::perror("sr_mixmeter: fork");
        return 1;
    }
    if (pid == 0) {
        // Set after the fork, so only the game sees these variables; execv passes them on.
        setenv("ALSOFT_CONF", conf.c_str(), 1);
        setenv("ALSOFT_DRIVERS", "wave", 1);
        // The pointers refer into args, which must stay unchanged until execv; the null entry ends
        // the list.
        std::vector<char*> av;
        for (std::string& s : args) av.push_back(s.data());
        av.push_back(nullptr);
        execv(av[0], av.data());
        std::perror(("sr_mixmeter: cannot start " + game).c_str());
        // Reached only when execv fails. _exit runs no destructors, so the child cannot delete the
        // folder the parent is still using.
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // A bad exit is only reported, with -1 when a signal ended the game; whatever was recorded is
    // still measured.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        std::fprintf(stderr, "sr_mixmeter: the game ended with status %d\n", WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    const sr::mix::Report report = sr::mix::Measure(wav, trace);
    std::fputs(sr::mix::Format(report).c_str(), stdout);
    return report.error.empty() ? 0 : 1;
}
