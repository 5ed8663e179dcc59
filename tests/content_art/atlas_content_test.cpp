// The built atlases as the game will load them: every region valid and drawable, and every
// sprite the content names (SPRITES.txt) present.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "BuiltAssets.h"
#include "atlas_packer.h"

namespace fs = std::filesystem;

namespace {

fs::path atlasDir() { return sr::test::BuiltAssets() / "resources" / "Atlases"; }

// Points into the source tree, not the build output. Each folder directly below it stands for one
// atlas of the same name.
fs::path artDir() { return fs::path(SR_SOURCE_DIR) / "content" / "art"; }

// The region table and the decoded page it describes, kept together so tests can check one against
// the other.
struct LoadedAtlas {
  nlohmann::json doc;
  sr::atlas::Image image;
};

// Loaded once: the atlases are read-only inputs shared by every test below.
class BuiltAtlases : public ::testing::Test {
 protected:
  // Goes by the art folders rather than the built files, so an atlas that was never built is
  // reported instead of passed over. A failed ASSERT returns at once and leaves the remaining
  // folders unloaded.
  static void SetUpTestSuite() {
    atlases_ = new std::map<std::string, LoadedAtlas>();
    for (const auto& entry : fs::directory_iterator(artDir())) {
      if (!entry.is_directory()) continue;
      const std::string name = entry.path().filename().string();
      LoadedAtlas a;
      std::ifstream in(atlasDir() / (name + ".json"));
      ASSERT_TRUE(in) << "atlas " << name << " was not built";
      // With exceptions switched off, bad JSON gives a discarded value, which the next check turns
      // into a readable failure.
      a.doc = nlohmann::json::parse(in, nullptr, false);
      ASSERT_FALSE(a.doc.is_discarded()) << name << ".json does not parse";
      std::string error;
      ASSERT_TRUE(sr::atlas::loadPng((atlasDir() / a.doc.value("image", "")).string(), a.image, error)) << error;
      (*atlases_)[name] = std::move(a);
    }
  }
  static void TearDownTestSuite() {
    delete atlases_;
    atlases_ = nullptr;
  }
  // Static because the suite set-up runs without a fixture object; the tests only read it.
  static std::map<std::string, LoadedAtlas>* atlases_;
};
std::map<std::string, LoadedAtlas>* BuiltAtlases::atlases_ = nullptr;

// Names are taken exactly as written, so a trailing space makes a different sprite. A missing file
// gives an empty set, which a caller has to check for itself.
std::set<std::string> listedSprites() {
  std::set<std::string> names;
  std::ifstream in(artDir() / "SPRITES.txt");
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    names.insert(line);
  }
  return names;
}

}  // namespace

TEST_F(BuiltAtlases, EveryAtlasMatchesItsImageAndStaysWithinTheSizeLimit) {
  ASSERT_FALSE(atlases_->empty());
  for (const auto& [name, a] : *atlases_) {
    EXPECT_EQ(a.doc.value("image", ""), name + ".png");
    // A missing size reads as 0 and so fails against the real image.
    EXPECT_EQ(a.doc.value("width", 0), a.image.width) << name;
    EXPECT_EQ(a.doc.value("height", 0), a.image.height) << name;
    EXPECT_LE(a.image.width, sr::atlas::kMaxAtlasSize) << name;
    EXPECT_LE(a.image.height, sr::atlas::kMaxAtlasSize) << name;
  }
}

// Memory on a small tablet: a page is mostly pictures, not transparent slack.
TEST_F(BuiltAtlases, EveryPageIsMostlyPictures) {
  for (const auto& [name, a] : *atlases_) {
    long long used = 0;
    // The 0LL defaults make the product 64-bit. Only the regions count as used, so padding works
    // against the fill: a 512x512 page has 262144 pixels and needs at least 157287 of them in
    // regions.
    for (const auto& [sprite, r] : a.doc.at("regions").items()) used += r.value("w", 0LL) * r.value("h", 0LL);
    const double fill = double(used) / (double(a.image.width) * a.image.height);
    EXPECT_GT(fill, 0.6) << name << " is " << a.image.width << "x" << a.image.height;
  }
}

TEST_F(BuiltAtlases, RegionsLieInsideApartFromEachOtherWithPivotsInRangeAndPixelsToShow) {
  constexpr int pad = sr::atlas::kPadding;
  for (const auto& [name, a] : *atlases_) {
    struct Box {
      std::string name;
      int x, y, w, h;
    };
    std::vector<Box> boxes;
    for (const auto& [sprite, r] : a.doc.at("regions").items()) {
      const Box b{sprite, r.at("x").get<int>(), r.at("y").get<int>(), r.at("w").get<int>(), r.at("h").get<int>()};
      const std::string id = name + "/" + sprite;
      ASSERT_TRUE(b.w > 0 && b.h > 0) << id;
      // Must stop the test here, because the loops below read pixels at these coordinates without
      // further checks.
      ASSERT_TRUE(b.x >= 0 && b.y >= 0 && b.x + b.w <= a.image.width && b.y + b.h <= a.image.height) << id;
      const auto& pivot = r.at("pivot");
      ASSERT_EQ(pivot.size(), 2u) << id;
      // Pivots are fractions of the region's size, so 0 and 1 are its edges and both are allowed.
      for (float p : {pivot[0].get<float>(), pivot[1].get<float>()}) EXPECT_TRUE(p >= 0.f && p <= 1.f) << id;
      int opaque = 0;
      for (int y = b.y; y < b.y + b.h; ++y)
        for (int x = b.x; x < b.x + b.w; ++x) opaque += a.image.pixel(x, y)[3] > 128;
      EXPECT_GT(opaque, 0) << id << " is empty";
      // The padding repeats the edge, so filtering at the border never picks up a neighbour.
      int seams = 0;
      const auto& image = a.image;  // a structured binding cannot be captured by every compiler
      // Counts a seam when two pixels differ in any of their four channels, alpha included.
      auto same = [&](int x0, int y0, int x1, int y1) {
        seams += std::memcmp(image.pixel(x0, y0), image.pixel(x1, y1), 4) != 0;
      };
      // Compares the outermost padding pixel on each side with the edge pixel it should repeat;
      // the padding corners are not looked at. The condition keeps those reads inside the image,
      // and a region too near the border to have full padding counts as a seam itself.
      if (b.x >= pad && b.y >= pad && b.x + b.w + pad <= a.image.width && b.y + b.h + pad <= a.image.height) {
        for (int x = b.x; x < b.x + b.w; ++x) same(x, b.y - pad, x, b.y), same(x, b.y + b.h - 1 + pad, x, b.y + b.h - 1);
        for (int y = b.y; y < b.y + b.h; ++y) same(b.x - pad, y, b.x, y), same(b.x + b.w - 1 + pad, y, b.x + b.w - 1, y);
      } else {
        ++seams;
      }
      EXPECT_EQ(seams, 0) << id << ": padding does not repeat the edge";
      boxes.push_back(b);
    }
    for (std::size_t i = 0; i < boxes.size(); ++i)
      for (std::size_t j = i + 1; j < boxes.size(); ++j) {
        const Box& p = boxes[i];
        const Box& q = boxes[j];
        // Each region owns its padding, so neighbours need twice the padding between them. With a
        // padding of 2, a region at x 2 and 10 wide lets the next start at x 16 or later: 2 + 10 +
        // 2 <= 16 - 2. Being clear on one axis is enough.
        const bool apart = p.x + p.w + pad <= q.x - pad || q.x + q.w + pad <= p.x - pad ||
                           p.y + p.h + pad <= q.y - pad || q.y + q.h + pad <= p.y - pad;
        EXPECT_TRUE(apart) << name << ": " << p.name << " overlaps " << q.name;
      }
  }
}

TEST_F(BuiltAtlases, SpriteListAndAtlasesAgreeBothWays) {
  const std::set<std::string> listed = listedSprites();
  ASSERT_FALSE(listed.empty()) << "content/art/SPRITES.txt is missing or empty";
  // Sprites are keyed as atlas/sprite, the form SPRITES.txt uses, so equal sprite names in two
  // atlases stay distinct.
  std::set<std::string> built;
  for (const auto& [name, a] : *atlases_)
    for (const auto& [sprite, r] : a.doc.at("regions").items()) built.insert(name + "/" + sprite);
  for (const std::string& s : listed) EXPECT_TRUE(built.count(s)) << s << " is listed but not in any atlas";
  for (const std::string& s : built) EXPECT_TRUE(listed.count(s)) << s << " is built but not in SPRITES.txt";
}

// Checks the numbered names against the list only; the test that compares list and atlases carries
// the result over to the built pages. Another bus or dinosaur needs these loop limits raised.
TEST_F(BuiltAtlases, EveryBusAndDinosaurHasItsParts) {
  std::vector<std::string> needed;
  for (int n = 0; n < 6; ++n)
    for (const char* part : {"body", "wheel", "icon"}) needed.push_back("buses/bus" + std::to_string(n) + "_" + part);
  for (int n = 0; n < 6; ++n) needed.push_back("selectbus/plate" + std::to_string(n));
  for (int n = 0; n < 7; ++n)
    for (const char* part : {"head", "jaw", "eye", "eyelid", "body", "arm", "leg", "tail"})
      needed.push_back("dinos/dino" + std::to_string(n) + "_" + part);
  for (int d = 0; d < 10; ++d) needed.push_back("ui/key_" + std::to_string(d));
  const std::set<std::string> listed = listedSprites();
  for (const std::string& s : needed) EXPECT_TRUE(listed.count(s)) << s;
}

// Bodies may vary by 40 pixels either way, so 280 to 360 wide and 120 to 200 high, while icons
// must match exactly. A missing region makes at() throw, which fails the test.
TEST_F(BuiltAtlases, BusesAreDrawnAtGameSize) {
  const auto& regions = atlases_->at("buses").doc.at("regions");
  for (int n = 0; n < 6; ++n) {
    const auto& body = regions.at("bus" + std::to_string(n) + "_body");
    EXPECT_NEAR(body.at("w").get<int>(), 320, 40) << n;
    EXPECT_NEAR(body.at("h").get<int>(), 160, 40) << n;
    const auto& icon = regions.at("bus" + std::to_string(n) + "_icon");
    EXPECT_EQ(icon.at("w").get<int>(), 160) << n;
    EXPECT_EQ(icon.at("h").get<int>(), 120) << n;
    const auto& wheel = regions.at("bus" + std::to_string(n) + "_wheel");
    EXPECT_EQ(wheel.at("w").get<int>(), wheel.at("h").get<int>()) << n << ": wheels are round";
  }
}

// Works from the source files alone, so it needs no built atlas and no fixture.
TEST(DinosaurRigs, EveryRigRowNamesABuiltPartAndEveryPartIsRigged) {
  std::ifstream in(artDir() / "dinos" / "RIG.md");
  ASSERT_TRUE(in) << "content/art/dinos/RIG.md is missing";
  const std::set<std::string> listed = listedSprites();
  std::set<std::string> rigged;
  std::string line;
  // Only lines starting with a bar and a space count as rows, and the heading is recognised by its
  // word sprite.
  while (std::getline(in, line)) {
    // Table rows: | part | sprite | parent | x | y |
    if (line.rfind("| ", 0) != 0 || line.find(" sprite ") != std::string::npos) continue;
    std::vector<std::string> cells;
    // Starts after the leading bar and cuts at each following one, so "| jaw | dino0_jaw | head |
    // 3 | 4 |" gives five cells with the sprite in cells[1]. Text after the last bar is ignored.
    std::size_t start = 1;
    for (std::size_t bar; (bar = line.find('|', start)) != std::string::npos; start = bar + 1) {
      std::string cell = line.substr(start, bar - start);
      // A blank cell is handled too: the first erase empties it, and in the second npos + 1 wraps
      // to 0, a valid position in an empty string.
      cell.erase(0, cell.find_first_not_of(' '));
      cell.erase(cell.find_last_not_of(' ') + 1);
      cells.push_back(cell);
    }
    ASSERT_EQ(cells.size(), 5u) << line;
    EXPECT_TRUE(listed.count("dinos/" + cells[1])) << cells[1] << " in RIG.md is not a sprite";
    rigged.insert("dinos/" + cells[1]);
  }
  // The way back: a dinosaur sprite in the list that no row mentions would never be placed.
  for (const std::string& s : listed) {
    if (s.rfind("dinos/", 0) == 0) {
      EXPECT_TRUE(rigged.count(s)) << s << " has no place in RIG.md";
    }
  }
}
