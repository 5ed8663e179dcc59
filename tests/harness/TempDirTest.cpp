// The tests' temporary folders leave nothing behind, whichever way a test ends.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TempDir.h"

namespace sr {
namespace {

namespace fs = std::filesystem;

// Carries the path out of FillAndFail, whose TempDir is already destroyed when the test looks for
// the folder.
fs::path g_seen;

void FillAndFail() {
    const TempDir dir("early");
    g_seen = dir.path();
    fs::create_directories(dir / "deep/er");
    std::ofstream(dir / "deep/er/file.txt") << "x";
    // A failed ASSERT returns from the function, so the destructor runs with the nested folder and
    // file still in place.
    ASSERT_TRUE(false) << "returns here";
}

TEST(TempDir, IsFreshUniqueAndBelowTheTemporaryFolder) {
    const TempDir a("same"), b("same");
    EXPECT_NE(a.path(), b.path());
    for (const TempDir* d : {&a, &b}) {
        EXPECT_TRUE(fs::is_directory(*d));
        EXPECT_TRUE(fs::is_empty(*d));
        EXPECT_TRUE(fs::equivalent(d->path().parent_path(), fs::temp_directory_path())) << *d;
        EXPECT_EQ(d->path().filename().string().rfind("sr-same-", 0), 0u) << *d;
    }
}

TEST(TempDir, GoesWithAllItHoldsAlsoWhenAnAssertionReturnsEarly) {
    // The macro runs its statement inside a static function, which cannot use the test's local
    // variables.
    EXPECT_FATAL_FAILURE(FillAndFail(), "returns here");
    // An empty path does not exist either, so the next check would then prove nothing.
    ASSERT_FALSE(g_seen.empty());
    EXPECT_FALSE(fs::exists(g_seen)) << g_seen;
}

}  // namespace
}  // namespace sr
