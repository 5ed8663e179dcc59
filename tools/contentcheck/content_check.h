// The content check: the names the game's code and data use, the assets that exist, and
// what is missing (used, no asset) or unused (an asset nobody names).
//
// Families: "clip" (content/audio/CLIPS.txt), "sprite" (content/art/SPRITES.txt), "template"
// (content/templates), "scene" (content/scenes), "animfile" (content/animations, named
// "Animations/<stem>"), "animation" (skeleton animations, own and imported), "state"
// (animator controller states) and "layer" (the engine's and content/settings'). Templates are
// named with their folder: a call or field may say its names are in one ("Prefabs/"), and a
// document's placed templates ({"template": "Prefabs/Road/boost"}) give the whole path. What counts as a use comes from the manifest: call patterns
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
    std::string folder;   // templates: the folder the call's names are in ("Prefabs/")
  };
  struct FieldRule {
    std::string field;
    std::string folder;   // as for calls
  };
  std::vector<std::string> sources;                       // folders of C++ to scan, e.g. "game"
  std::vector<CallRule> calls;
  std::map<std::string, std::vector<FieldRule>> fields;    // family -> designer fields
  std::set<std::string> resolve;   // families where a name without an asset fails the check
  std::set<std::string> complete;  // families where an asset without a user fails the check
};

// Reads the manifest; problems (unreadable, malformed, a bad pattern) are added to `problems`.
Manifest LoadManifest(const std::string& path, std::vector<std::string>& problems);

struct Use {
  std::string family;
  std::string name;
  std::string where;   // "game/x.cpp:12" or "content/templates/a.json:3 (entity) field"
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
  // What is wrong, one "file:line: ..." line each; empty when all is well.
  std::string Text() const;
  // Everything: also the unused assets and the totals.
  std::string Summary() const;

private:
  std::string Lines(bool everything) const;
};

// Checks the repository at `root`.
Report CheckContent(const std::string& root, const Manifest& manifest);

}  // namespace contentcheck
