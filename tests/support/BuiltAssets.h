#pragma once
// The game's built assets, and copies of them made of links for tests that damage, replace or
// leave out single files without touching the build.
#include <filesystem>
#include <vector>

namespace sr::test {

// $SR_ASSETS when set (the test programs' environment sets it), else the build tree's.
std::filesystem::path BuiltAssets();

// The built assets under `to` by links, except each of `own` (paths inside the assets): the
// folders on the way to one are real and hold links to their other entries, and the file
// itself is not there, for the test to write or to leave missing.
void LinkBuiltAssets(const std::filesystem::path& to, const std::vector<std::filesystem::path>& own);

}  // namespace sr::test
