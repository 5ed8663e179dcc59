// The contact sheets, drawn by the real engine: every dinosaur animation moves something,
// every bus picture draws. The sheets are kept in SR_CONTACT_DIR to look at.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "EngineHarness.h"
#include "contact_sheet.h"
#include "engine/render/RenderSystem.h"

namespace sr::test {
namespace {

class ContactSheet : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SR_HEADLESS_RENDERER", "software", 1);
        EngineOptions o = EngineHarness::Defaults();
        o.width = contact::kSheetWidth;
        o.height = contact::kSheetHeight;
        h = std::make_unique<EngineHarness>(o);
        ASSERT_NE(RenderSystem::Get(), nullptr);
        std::filesystem::create_directories(SR_CONTACT_DIR);
    }
    void TearDown() override {
        h.reset();
        unsetenv("SR_HEADLESS_RENDERER");
    }
    std::unique_ptr<EngineHarness> h;
};

TEST_F(ContactSheet, EveryDinosaurAnimationMovesSomething) {
    // Eight steps through each animation: a blink or a quick nod shows in at least one.
    std::vector<float> times;
    for (int k = 0; k <= 8; ++k) times.push_back(k / 8.0f);
    for (int d = 0; d < contact::kDinoCount; ++d) {
        const std::string base = std::string(SR_CONTACT_DIR) + "/dino" + std::to_string(d);
        contact::Sheet s = contact::DinoSheet(d, times, base);
        std::ofstream(base + ".txt") << contact::Index(s);
        ASSERT_EQ(s.frames.size(), times.size());
        ASSERT_TRUE(s.frames[0]);
        EXPECT_GE(s.cells.size(), 34u) << "dino " << d;
        for (size_t c = 0; c < s.cells.size(); ++c) {
            EXPECT_GT(contact::CellDrawn(s, c, 0) + contact::CellDrawn(s, c, 4), 1500)
                << "dino " << d << " is hardly seen in \"" << s.cells[c].name << "\"";
            int most = 0;
            for (size_t k = 1; k < times.size(); ++k) most = std::max(most, contact::CellChanged(s, c, 0, k));
            EXPECT_GT(most, 40) << "dino " << d << " does not move in \"" << s.cells[c].name << "\"";
        }
    }
    EXPECT_EQ(h->CountLog(LogLevel::Error), 0);
}

TEST_F(ContactSheet, EveryBusPictureDraws) {
    contact::Sheet s = contact::BusSheet(std::string(SR_CONTACT_DIR) + "/buses");
    std::ofstream(std::string(SR_CONTACT_DIR) + "/buses.txt") << contact::Index(s);
    ASSERT_TRUE(s.frames.at(0));
    for (size_t c = 0; c < s.cells.size(); ++c) {
        const contact::Cell& cell = s.cells[c];
        // A bus with its cabin and wheels, a silhouette or an icon fills much of its cell;
        // the horn wave and the puffs are small.
        const bool small = cell.name.find("smoke") != std::string::npos || cell.name.find("horn") != std::string::npos;
        const int drawn = contact::CellDrawn(s, c, 0);
        EXPECT_GT(drawn, small ? 800 : cell.w * cell.h / 4) << cell.name;
        // The paint canvas's shape is opaque white inside; only its rim is blended.
        if (cell.name.find("_paint") != std::string::npos) {
            EXPECT_GT(contact::CellWhite(s, c, 0), drawn * 9 / 10) << cell.name;
        }
    }
    EXPECT_EQ(h->CountLog(LogLevel::Warning) + h->CountLog(LogLevel::Error), 0);
}

}  // namespace
}  // namespace sr::test
