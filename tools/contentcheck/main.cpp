// sr_contentcheck: every name the game's code and data use resolves to an asset, and every
// asset has a user (failing only for the families the manifest declares complete). Silent when
// all is well; otherwise one "file:line: ..." line per fault, and exit 1.
//   sr_contentcheck --root <repository> [--manifest <file>] [--stamp <file>] [--verbose]
#include <cstdio>
#include <fstream>
#include <string>

#include "content_check.h"

int main(int argc, char** argv) {
  std::string root = ".", manifestPath, stamp;
  bool verbose = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--root" && i + 1 < argc) root = argv[++i];
    else if (a == "--manifest" && i + 1 < argc) manifestPath = argv[++i];
    else if (a == "--stamp" && i + 1 < argc) stamp = argv[++i];
    else if (a == "--verbose") verbose = true;
    else {
      std::fprintf(stderr, "usage: sr_contentcheck --root <repository> [--manifest <file>] [--stamp <file>] [--verbose]\n");
      return 2;
    }
  }
  if (manifestPath.empty()) manifestPath = root + "/tools/contentcheck/manifest.json";
  std::vector<std::string> problems;
  contentcheck::Manifest manifest = contentcheck::LoadManifest(manifestPath, problems);
  contentcheck::Report report = contentcheck::CheckContent(root, manifest);
  report.problems.insert(report.problems.begin(), problems.begin(), problems.end());
  if (!report.Passed()) std::fputs(report.Text().c_str(), stderr);
  else if (verbose) std::fputs(report.Summary().c_str(), stdout);
  if (!report.Passed()) return 1;
  if (!stamp.empty()) std::ofstream(stamp) << "ok\n";
  return 0;
}
