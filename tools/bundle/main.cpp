// sr_bundle: packs files into one asset bundle.
//
//   sr_bundle OUT.bundle [--base DIR] FILE... [NAME=FILE]...
//
// An entry is named after its path below --base (or its file name without --base);
// NAME=FILE names it explicitly.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bundle_packer.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: sr_bundle OUT.bundle [--base DIR] FILE... [NAME=FILE]...\n");
        return 2;
    }
    const std::string out = argv[1];
    fs::path base;
    std::vector<sr::tools::BundleEntry> entries;
    for (int i = 2; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--base" && i + 1 < argc) {
            base = argv[++i];
            continue;
        }
        sr::tools::BundleEntry e;
        if (auto eq = arg.find('='); eq != std::string::npos) {
            e.name = arg.substr(0, eq);
            e.sourcePath = arg.substr(eq + 1);
        } else {
            e.sourcePath = arg;
            e.name = base.empty() ? fs::path(arg).filename().generic_string()
                                  : fs::path(arg).lexically_relative(base).generic_string();
        }
        entries.push_back(std::move(e));
    }
    if (entries.empty()) {
        std::fprintf(stderr, "sr_bundle: no files to pack\n");
        return 2;
    }
    std::string error;
    if (!sr::tools::PackBundle(out, std::move(entries), error)) {
        std::fprintf(stderr, "sr_bundle: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
