// The grown-ups' copies of the paintings: the newest fifty kept, whole pictures only, and the
// outline laid over the painting as the screen shows it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "EngineHarness.h"
#include "engine/render/Texture.h"
#include "game/paint/PaintingArchive.h"

namespace sr::test {
namespace {

namespace fs = std::filesystem;

class Archive : public ::testing::Test {
protected:
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
    static std::vector<uint8_t> Picture(int shade) {
        std::vector<uint8_t> rgba(8 * 4 * 4);
        for (size_t i = 0; i < rgba.size(); i += 4) {
            rgba[i] = uint8_t(shade);
            rgba[i + 1] = uint8_t(255 - shade);
            rgba[i + 2] = 7;
            rgba[i + 3] = 255;
        }
        return rgba;
    }
    static int ShadeOf(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        auto tex = Texture::Decode(bytes, path);
        return tex && tex->width() == 8 && tex->height() == 4 ? tex->GetPixel32(3, 2).r : -1;
    }
    EngineHarness h;
    std::string folder = (fs::temp_directory_path() / ("sr_paintings_" + std::to_string(::getpid()))).string();
};

TEST_F(Archive, TheNewestFiftyAreKeptWholeAndLeftOversOfABrokenWriteAreNeverPictures) {
    fs::create_directories(folder);
    std::ofstream(fs::path(folder) / "notes.txt") << "a parent's own file";
    std::vector<std::string> saved;
    for (int i = 0; i < 53; ++i) {
        saved.push_back(PaintingArchive::Save(Picture(i), 8, 4, folder));
        ASSERT_FALSE(saved.back().empty()) << i;
    }
    std::ofstream(saved.back() + ".part") << "a write that never finished";

    const std::vector<std::string> kept = PaintingArchive::List(folder);
    ASSERT_EQ(kept.size(), PaintingArchive::kKept);
    EXPECT_EQ(kept, std::vector<std::string>(saved.begin() + 3, saved.end())) << "the oldest three went, in order";
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(fs::exists(saved[size_t(i)])) << i;
    for (size_t i = 0; i < kept.size(); ++i) EXPECT_EQ(ShadeOf(kept[i]), int(i) + 3) << kept[i];
    EXPECT_TRUE(fs::exists(fs::path(folder) / "notes.txt"));
}

// A folder that cannot be made fails every painting alike: said once, then counted, and the
// count said when a painting is kept again.
TEST_F(Archive, RepeatedWriteFailuresAreLoggedOnceWithACount) {
    std::ofstream(folder) << "a file where the folder should be";
    const int before = h.CountLog(LogLevel::Warning);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(PaintingArchive::Save(Picture(i), 8, 4, folder), "");
    EXPECT_EQ(h.CountLog(LogLevel::Warning) - before, 1);
    fs::remove(folder);
    EXPECT_NE(PaintingArchive::Save(Picture(5), 8, 4, folder), "");
    EXPECT_EQ(h.CountLog(LogLevel::Warning) - before, 2);
    EXPECT_TRUE(h.LogContains("worked again after 4 failed writes"));
}

// A kill between the picture's last byte and its rename leaves a whole ".part": the next start
// keeps it as the painting it is. One cut short, or not a painting's, goes.
TEST_F(Archive, AtStartAWholePartIsKeptAndABrokenOneRemoved) {
    const std::string whole = PaintingArchive::Save(Picture(40), 8, 4, folder);
    ASSERT_FALSE(whole.empty());
    std::string bytes;
    {
        std::ifstream in(whole, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    fs::remove(whole);
    const fs::path dir(folder);
    std::ofstream(dir / "painting-20240101-101010-000-00.png.part", std::ios::binary) << bytes;
    std::ofstream(dir / "painting-20240101-101011-000-00.png.part", std::ios::binary) << bytes.substr(0, bytes.size() / 2);
    std::ofstream(dir / "painting-20240101-101012-000-00.png.part", std::ios::binary) << "";
    std::ofstream(dir / "holiday.jpg.part", std::ios::binary) << bytes;
    // And one whose name a painting already has: kept beside it, not over it.
    const std::string taken = PaintingArchive::Save(Picture(90), 8, 4, folder);
    std::ofstream(taken + ".part", std::ios::binary) << bytes;

    PaintingArchive::Recover(folder);
    const std::vector<std::string> kept = PaintingArchive::List(folder);
    ASSERT_EQ(kept.size(), 3u);
    EXPECT_EQ(kept[0], (dir / "painting-20240101-101010-000-00.png").string());
    EXPECT_EQ(ShadeOf(kept[0]), 40);
    std::vector<int> shades;
    for (const std::string& k : kept) shades.push_back(ShadeOf(k));
    std::sort(shades.begin(), shades.end());
    EXPECT_EQ(shades, (std::vector<int>{40, 40, 90}));
    for (const auto& e : fs::directory_iterator(dir)) EXPECT_NE(e.path().extension(), ".part") << e.path();
    EXPECT_FALSE(fs::exists(dir / "holiday.jpg.part")) << "not a painting's: removed as before";
}

TEST(ArchiveCompose, TheOutlineIsLaidOverThePaintingWithItsAlpha) {
    struct Case {
        std::array<uint8_t, 4> under, over, out;
    };
    const Case cases[] = {
        {{0, 0, 0, 0}, {10, 20, 30, 255}, {10, 20, 30, 255}},         // outline beyond the canvas shows
        {{100, 100, 100, 255}, {10, 20, 30, 255}, {10, 20, 30, 255}},  // opaque outline covers
        {{100, 100, 100, 255}, {200, 0, 0, 128}, {150, 50, 50, 255}},  // half over opaque
        {{100, 100, 100, 255}, {9, 9, 9, 0}, {100, 100, 100, 255}},    // nothing over
        {{0, 0, 0, 0}, {200, 0, 0, 128}, {200, 0, 0, 128}},            // half over nothing
        {{40, 50, 60, 0}, {1, 2, 3, 0}, {40, 50, 60, 0}},              // nothing over nothing
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> under(c.under.begin(), c.under.end());
        PaintingArchive::Compose(under, c.over);
        EXPECT_EQ(under, std::vector<uint8_t>(c.out.begin(), c.out.end()))
            << int(c.under[3]) << " under " << int(c.over[3]);
    }
}

}  // namespace
}  // namespace sr::test
