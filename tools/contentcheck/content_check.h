// The content check: the names the game's code and data use, the assets that exist, and
// what is missing (used, no asset) or unused (an asset nobody names).
//
// Families: "clip" (content/audio/CLIPS.txt), "sprite" (content/art/SPRITES.txt), "template"
// (content/templates), "scene" (content/scenes), "animfile" (content/animations, named
// "Animations/<stem>"), "animation" (skeleton animations, own and imported) and "state"
// (animator controller states). What counts as a use comes from the manifest: call patterns
// over the game's C++ and the designer fields of the JSON documents; beyond those, any
// string shaped like an asset path ("ui/coin", "Audios/coin", "Animations/coin") is a use.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

namespace contentcheck {

struct Manifest {
  struct CallRule {
    std::string family;
    std::string pattern;  // regex ending at the call's '('; the first rule to match a call owns it
  };
  std::vector<std::string> sources;                       // folders of C++ to scan, e.g. "game"
  std::vector<CallRule> calls;
  std::map<std::string, std::vector<std::string>> fields;  // family -> designer field names
  std::set<std::string> resolve;   // families where a name without an asset fails the check
  std::set<std::string> complete;  // families where an asset without a user fails the check
};

// Reads the manifest; problems (unreadable, malformed, a bad pattern) are added to `problems`.
Manifest LoadManifest(const std::string& path, std::vector<std::string>& problems);

struct Use {
  std::string family;
  std::string name;
  std::string where;   // "game/x.cpp:12" or "content/templates/a.json"
  std::string scope;   // for "animation" and "state": the one file the name must be in
  bool prefix = false; // the start of a name built at run time
};

struct Report {
  std::vector<std::string> problems;  // files that could not be read or parsed
  std::vector<Use> missing;
  std::map<std::string, std::vector<std::string>> unused;  // family -> sorted names
  std::set<std::string> resolve, complete;
  size_t uses = 0;

  bool Passed() const;
  std::string Text() const;
};

// Checks the repository at `root`.
Report CheckContent(const std::string& root, const Manifest& manifest);

}  // namespace contentcheck
