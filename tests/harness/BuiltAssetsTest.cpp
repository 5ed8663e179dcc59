// A linked copy of the built assets lets a test own single files without touching the build.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "BuiltAssets.h"
#include "TempDir.h"

namespace sr::test {
namespace {

namespace fs = std::filesystem;

// The folder shape follows from the owned list: a folder holding an owned file has to be real,
// with its other entries linked one by one, while an untouched folder can be a single link.
TEST(LinkBuiltAssets, OwnedFilesAreLeftOutAndTheirFoldersAreRealTheRestLinks) {
    const fs::path owned = "scenes/title.json";
    ASSERT_TRUE(fs::is_regular_file(BuiltAssets() / owned)) << BuiltAssets();
    const auto before = fs::file_size(BuiltAssets() / owned);
    const TempDir dir("linked");
    // The second path carries a "." on purpose: it must still match resources/App.json.
    LinkBuiltAssets(dir, {owned, "resources/./App.json"});

    // symlink_status looks at the entry itself, so even a dangling link would count as present
    // here.
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir / owned)));
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir / "resources/App.json")));
    for (const char* real : {"scenes", "resources"}) {
        EXPECT_TRUE(fs::is_directory(fs::symlink_status(dir / real))) << real;
        EXPECT_FALSE(fs::is_symlink(dir / real)) << real;
    }
    EXPECT_TRUE(fs::is_symlink(dir / "scenes/logo.json"));
    EXPECT_TRUE(fs::is_symlink(dir / "fonts")) << "a folder with nothing owned is one link";

    // Were scenes a link, this write would land in the build and change the size taken before.
    std::ofstream(dir / owned) << "{}";
    EXPECT_EQ(fs::file_size(BuiltAssets() / owned), before) << "the build's file is untouched";
}

}  // namespace
}  // namespace sr::test
