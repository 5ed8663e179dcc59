// sr_contentcheck: every name the game's code and data use resolves to an asset, and every
// asset has a user (failing only for the families the manifest declares complete).
//   sr_contentcheck --root <repository> [--manifest <file>] [--stamp <file>]
#include <cstdio>
#include <fstream>
#include <string>

#include "content_check.h"

int main(int argc, char** argv) {
  std::string root = ".", manifestPath, stamp;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--root" && i + 1 < argc) root = argv[++i];
    else if (a == "--manifest" && i + 1 < argc) manifestPath = argv[++i];
    else if (a == "--stamp" && i + 1 < argc) stamp = argv[++i];
    else {
      std::fprintf(stderr, "usage: sr_contentcheck --root <repository> [--manifest <file>] [--stamp <file>]\n");
      return 2;
    }
  }
  if (manifestPath.empty()) manifestPath = root + "/tools/contentcheck/manifest.json";
  std::vector<std::string> problems;
  contentcheck::Manifest manifest = contentcheck::LoadManifest(manifestPath, problems);
  contentcheck::Report report = contentcheck::CheckContent(root, manifest);
  report.problems.insert(report.problems.begin(), problems.begin(), problems.end());
  std::fputs(report.Text().c_str(), report.Passed() ? stdout : stderr);
  if (!report.Passed()) return 1;
  if (!stamp.empty()) std::ofstream(stamp) << "ok\n";
  return 0;
}
