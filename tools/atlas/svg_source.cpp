/*
 * Prepares SVG sprites for packing: takes the pivot from the root tag by text search, and has
 * rsvg-convert draw the pixels in child processes. writeFontConfig must run before rasterise when
 * a font file is used, since the children find that file through the environment built by
 * childEnvironment. rasterise keeps its running children in a list, oldest first, and waits for
 * them in that order.
 */
#include "svg_source.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <regex>
#include <sstream>

#include <spawn.h>
#include <sys/wait.h>

// POSIX leaves it to the program to declare this.
extern char** environ;

namespace sr::atlas {

// `out` changes only when a valid pivot is found; without the attribute it keeps what the caller
// put in, and the call succeeds.
bool readSvgHeader(const std::string& svgText, SvgHeader& out, std::string& error) {
  const std::size_t open = svgText.find("<svg");
  // A missing "<svg" carries npos over into `close`, so the one test below covers both cases.
  const std::size_t close = open == std::string::npos ? open : svgText.find('>', open);
  if (close == std::string::npos) {
    error = "no <svg> root element";
    return false;
  }
  // Limits the search to the root tag, so a data-pivot on an inner element is not picked up.
  const std::string root = svgText.substr(open, close - open);
  static const std::regex pivotAttr(R"(data-pivot\s*=\s*"([^"]*)\")");
  std::smatch m;
  if (!std::regex_search(root, m, pivotAttr)) return true;  // centre by default

  std::istringstream values(m[1].str());
  float x = 0, y = 0;
  std::string rest;
  // Reading `rest` catches anything after the second number: "0.5 0" passes, "0.5 0 1" fails, and
  // so does "0.5,0" because of the comma.
  if (!(values >> x >> y) || (values >> rest)) {
    error = "data-pivot must be two numbers \"x y\", found \"" + m[1].str() + "\"";
    return false;
  }
  if (!(x >= 0.f && x <= 1.f && y >= 0.f && y <= 1.f)) {
    error = "data-pivot \"" + m[1].str() + "\" lies outside 0..1";
    return false;
  }
  out.pivotX = x;
  out.pivotY = y;
  return true;
}

// With no dots or slashes allowed, a name can be joined to a folder and an extension and still be
// a single file in that folder.
bool isValidSpriteName(const std::string& name) {
  if (name.empty()) return false;
  for (char c : name)
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
  return true;
}

namespace {

// A folder named "a&b" must appear as "a&amp;b", or the configuration would not be valid XML.
std::string xmlEscaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

// The caller's environment with FONTCONFIG_FILE pointing at `fontConfig`.
std::vector<std::string> childEnvironment(const std::string& fontConfig) {
  std::vector<std::string> env;
  for (char** e = environ; e && *e; ++e) {
    const std::string entry = *e;
    // Both inherited settings are dropped when a file is given, so the entry added below is the
    // only one of its kind. rfind at position 0 tests for a prefix. Without a file the environment
    // is copied unchanged.
    if (fontConfig.empty() || (entry.rfind("FONTCONFIG_FILE=", 0) != 0 && entry.rfind("FONTCONFIG_PATH=", 0) != 0))
      env.push_back(entry);
  }
  if (!fontConfig.empty()) env.push_back("FONTCONFIG_FILE=" + fontConfig);
  return env;
}

}  // namespace

bool writeFontConfig(const std::string& fontsDir, const std::string& cacheDir, const std::string& confPath,
                     std::string& error) {
  const std::string text = "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>\n  <dir>" +
                           xmlEscaped(fontsDir) + "</dir>\n  <cachedir>" + xmlEscaped(cacheDir) +
                           "</cachedir>\n</fontconfig>\n";
  // Stays empty when there is no file yet, which differs from `text` and leads to a write.
  std::string old;
  {
    std::ifstream in(confPath, std::ios::binary);
    if (in) old.assign(std::istreambuf_iterator<char>(in), {});
  }
  if (old == text) return true;  // unchanged: keep its time, so nothing looks stale
  std::ofstream out(confPath, std::ios::binary | std::ios::trunc);
  out << text;
  if (!out) {
    error = "cannot write '" + confPath + "'";
    return false;
  }
  return true;
}

// A failed job does not stop the others; messages are appended to `error`, one line each.
// `parallel` must be at least 1, as the wait below needs a running child.
bool rasterise(const std::vector<RasterJob>& jobs, int parallel, std::string& error, const std::string& fontConfig) {
  std::vector<std::string> env = childEnvironment(fontConfig);
  std::vector<char*> envp;
  // These pointers reach into the strings of `env`, which must stay unchanged until the last child
  // has started.
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  struct Running {
    pid_t pid;
    const RasterJob* job;
  };
  std::vector<Running> running;
  bool ok = true;
  auto reapOne = [&] {
    // Waits for our own children by id only: the caller may have others.
    int status = 0;
    // Waits for the oldest child even if a later one ends first, so a slow picture can hold back
    // the next start.
    const Running oldest = running.front();
    running.erase(running.begin());
    if (waitpid(oldest.pid, &status, 0) != oldest.pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      error += "rsvg-convert failed on '" + oldest.job->svgPath + "'\n";
      // A half-written PNG would look up to date on the next run.
      std::remove(oldest.job->pngPath.c_str());
      ok = false;
    }
  };
  for (const RasterJob& job : jobs) {
    while (static_cast<int>(running.size()) >= parallel) reapOne();
    // The "--" ends the options, so a path starting with '-' is still read as a file.
    std::vector<std::string> args = {"rsvg-convert", "--format=png", "--output", job.pngPath, "--", job.svgPath};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, "rsvg-convert", nullptr, nullptr, argv.data(), envp.data());
    // posix_spawnp returns the error number itself, so the message is made from rc and not from
    // errno.
    if (rc != 0) {
      error += "cannot start rsvg-convert for '" + job.svgPath + "': " + std::strerror(rc) + "\n";
      ok = false;
      continue;
    }
    running.push_back({pid, &job});
  }
  while (!running.empty()) reapOne();
  // By now each started child has been waited for, so the PNGs are complete and no process
  // outlives the call.
  return ok;
}

}  // namespace sr::atlas
