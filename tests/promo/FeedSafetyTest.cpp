// What the promotion feed may not do: name pictures outside its folder, send addresses the
// system would run, or send pictures too large to decode; and which store's address, list and
// rating page each build uses.
#include <filesystem>
#include <fstream>

#include "PromoFixture.h"
#include "engine/core/Resources.h"
#include "engine/platform/Application.h"
#include "engine/render/Texture.h"
#include "game/promo/AdFeed.h"
#include "game/promo/AdMessage.h"
#include "game/promo/NumLockView.h"
#include "game/promo/StoreLink.h"

namespace sr::test {
namespace {

TEST(FeedNames, OnlyPlainPictureNamesBecomePartOfAnAddress) {
    // One hundred characters is the longest name accepted, and the table adds one more to show the
    // limit.
    const std::string longest(100, 'a');
    // Letters, digits, spaces, dots, hyphens and underscores may form a name, but it may not start
    // with a dot. Slashes and backslashes would change the folder, a percent sign could hide
    // either, and ? or # would end the path part of an address. The last name consists of bytes
    // outside ASCII.
    const struct {
        std::string name;
        bool safe;
    } cases[] = {
        {"a3_panel_en", true},
        {"Bubble Zoo-2.v1", true},
        {longest, true},
        {longest + "a", false},
        {"", false},
        {".hidden", false},
        {"x/../../secret", false},
        {"sub/pic", false},
        {"..\\settings", false},
        {"%2e%2e%2fsettings", false},
        {"a\nb", false},
        {"pic?x=1", false},
        {"pic#top", false},
        {"\xe5\x9b\xbe", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsSafePictureName(c.name), c.safe) << c.name;

    const AdConfigRead r = ReadAdConfig(R"({"ADItemMessages":[{"AppID":3,"TitleButtonTexNameEn":"x/../../secret",
        "TitleButtonTexNameCn":"sub/pic","BigAdTexNameEn":"..\\up","BigAdTexNameCn":"fine_one"}]})");
    ASSERT_TRUE(r.ok) << r.error;
    const AdItemMessage& i = r.message.ADItemMessages[0];
    EXPECT_EQ(i.TitleButtonTexNameEn, "");
    EXPECT_EQ(i.TitleButtonTexNameCn, "");
    EXPECT_EQ(i.BigAdTexNameEn, "");
    EXPECT_EQ(i.BigAdTexNameCn, "fine_one");
    EXPECT_EQ(r.problems.size(), 3u);
}

TEST(FeedAddresses, AnAddressTheSystemWouldNotOpenIsClearedInEveryStore) {
    // members and stores run in parallel: index m picks the JSON field and the store that reads
    // it, so a new store needs an entry at the same place in both.
    const char* members[] = {"AppleAdd", "GoogleAdd", "AmazonAdd", "HuaWeiAdd"};
    // Besides schemes that run or read something, the list has an https address with a space in
    // it, a bare path with no scheme and a scheme with nothing after it.
    const char* hostile[] = {"javascript:alert(1)", "file:///etc/passwd", "data:text/html,hi", "intent://x#Intent;end",
                             "https://shop.example/app id", "/usr/bin/xterm", "market:"};
    const AdStore stores[] = {AdStore::Apple, AdStore::Google, AdStore::Amazon, AdStore::HuaWei};
    for (size_t m = 0; m < 4; ++m) {
        for (const char* bad : hostile) {
            // RandomAd is true and the address is the only faulty value. An empty candidate list
            // can therefore come only from the cleared address, and exactly one problem is
            // expected.
            const std::string text = std::string(R"({"Type":1,"ADItemMessages":[{"AppID":3,"RandomAd":true,")") +
                                     members[m] + R"(":")" + bad + R"("}]})";
            const AdConfigRead r = ReadAdConfig(text, &Application::IsOpenableURL);
            ASSERT_TRUE(r.ok) << r.error;
            EXPECT_EQ(AddressOf(r.message.ADItemMessages[0], stores[m]), "") << members[m] << " " << bad;
            EXPECT_TRUE(RandomCandidates(r.message, stores[m], 7).empty()) << members[m] << " " << bad;
            EXPECT_EQ(r.problems.size(), 1u) << members[m] << " " << bad;
        }
        // The counterpart: an address with an accepted scheme passes unchanged in every field, so
        // the empty results above are not due to a field that is never read.
        const std::string good = std::string(R"({"ADItemMessages":[{"AppID":3,")") + members[m] +
                                 R"(":"itms-apps://apps.example/id3"}]})";
        const AdConfigRead r = ReadAdConfig(good, &Application::IsOpenableURL);
        EXPECT_EQ(AddressOf(r.message.ADItemMessages[0], stores[m]), "itms-apps://apps.example/id3") << members[m];
    }
}

class StoreChoice : public PromoTest {};

TEST_F(StoreChoice, EachBuildUsesItsOwnStoresAddressListMaximumAndRatingPage) {
    Open();
    App& app = App::MgrConfig();
    app._RateUrlGoogleFree = "https://rate.example/google-free";
    app._RateUrlGooglePaid = "https://rate.example/google-paid";
    app._RateUrlAmazonFree = "https://rate.example/amazon-free";
    app._RateUrlAmazonPaid = "https://rate.example/amazon-paid";
    app._RateUrlHuaWeiFree = "https://rate.example/huawei-free";
    app._RateUrlHuaWeiPaid = "https://rate.example/huawei-paid";
    app._RateUrlApplePay = "https://rate.example/apple";
    // The addresses are plain words because this test only checks which field is picked. The item
    // is built by hand and does not pass through the reader's address test.
    AdItemMessage item;
    item.AppleAdd = "apple";
    item.GoogleAdd = "google";
    item.AmazonAdd = "amazon";
    item.HuaWeiAdd = "huawei";
    AdMessage m;
    // Each store's maximum equals the single entry of its list, so one number per case, such as 3
    // for Amazon, checks both choices.
    m.AppMaxNum = 1;
    m.GoogleMaxNum = 2;
    m.AmazonMaxNum = 3;
    m.HuaWeiMaxNum = 4;
    m.OthersMaxNum = 5;
    m.AppleList = {1};
    m.GoogleList = {2};
    m.AmazonList = {3};
    m.HuaWeiList = {4};
    m.OthersList = {5};
    // The center page differs from the normal one for the paid Amazon and HuaWei builds, which get
    // the free build's page. Google keeps a page for each build, and Apple has no center page,
    // written as a null pointer and expected as an empty address.
    const struct {
        ExportType type;
        const char* address;
        int32_t n;  // the store's maximum and the one entry of its list
        const char* rate;
        const char* centerRate;
    } cases[] = {
        {ExportType::GoogleFree, "google", 2, "google-free", "google-free"},
        {ExportType::GooglePaid, "google", 2, "google-paid", "google-paid"},
        {ExportType::AmazonFree, "amazon", 3, "amazon-free", "amazon-free"},
        {ExportType::AmazonPaid, "amazon", 3, "amazon-paid", "amazon-free"},
        {ExportType::HuaWeiFree, "huawei", 4, "huawei-free", "huawei-free"},
        {ExportType::HuaWeiPaid, "huawei", 4, "huawei-paid", "huawei-free"},
        {ExportType::ApplePay, "apple", 1, "apple", nullptr},
    };
    for (const auto& c : cases) {
        const AdStore store = StoreOf(c.type);
        EXPECT_EQ(AddressOf(item, store), c.address) << int(c.type);
        EXPECT_EQ(MaxNumOf(m, store), c.n) << int(c.type);
        EXPECT_EQ(ListOf(m, store), std::vector<int32_t>{c.n}) << int(c.type);
        EXPECT_EQ(StoreLink::RateUrl(c.type), std::string("https://rate.example/") + c.rate) << int(c.type);
        EXPECT_EQ(StoreLink::CenterRateUrl(c.type), c.centerRate ? std::string("https://rate.example/") + c.centerRate : "")
            << int(c.type);
    }
    // No address: no gate for a sum that would open nothing.
    EXPECT_FALSE(StoreLink::OpenBehindGate(""));
    // A gate that had been created would be in the scene after this frame.
    h->Frame();
    EXPECT_TRUE(Scene::Get().FindObjectsOfType<NumLockView>().empty());
}

class FeedPictures : public PromoTest {
protected:
    void TearDown() override {
        // With an error code, remove_all reports a failure there and does not throw, so a folder
        // that was never made or cannot be removed does not upset the teardown.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
        PromoTest::TearDown();
    }
    void Write(const std::string& name, const std::string& bytes) {
        std::filesystem::create_directories(dir / "Texture");
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement and can be fetched right after.
        std::ofstream(dir / "Texture" / name, std::ios::binary) << bytes;
    }
    // The picture the feed's request gives, or null and why not.
    std::shared_ptr<Texture> Fetch(const std::string& name, std::string& error) {
        // The name is given without its extension, which is passed separately. generic_string
        // writes the path with forward slashes, as an address needs them.
        auto request = AdFeed::GetPicture("file://" + dir.generic_string() + "/", name, ".png");
        EXPECT_TRUE(FramesUntil([&] { return request->isDone(); }));
        return AdFeed::Picture(*request, error);
    }
    // A real picture of that size, one that would decode.
    void WritePicture(const std::string& name, int w, int hgt) {
        std::filesystem::create_directories(dir / "Texture");
        // Each pixel takes four bytes, and the size_t casts keep the product from being computed
        // in int.
        const std::vector<uint8_t> rgba(size_t(w) * size_t(hgt) * 4, 200);
        ASSERT_TRUE(Texture::SavePNG(rgba, w, hgt, (dir / "Texture" / name).string()));
    }
    // The process ID in the name keeps test runs that overlap from sharing a folder.
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("sr_feed_" + std::to_string(::getpid()));
};

TEST_F(FeedPictures, TooTallTooWideOrTooLongPicturesAreRefusedBeforeTheyAreDecoded) {
    Open();
    std::ifstream in(Resources::assetRoot() + "/feed/ad/Texture/bubble_zoo_button_en.png", std::ios::binary);
    // The extra parentheses around the first argument keep this from being read as the declaration
    // of a function.
    const std::string good((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(good.empty());
    Write("good.png", good);
    // One pixel wide and one row too high, this picture is tiny in area and in bytes, so only the
    // limit on the side can refuse it. The wide one does the same for the other side.
    WritePicture("tall.png", 1, AdFeed::kMaxPictureSide + 1);
    WritePicture("wide.png", AdFeed::kMaxPictureSide + 1, 1);
    WritePicture("square.png", AdFeed::kMaxPictureSide, AdFeed::kMaxPictureSide);
    // The real picture at the front keeps the header valid and the sides small. The padding alone
    // takes the file over the byte limit.
    Write("long.png", good + std::string(AdFeed::kMaxPictureBytes, '\0'));
    std::string error;
    EXPECT_NE(Fetch("good", error), nullptr) << error;
    EXPECT_NE(Fetch("square", error), nullptr) << "as large as a side may be: " << error;
    for (auto [name, why] : {std::pair{"tall", "larger than 2048"}, {"wide", "larger than 2048"}, {"long", "larger than the limit"}}) {
        // The text is emptied for each case, so a message left by the picture before cannot
        // satisfy the checks below.
        error.clear();
        EXPECT_EQ(Fetch(name, error), nullptr) << name;
        EXPECT_NE(error.find(name), std::string::npos) << name << ": " << error;
        EXPECT_NE(error.find(why), std::string::npos) << name << ": " << error;
    }
}

}  // namespace
}  // namespace sr::test
