/*
 * Compares names with assets in two phases: the readers first fill the sets of existing names and
 * a list of uses, then the uses are looked up and the assets that none of them reached are listed
 * as unused. Lookups wait for the end because a use may be met before the file that defines its
 * name. The asset lists are read first, since strings found later are recognised by the atlas,
 * template and scene names in them. The text of the JSON file being read is shared, as line
 * numbers are searched in it. LoadManifest supplies the rules, and the Report turns the findings
 * into a verdict and text.
 */
#include "content_check.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>

#include "source_scan.h"

namespace contentcheck {
namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// LoadManifest reports a family outside this list as a problem, so a new family has to be added
// here as well as to the reader that fills it.
const char* const kFamilies[] = {"clip", "sprite", "template", "scene", "animfile", "animation", "state", "layer"};

// The engine's own layers (engine/core/ProjectSettings.cpp); the project adds its own in
// content/settings/ProjectSettings.json.
const char* const kBuiltInLayers[] = {"Default", "TransparentFX", "Ignore Raycast", "Water", "UI"};

// The line of the first place `name` stands as a JSON string in `text` (1 when not found).
int LineOf(const std::string& text, const std::string& name) {
  size_t at = text.find("\"" + name + "\"");
  if (at == std::string::npos) return 1;
  return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(at), '\n'));
}

// Binary mode leaves carriage returns in the text, which is why ReadList strips them. When the
// file cannot be opened, out keeps its old value.
bool ReadFile(const fs::path& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  out = s.str();
  return true;
}

// Starting rfind at 0 allows a match at the front only, so the rest of the string is not searched.
bool StartsWith(const std::string& s, const std::string& p) { return s.rfind(p, 0) == 0; }

// Files below `dir` with one of the extensions, as paths relative to `dir`, sorted.
std::vector<fs::path> FilesBelow(const fs::path& dir, std::initializer_list<const char*> extensions) {
  std::vector<fs::path> files;
  std::error_code ec;
  // A folder that does not exist gives an empty list and no problem.
  if (!fs::is_directory(dir, ec)) return files;
  // An error while opening or stepping sets ec and ends the walk with the files found so far.
  for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (!it->is_regular_file()) continue;
    for (const char* ext : extensions)
      if (it->path().extension() == ext) files.push_back(fs::relative(it->path(), dir));
  }
  // The system hands out directory entries in no fixed order; sorting keeps the reports the same
  // from run to run.
  std::sort(files.begin(), files.end());
  return files;
}

// Drops the last extension and keeps the folders, with forward slashes on each platform:
// "Prefabs/Road/boost.json" becomes "Prefabs/Road/boost".
std::string Stem(const fs::path& relative) {
  fs::path p = relative;
  return p.replace_extension().generic_string();
}

// What one animation JSON file defines. A "states" object makes it a controller, and only a
// controller's states enter the state family.
struct AnimFile {
  std::vector<std::string> imports;
  std::set<std::string> animations;  // own; imported ones are added once all files are read
  std::set<std::string> states;
  bool controller = false;
};

// Serves one run: Run moves the report out of the object at its end. The manifest is held by
// reference and must outlive the checker.
class Checker {
public:
  Checker(const fs::path& root, const Manifest& manifest) : root_(root), manifest_(manifest) {}

  Report Run() {
    // Each family gets a set even if nothing fills it, so Has can use at() and the report has an
    // entry for each family.
    for (const char* f : kFamilies) assets_[f];
    ReadLists();
    ReadAnimations();
    ReadDocuments("scene", root_ / "content/scenes");
    ReadDocuments("template", root_ / "content/templates");
    ReadProjectSettings();
    ScanCode();
    Resolve();
    return std::move(report_);
  }

private:
  void Problem(const std::string& s) { report_.problems.push_back(s); }

  void ReadList(const std::string& family, const std::string& file) {
    std::string text;
    if (!ReadFile(root_ / file, text)) return Problem(file + ": cannot be read");
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
      while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
      // Trailing spaces and carriage returns are gone by now, so a line of spaces alone counts as
      // empty.
      if (line.empty() || line[0] == '#') continue;
      assets_[family].insert(line);
      // The part before the first slash is the atlas: "ui/coin" adds "ui". ShapedName needs these
      // to tell a sprite from other text with a slash in it.
      if (family == "sprite") atlases_.insert(line.substr(0, line.find('/')));
    }
  }

  void ReadLists() {
    ReadList("clip", "content/audio/CLIPS.txt");
    ReadList("sprite", "content/art/SPRITES.txt");
    for (const auto& f : FilesBelow(root_ / "content/scenes", {".json"})) assets_["scene"].insert(Stem(f));
    for (const auto& f : FilesBelow(root_ / "content/templates", {".json"})) assets_["template"].insert(Stem(f));
  }

  bool Parse(const fs::path& relative, json& out) {
    std::string text;
    return Parse(relative, out, text);
  }
  // The callers pass text_, so that At can find lines in this file afterwards. On false the
  // problem is already recorded and the caller has only to skip the file.
  bool Parse(const fs::path& relative, json& out, std::string& text) {
    if (!ReadFile(root_ / relative, text)) {
      Problem(relative.generic_string() + ": cannot be read");
      return false;
    }
    try {
      out = json::parse(text);
      return true;
    } catch (const json::exception& e) {
      Problem(relative.generic_string() + ": malformed JSON: " + e.what());
      return false;
    }
  }

  // `folder`: where a template name given by a call or field is, prepended to it.
  void Add(Use use, const std::string& folder = "") {
    // Clips are named plainly ("coin" is "Audios/coin"); those in folders of their own keep
    // their path ("Area Paint/brush"), so "Audios/Area Paint/brush" is not one.
    if (use.family == "clip" && StartsWith(use.name, "Audios/") && use.name.find('/', 7) == std::string::npos)
      use.name = use.name.substr(7);
    // Tested after the "Audios/" prefix is removed, so that the bare prefix is dropped too.
    if (use.name.empty()) return;
    // Comes after the empty test, so an empty template field does not turn into a use of the
    // folder itself. Folder "Prefabs/" and name "Road/boost" give "Prefabs/Road/boost"; other
    // families ignore the folder.
    if (use.family == "template") use.name = folder + use.name;
    uses_.push_back(std::move(use));
  }

  // Strings anywhere in data that have the shape of an asset path.
  void ShapedStrings(const json& j, const std::string& where) {
    // Only values are looked at; the keys of an object are not. The line is worked out here, where
    // the string itself is known.
    if (j.is_string()) return ShapedName(j.get<std::string>(), At(where, j.get<std::string>()), false);
    if (j.is_array() || j.is_object())
      for (const auto& v : j) ShapedStrings(v, where);
  }

  // The first shape that fits decides. "ui/coin" is a sprite use only if "ui" is a known atlas, so
  // other text with one slash is left alone. The sizes 7 and 11 are the lengths of the two folder
  // names, so a bare folder is no use. The start of a longer name can match only the two folder
  // shapes. A plain template or scene name goes to known_, which can mark an asset as used but
  // cannot report one missing.
  void ShapedName(const std::string& s, const std::string& where, bool prefix) {
    static const std::regex sprite("([a-z0-9_]+)/([A-Za-z0-9_]+)");
    std::smatch m;
    if (StartsWith(s, "Audios/") && s.size() > 7) Add({"clip", s, where, "", prefix});
    else if (StartsWith(s, "Animations/") && s.size() > 11) Add({"animfile", s, where, "", prefix});
    else if (!prefix && std::regex_match(s, m, sprite) && atlases_.count(m[1].str())) Add({"sprite", s, where, "", false});
    else if (!prefix && (assets_["template"].count(s) || assets_["scene"].count(s))) known_.insert(s);
  }

  // An event is a list with its kind second and its argument third: with "AE_PlayAudio" second and
  // "coin" third, the clip "coin" is used. Shorter lists and other kinds are passed over.
  void Events(const json& events, const std::string& where) {
    if (!events.is_array()) return;
    for (const auto& e : events)
      if (e.is_array() && e.size() >= 3 && e[1] == "AE_PlayAudio" && e[2].is_string())
        Add({"clip", e[2].get<std::string>(), At(where, e[2].get<std::string>()), "", false});
  }

  void ReadAnimations() {
    const fs::path dir = root_ / "content/animations";
    for (const auto& f : FilesBelow(dir, {".json"})) {
      const fs::path rel = "content/animations" / f;
      const std::string name = "Animations/" + Stem(f);
      // Added before parsing, so a file with malformed JSON still exists as an asset and gives one
      // problem, without also making the names that refer to it missing.
      assets_["animfile"].insert(name);
      json j;
      if (!Parse(rel, j, text_)) continue;
      const std::string where = rel.generic_string();
      AnimFile& a = files_[name];
      ShapedStrings(j, where);
      if (j.contains("states") && j["states"].is_object()) {
        a.controller = true;
        for (const auto& [state, body] : j["states"].items()) {
          a.states.insert(state);
          // The following state has to be in this same file. Passing the file's name as scope
          // makes Has search its states alone and not those of other controllers.
          if (body.contains("next") && body["next"].is_string())
            Add({"state", body["next"], At(where, body["next"].get<std::string>()), name, false});
          if (body.contains("events")) Events(body["events"], where);
        }
        if (j.contains("default") && j["default"].is_string())
          Add({"state", j["default"], At(where, j["default"].get<std::string>()), name, false});
      }
      if (j.contains("import") && j["import"].is_array())
        for (const auto& i : j["import"])
          if (i.is_string()) {
            // The import is kept for the merge below and also recorded as a use, so an imported
            // file that does not exist is reported through Resolve.
            a.imports.push_back(i.get<std::string>());
            Add({"animfile", i.get<std::string>(), At(where, i.get<std::string>()), "", false});
          }
      if (j.contains("animations") && j["animations"].is_object())
        for (const auto& [anim, body] : j["animations"].items()) {
          a.animations.insert(anim);
          if (body.contains("events")) Events(body["events"], where);
        }
    }
    // Imports bring their animations in; a skeleton has what it and its imports define.
    for (auto& [name, a] : files_) {
      // The file itself starts in seen, so circular imports come to an end. If A imports B and B
      // imports A, the work for A takes B's animations, then finds A already seen and stops.
      std::set<std::string> seen{name};
      std::vector<std::string> todo = a.imports;
      while (!todo.empty()) {
        std::string next = todo.back();
        todo.pop_back();
        auto it = files_.find(next);
        if (!seen.insert(next).second || it == files_.end()) continue;
        // B may have received its own imports in an earlier round of this loop; the sets absorb
        // the repeated names. States are not carried over by an import.
        a.animations.insert(it->second.animations.begin(), it->second.animations.end());
        todo.insert(todo.end(), it->second.imports.begin(), it->second.imports.end());
      }
    }
    // Pools the names of the files once the imports are merged. A use without a scope can be met
    // by any file, and a name that two files share is one asset.
    for (const auto& [name, a] : files_) {
      if (a.controller) assets_["state"].insert(a.states.begin(), a.states.end());
      assets_["animation"].insert(a.animations.begin(), a.animations.end());
    }
  }

  void FieldValues(const std::string& family, const json& v, const std::string& file, const std::string& what,
                   const std::string& scope, const std::string& folder) {
    // Accepts a string or lists of strings nested to any depth; numbers, objects and null are
    // passed over. The text in what follows "file:line" and tells the reader which entity and
    // field are meant.
    if (v.is_string()) {
      const std::string name = v.get<std::string>();
      Add({family, name, At(file, name) + what, scope, false}, folder);
    } else if (v.is_array()) {
      for (const auto& e : v) FieldValues(family, e, file, what, scope, folder);
    }
  }

  void ReadDocuments(const std::string& family, const fs::path& dir) {
    for (const auto& f : FilesBelow(dir, {".json"})) {
      // Made relative to the root again, so reports say "content/scenes/..." and Parse can join it
      // to root_.
      const fs::path rel = fs::relative(dir, root_) / f;
      const std::string where = rel.generic_string();
      json doc;
      if (!Parse(rel, doc, text_)) continue;
      // Covers the whole document, fields named by the manifest included. A clip in such a field
      // is therefore recorded twice, here by its shape and below by its field. Both add to the
      // count of uses, but Missing folds them into one line.
      ShapedStrings(doc, where);
      if (!doc.contains("entities") || !doc["entities"].is_array()) {
        Problem(where + ": a " + family + " document needs an \"entities\" list");
        continue;
      }
      for (const auto& e : doc["entities"]) {
        if (!e.is_object()) continue;
        const std::string entity = e.value("name", std::string("?"));
        // A placed template is named by its whole path.
        if (e.contains("template") && e["template"].is_string()) {
          const std::string name = e["template"].get<std::string>();
          Add({"template", name, At(where, name) + " entity '" + entity + "', field 'template'", "", false});
        }
        if (e.contains("layer") && e["layer"].is_string()) {
          const std::string name = e["layer"].get<std::string>();
          Add({"layer", name, At(where, name) + " entity '" + entity + "', field 'layer'", "", false});
        }
        if (!e.contains("components") || !e["components"].is_array()) continue;
        for (const auto& c : e["components"]) {
          if (!c.is_object()) continue;
          Component(c, where, " entity '" + entity + "'");
        }
      }
    }
  }

  // "file:line" of a name in the document being read.
  std::string At(const std::string& file, const std::string& name) const {
    // Right only while file is the one whose text is in text_, so it has to be called before the
    // next Parse.
    return file + ":" + std::to_string(LineOf(text_, name));
  }

  void ReadProjectSettings() {
    // Added before the settings file is looked for, so the built-in layers exist in a project
    // without one.
    for (const char* l : kBuiltInLayers) assets_["layer"].insert(l);
    const fs::path rel = "content/settings/ProjectSettings.json";
    json j;
    // An absent settings file is no problem; one that does not parse has been reported by Parse.
    if (!fs::exists(root_ / rel) || !Parse(rel, j, text_)) return;
    if (j.contains("layers") && j["layers"].is_object())
      for (const auto& [n, name] : j["layers"].items())
        if (name.is_string()) assets_["layer"].insert(name.get<std::string>());
    // Layers in an ignored pair count as uses: they must exist, and they are not listed as unused.
    if (j.contains("ignoreLayerCollisions") && j["ignoreLayerCollisions"].is_array())
      for (const auto& pair : j["ignoreLayerCollisions"])
        if (pair.is_array())
          for (const auto& name : pair)
            if (name.is_string()) Add({"layer", name, At(rel.generic_string(), name), "", false});
  }

  void Component(const json& c, const std::string& file, const std::string& entity) {
    const std::string type = c.value("type", std::string());
    // Stays empty unless the component is a SkeletonAnimation that names its skeleton. Its
    // animation fields are then checked against that skeleton, so a name that only another
    // skeleton has is missing.
    std::string skeleton;
    if (type == "SkeletonAnimation" && c.contains("skeletonData") && c["skeletonData"].is_string())
      skeleton = c["skeletonData"].get<std::string>();
    // Here a sprite is split over two fields: atlas "Atlases/ui" and spriteName "coin" make the
    // use "ui/coin". The 8 is the length of "Atlases/". An empty spriteName means no sprite and is
    // skipped.
    if (type == "UISprite" && c.contains("atlas") && c.contains("spriteName") && c["atlas"].is_string() &&
        c["spriteName"].is_string() && !c["spriteName"].get<std::string>().empty()) {
      std::string atlas = c["atlas"].get<std::string>();
      if (StartsWith(atlas, "Atlases/")) atlas = atlas.substr(8);
      const std::string sprite = c["spriteName"].get<std::string>();
      Add({"sprite", atlas + "/" + sprite, At(file, sprite) + entity + ", field 'spriteName'", "", false});
    }
    for (const auto& [family, rules] : manifest_.fields)
      for (const Manifest::FieldRule& rule : rules)
        if (c.contains(rule.field)) {
          const bool scoped = family == "animation" && !skeleton.empty();
          FieldValues(family, c[rule.field], file, entity + ", field '" + rule.field + "'", scoped ? skeleton : "", rule.folder);
        }
  }

  void ScanCode() {
    for (const std::string& folder : manifest_.sources)
      for (const auto& f : FilesBelow(root_ / folder, {".cpp", ".h"})) {
        const fs::path rel = fs::path(folder) / f;
        std::string text;
        if (!ReadFile(root_ / rel, text)) {
          Problem(rel.generic_string() + ": cannot be read");
          continue;
        }
        const SourceText src = ScanSource(text);
        const std::string file = rel.generic_string();
        std::set<size_t> claimed;   // calls already owned by an earlier rule
        // Literals that a call rule has given a family, which the test by shape below must skip.
        // The pointers go into src.literals, which must not change while they are held.
        std::set<const Literal*> named;
        for (const auto& rule : manifest_.calls)
          for (const CallSite& call : FindCalls(src, rule.pattern)) {
            // The position of the opening bracket identifies a call within the file. Rules run in
            // manifest order, so a narrow pattern has to stand before a wide one to get its calls.
            if (!claimed.insert(call.open).second) continue;
            for (const Literal* lit : call.arguments) {
              named.insert(lit);
              Add({rule.family, lit->text, file + ":" + std::to_string(lit->line), "", lit->prefix}, rule.folder);
            }
          }
        for (const Literal& lit : src.literals)
          if (!named.count(&lit)) ShapedName(lit.text, file + ":" + std::to_string(lit.line), lit.prefix);
      }
  }

  // A scope that names an unknown file is a miss even if another file has the name. Imported
  // animations pass, because ReadAnimations has merged them into the file. Without a scope the
  // pooled set of the family decides.
  bool Has(const Use& u) const {
    if (!u.scope.empty()) {
      auto it = files_.find(u.scope);
      if (it == files_.end()) return false;
      return u.family == "state" ? it->second.states.count(u.name) > 0 : it->second.animations.count(u.name) > 0;
    }
    return assets_.at(u.family).count(u.name) > 0;
  }

  // One line per missing name and file, however often the file names it.
  void Missing(const Use& u) {
    // Cuts at the first space or colon, so "a.json:3 entity 'x'" and "a.json:9" both give
    // "a.json". The scope is part of the key, so one animation missing from two skeletons is
    // reported for each.
    const std::string file = u.where.substr(0, u.where.find_first_of(" :"));
    if (reported_.insert(u.family + "\n" + u.name + "\n" + u.scope + "\n" + file).second) report_.missing.push_back(u);
  }

  void Resolve() {
    std::map<std::string, std::set<std::string>> used;
    for (const Use& u : uses_) {
      // Counted before the lookup, so the total includes missing names and those of a family that
      // does not exist.
      ++report_.uses;
      auto family = assets_.find(u.family);
      if (family == assets_.end()) continue;
      // The name is only the beginning of one built at run time, so each asset that starts with it
      // counts as used: "step_" marks "step_1" and "step_2". It is missing only if no asset starts
      // so.
      if (u.prefix) {
        bool any = false;
        for (const std::string& a : family->second)
          if (StartsWith(a, u.name)) used[u.family].insert(a), any = true;
        if (!any) Missing(u);
        continue;
      }
      if (Has(u)) used[u.family].insert(u.name);
      else Missing(u);
    }
    // A name that is both a template and a scene marks both, as plain text does not tell which is
    // meant.
    for (const std::string& k : known_) {
      if (assets_["template"].count(k)) used["template"].insert(k);
      if (assets_["scene"].count(k)) used["scene"].insert(k);
    }
    // The sets are ordered, so the unused names come out sorted. A family with none left over
    // keeps an empty list, which Passed and Lines allow for.
    for (const auto& [family, names] : assets_) {
      std::vector<std::string>& list = report_.unused[family];
      for (const std::string& n : names)
        if (!used[family].count(n)) list.push_back(n);
    }
    // Copied into the report so that Passed and Lines can judge it without the manifest.
    report_.complete = manifest_.complete;
    report_.resolve = manifest_.resolve;
  }

  fs::path root_;
  const Manifest& manifest_;
  Report report_;
  std::map<std::string, std::set<std::string>> assets_;
  std::set<std::string> atlases_;
  // Keyed by "Animations/<stem>", the form in which scopes and import lists name a file.
  std::map<std::string, AnimFile> files_;
  std::vector<Use> uses_;
  std::set<std::string> reported_;
  std::set<std::string> known_;  // template and scene names met in data as plain strings
  std::string text_;             // the JSON file being read, for line numbers
};

}  // namespace

// A failure does not empty the result: the manifest returned holds what was read up to that point,
// and problems tells the caller that it is incomplete.
Manifest LoadManifest(const std::string& path, std::vector<std::string>& problems) {
  Manifest m;
  std::string text;
  if (!ReadFile(path, text)) {
    problems.push_back(path + ": cannot be read");
    return m;
  }
  try {
    json j = json::parse(text);
    // at() throws on an absent key, so "sources", "calls", "fields", "resolve" and "complete" must
    // all be there, if only as empty lists or objects. The folder of a rule may be left out.
    for (const auto& s : j.at("sources")) m.sources.push_back(s.get<std::string>());
    for (const auto& r : j.at("calls")) {
      Manifest::CallRule rule{r.at("family").get<std::string>(), r.at("call").get<std::string>(),
                              r.value("folder", std::string())};
      // Compiled here only as a test. A bad pattern is reported and its rule dropped, because
      // FindCalls compiles it again without catching the error.
      try {
        std::regex check(rule.pattern);
      } catch (const std::regex_error& e) {
        problems.push_back(path + ": call pattern for " + rule.family + " is not a valid regex: " + e.what());
        continue;
      }
      m.calls.push_back(std::move(rule));
    }
    for (const auto& [family, names] : j.at("fields").items())
      for (const auto& n : names) {
        // A field is either a plain string or an object with "field" and an optional "folder".
        if (n.is_string()) m.fields[family].push_back({n.get<std::string>(), ""});
        else m.fields[family].push_back({n.at("field").get<std::string>(), n.value("folder", std::string())});
      }
    for (const auto& c : j.at("resolve")) m.resolve.insert(c.get<std::string>());
    for (const auto& c : j.at("complete")) m.complete.insert(c.get<std::string>());
  } catch (const json::exception& e) {
    problems.push_back(path + ": malformed manifest: " + e.what());
  }
  const std::set<std::string> known(std::begin(kFamilies), std::end(kFamilies));
  // Only reports: a rule with an unknown family stays in the manifest, and Resolve passes over its
  // uses.
  auto checkFamily = [&](const std::string& f) {
    if (!known.count(f)) problems.push_back(path + ": unknown family \"" + f + "\"");
  };
  for (const auto& r : m.calls) checkFamily(r.family);
  for (const auto& [f, names] : m.fields) checkFamily(f);
  for (const auto& f : m.resolve) checkFamily(f);
  for (const auto& f : m.complete) checkFamily(f);
  return m;
}

Report CheckContent(const std::string& root, const Manifest& manifest) {
  return Checker(root, manifest).Run();
}

// A problem alone fails the check, since a file that was not read may hold names nobody looked up.
// Missing names count only for the families in resolve, unused ones only for those in complete.
bool Report::Passed() const {
  if (!problems.empty()) return false;
  for (const Use& u : missing)
    if (resolve.count(u.family)) return false;
  for (const std::string& f : complete) {
    auto it = unused.find(f);
    if (it != unused.end() && !it->second.empty()) return false;
  }
  return true;
}

std::string Report::Text() const { return Lines(false); }
std::string Report::Summary() const { return Lines(true); }

std::string Report::Lines(bool everything) const {
  std::ostringstream out;
  for (const std::string& p : problems) out << "problem: " << p << "\n";
  for (const Use& u : missing) {
    // "file:line: missing ..." so that editors and build logs can jump to it.
    const size_t space = u.where.find(' ');
    // Without a space in where, substr takes the whole text and the bracketed part below is left
    // out.
    out << u.where.substr(0, space) << ": " << (resolve.count(u.family) ? "missing " : "missing (not yet required) ")
        << u.family << " \"" << u.name << "\"";
    if (u.prefix) out << " (no asset starts so)";
    if (!u.scope.empty()) out << " in " << u.scope;
    if (space != std::string::npos) out << " (" << u.where.substr(space + 1) << ")";
    out << "\n";
  }
  size_t unusedCount = 0;
  for (const auto& [family, names] : unused) {
    if (names.empty()) continue;
    unusedCount += names.size();
    // The short text names unused assets only for families that must be complete; the others still
    // enter the total above.
    if (!everything && !complete.count(family)) continue;
    out << "unused " << family << " (" << names.size() << (complete.count(family) ? ", a complete family" : "") << "):";
    for (const std::string& n : names) out << " \"" << n << "\"";
    out << "\n";
  }
  // Silence needs more than a pass: names missing from families that are not yet required still
  // bring the closing line with the totals.
  if (!everything && Passed() && missing.empty()) return out.str();
  out << "content check: " << uses << " uses, " << missing.size() << " missing, " << unusedCount
      << " unused; names must resolve for:";
  for (const std::string& f : resolve) out << " " << f;
  if (resolve.empty()) out << " none";
  out << "; every asset used for:";
  for (const std::string& f : complete) out << " " << f;
  if (complete.empty()) out << " none";
  out << (Passed() ? " -- passed\n" : " -- FAILED\n");
  return out.str();
}

}  // namespace contentcheck
