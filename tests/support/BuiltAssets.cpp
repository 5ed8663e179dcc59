/*
 * Finds the built assets and mirrors them as a tree of symbolic links with chosen paths left out.
 * LinkBuiltAssets normalises those paths, then Link walks the folders and asks OnTheWay about each
 * entry: unrelated ones become a link, folders leading to a chosen path are made real and entered,
 * and the chosen path is skipped.
 */
#include "BuiltAssets.h"

#include <algorithm>
#include <cstdlib>

namespace sr::test {

namespace fs = std::filesystem;

fs::path BuiltAssets() {
    const char* env = std::getenv("SR_ASSETS");
    // A variable that is set but empty counts as unset.
    return env && *env ? fs::path(env) : fs::path(SR_DEFAULT_ASSETS);
}

namespace {

// Whether `entry` is one of `own` or a folder on the way to one.
bool OnTheWay(const fs::path& entry, const std::vector<fs::path>& own, bool& isOwned) {
    isOwned = false;
    for (const fs::path& o : own) {
        if (entry == o) isOwned = true;
        // Whole path components are compared: "a" is on the way to "a/b.json", but not to
        // "ab/c.json".
        auto [e, p] = std::mismatch(entry.begin(), entry.end(), o.begin(), o.end());
        if (e == entry.end() && p != o.end()) return true;
    }
    return isOwned;
}

// `inside` is `from` relative to the assets root, the form in which `own` is given.
void Link(const fs::path& from, const fs::path& to, const fs::path& inside,
          const std::vector<fs::path>& own) {
    fs::create_directories(to);
    for (const auto& entry : fs::directory_iterator(from)) {
        const fs::path name = entry.path().filename();
        bool owned = false;
        if (!OnTheWay(inside / name, own, owned))
            fs::create_symlink(entry.path(), to / name);
        else if (!owned)
            Link(entry.path(), to / name, inside / name, own);
    }
}

}  // namespace

void LinkBuiltAssets(const fs::path& to, const std::vector<fs::path>& own) {
    std::vector<fs::path> normal;
    for (const fs::path& o : own) normal.push_back(o.lexically_normal());
    Link(BuiltAssets(), to, {}, normal);
}

}  // namespace sr::test
