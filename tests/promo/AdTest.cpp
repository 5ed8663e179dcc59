// The promotion button and panel against a local server, and the feed reader and the choices
// made from its configuration, with the hostile inputs a server could send.
#include <fstream>
#include <set>
#include <sstream>

#include "LocalHttpServer.h"
#include "TempDir.h"
#include "PromoFixture.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Trace.h"
#include "engine/core/Utf8.h"
#include "engine/net/Network.h"
#include "engine/platform/Application.h"
#include "engine/render/PngWriter.h"
#include "engine/tween/TweenPosition.h"
#include "engine/ui/UIAnchor.h"
#include "engine/ui/UIScrollView.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UITexture.h"
#include "game/promo/AdButton.h"
#include "game/promo/AdItem.h"
#include "game/promo/AdMessage.h"
#include "game/promo/AdView.h"
#include "game/promo/NumLockView.h"

namespace sr::test {
namespace {

// The file is read in binary so that picture bytes arrive unchanged. A file that cannot be opened
// gives an empty string and no error, so a caller that depends on the content has to check for
// emptiness itself.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// An item of the served configuration; pictures are named after the ID ("a3_button_en").
std::string Item(int id, bool random = true, const std::string& google = "") {
    const std::string n = "a" + std::to_string(id);
    return R"({"AppID":)" + std::to_string(id) + R"(,"Name":"App )" + std::to_string(id) + R"(","RandomAd":)" +
           (random ? "true" : "false") + R"(,"GoogleAdd":")" +
           (google.empty() ? "market://details?id=app" + std::to_string(id) : google) +
           R"(","AppleAdd":"","TitleButtonTexNameEn":")" + n + R"(_button_en","TitleButtonTexNameCn":")" + n +
           R"(_button_cn","BigAdTexNameEn":")" + n + R"(_panel_en","BigAdTexNameCn":")" + n +
           R"(_panel_cn","BigAdTexHeightEn":400,"BigAdTexHeightCn":380})";
}

// googleList is pasted in as JSON text, so it must bring its own brackets, while items is a bare
// comma-separated run of objects. The colour's alpha is 0, which the first test needs to show that
// the panel comes out opaque all the same.
std::string Config(const std::string& googleList, const std::string& items, int type = 0) {
    return R"({"Type":)" + std::to_string(type) + R"(,"BGColor":{"r":255,"g":200,"b":100,"a":0},"GoogleMaxNum":3,"GoogleList":)" +
           googleList + R"(,"ADItemMessages":[)" + items + "]}";
}

// The text begins with a comma and names a parent 2 that it does not declare, so it is valid only
// when spliced into a list of entities that has one. Both references of the AdButton lead to
// entity 11, which carries the picture, the collider and the tween. The tween is off at first and
// runs 0.5 s from x 330 to 0, which is why tests wait 0.6 s before they use the button's place.
const char* kButtonScene =
    R"(,{"id":10,"name":"AdButton","parent":2,"layer":"UI","components":[{"type":"AdButton","_Button":{"ref":11},"_Tween":{"ref":11}}]},
       {"id":11,"name":"Button","parent":10,"layer":"UI","transform":{"position":[330,0,0]},
        "components":[{"type":"UITexture","width":180,"height":180,"depth":50,"collider":true},
                      {"type":"TweenPosition","from":[330,0,0],"to":[0,0,0],"duration":0.5,"style":"Once","enabled":false}]})";

// A test sets up the picture routes first, then calls Start, which adds the configuration route,
// opens the scene and finds the button. After that it steps frames until the state it wants is
// reached, because answers arrive while frames run. Hit counts on the server show what was really
// asked for.
class AdPanel : public PanelTest {
protected:
    // App 7 plays the game itself in these tests, so an item or list entry with ID 7 must never be
    // featured or shown. The reachability is overridden so that the result does not depend on the
    // network of the machine running the test.
    void Configure() override {
        App& app = App::MgrConfig();
        app._AdUrlGlobal = server.Url("/ad/");
        app._AdTimeout = timeout;
        app._AppID = 7;
        Network::SetOverride(NetworkReachability::ReachableViaLocalAreaNetwork);
    }
    // The sample feed's pictures stand in for the server's.
    std::string Sample(const std::string& file) {
        return ReadFile(Resources::assetRoot() + "/feed/ad/Texture/" + file);
    }
    // Both languages get the same bytes, so a test tells them apart by the hit count of each path
    // and not by the picture shown. A test that wants other bytes must change button or panel
    // before this call.
    void ServePictures(int id) {
        const std::string n = "/ad/Texture/a" + std::to_string(id);
        for (const char* lang : {"en", "cn"}) {
            server.Add(n + "_button_" + lang + ".png", LocalHttpServer::Route::Answer(200, button));
            server.Add(n + "_panel_" + lang + ".jpg", LocalHttpServer::Route::Answer(200, panel));
        }
    }
    // The configuration route is in place before the scene opens, so the button's first request
    // already finds it. The last argument of Open adds the promotion button to the fixture's
    // scene.
    void Start(const std::string& config, const char* lang = "en") {
        server.Add("/ad/AdConfig.json", LocalHttpServer::Route::Answer(200, config));
        Open(lang, 1024, 768, kButtonScene);
        adButton = Scene::Get().FindObjectOfType<AdButton>();
        ASSERT_NE(adButton, nullptr);
    }
    // The texture stays null until a picture has been fetched and accepted, so this serves both as
    // a signal to wait for and as proof that a bad picture was refused.
    bool PictureShown() {
        auto* t = adButton->_Button->GetComponent<UITexture>();
        return t->mainTexture() != nullptr;
    }
    // Each call searches the scene again, so items that arrive later are seen. Tests sort the
    // result or look at the AppID where they need a certain item.
    std::vector<AdItem*> Items() { return Scene::Get().FindObjectsOfType<AdItem>(); }
    // With no items this is true, so a caller must also make sure that the expected number of
    // items exists.
    bool AllLoaded() {
        for (AdItem* i : Items())
            if (i->_Loading) return false;
        return true;
    }
    // Press and release fall in separate frames, so the input code sees the button held before it
    // is let go. The position is taken once, before the press, so the button should have stopped
    // sliding.
    void ClickButton() {
        Vec3 s = ScreenOf(*adButton->_Button);
        h->Down(0, s.x, s.y);
        h->Frame();
        h->Up(0, s.x, s.y);
        h->Frame();
    }

    LocalHttpServer server;
    // This initialiser runs when the fixture is constructed, before any test body, so a test can
    // still replace the picture before it serves it.
    std::string button = Sample("bubble_zoo_button_en.png");
    std::string panel = Sample("bubble_zoo_panel_en.jpg");
    // Seconds, handed to the game by Configure. A new value counts only if it is set before the
    // scene is opened.
    float timeout = 5;
    // Null until Start has run. It points into the current scene, so after a Reload it has to be
    // looked up again.
    AdButton* adButton = nullptr;
};

TEST_F(AdPanel, FeaturesTheFirstOtherAppSlidesInAndOneTapOpensOnePanelWithoutTheAppItself) {
    // An empty string here means that the sample file was not found. Stopping at once keeps the
    // later waits from failing for a reason that is hard to see.
    ASSERT_FALSE(button.empty()) << "the sample feed is built";
    ServePictures(3);
    ServePictures(5);
    Start(Config("[7, 3, 5]", Item(7) + "," + Item(3) + "," + Item(5)));
    ASSERT_TRUE(FramesUntil([&] { return PictureShown(); }));
    EXPECT_EQ(adButton->m_Featured, 3) << "the first listed is the app itself: the second is featured";
    EXPECT_EQ(server.Hits("/ad/Texture/a3_button_en.png"), 1);
    auto* t = adButton->_Button->GetComponent<UITexture>();
    // The size comes from the scene's 180 by 180 box and not from the pixels of the picture that
    // was downloaded.
    EXPECT_EQ(t->width, 180);
    EXPECT_EQ(t->height, 180);
    EXPECT_TRUE(adButton->_Tween->enabled());
    h->Seconds(0.6);  // slid in

    ClickButton();
    ClickButton();  // within 0.3 s: ignored
    h->Frame();
    EXPECT_EQ(Scene::Get().FindObjectsOfType<AdView>().size(), 1u);
    EXPECT_EQ(Heard("button_press"), 1);
    // Together with the frames already run, 0.35 s is longer than the 0.3 s pause, so the button
    // must accept taps again.
    h->Seconds(0.35);
    EXPECT_TRUE(adButton->m_Listening);

    // The count is checked before the loading state, since items are added over time and the first
    // could be loaded before the second exists.
    ASSERT_TRUE(FramesUntil([&] { return Items().size() == 2 && AllLoaded(); }));
    AdView* view = Scene::Get().FindObjectOfType<AdView>();
    // The feed gives colours as 0 to 255 and the widget holds 0 to 1, so 200 becomes about 0.784.
    // The tolerance absorbs the rounding.
    EXPECT_NEAR(view->_BG->color.g, 200 / 255.f, 1e-3);
    EXPECT_EQ(view->_BG->color.a, 1.f) << "the panel is always opaque";
    // A 20-unit gap under the 60-unit title, then each 400-unit picture and its gap.
    std::vector<float> ys;
    for (AdItem* i : Items()) ys.push_back(i->transform().localPosition().y);
    std::sort(ys.begin(), ys.end());
    // An item's position is its centre. The first lies at 60 + 20 + 400 / 2 = 280 below the top,
    // the second one picture and one gap further down, at 280 + 420 = 700. Ascending order puts
    // the lower item, -700, first.
    EXPECT_EQ(ys, (std::vector<float>{-700, -280}));
    EXPECT_EQ(server.Hits("/ad/Texture/a7_panel_en.jpg"), 0);
    AdItem* first = Items()[0]->m_Message.AppID == 3 ? Items()[0] : Items()[1];
    // The height is the BigAdTexHeightEn of the configuration, 400, so the layout follows the feed
    // and not the pixel height of the file.
    EXPECT_EQ(first->m_Tex->width, 880);
    EXPECT_EQ(first->m_Tex->height, 400);

    // The store page opens only behind the gate.
    Tap(first->entity());
    h->Frame();
    NumLockView* gate = Scene::Get().FindObjectOfType<NumLockView>();
    ASSERT_NE(gate, nullptr);
    EXPECT_TRUE(Opened().empty());
    // m_TrueAnsID is the index of the right answer among the gate's answer buttons. Until this tap
    // no address may have been opened, which the check above has made sure of.
    Tap(*gate->_Anses[size_t(gate->m_TrueAnsID)]);
    h->Seconds(0.7);
    ASSERT_EQ(Opened().size(), 1u);
    EXPECT_NE(Opened()[0].find("market://details?id=app3"), std::string::npos);

    // The Ref turns false once its entity is destroyed. The raw view pointer gives no such sign
    // and must not be used after the tap on the close button.
    Ref<Entity> panelEntity(view->entity());
    Tap(*view->_Close);
    EXPECT_FALSE(panelEntity);
}

// A picture far beyond the design size keeps the button's laid-out box: a tap beside the box
// (where a 1024-unit button would reach) is not the button's.
TEST_F(AdPanel, AHugeButtonPictureKeepsTheLaidOutBox) {
    TempDir dir("huge-picture");
    const std::string file = (dir / "huge.png").string();
    // Four bytes per pixel make 2048 x 2048 x 4 = 16,777,216 bytes. A side of 2048 is the largest
    // the feed accepts, so the picture is shown and not refused.
    std::vector<uint8_t> rgba(size_t(2048) * 2048 * 4, 200);
    std::string error;
    ASSERT_TRUE(WritePng(file, rgba.data(), 2048, 2048, 2048 * 4, false, error)) << error;
    // The replacement must come before ServePictures, which hands button to the server's routes.
    button = ReadFile(file);
    ServePictures(3);
    Start(Config("[3]", Item(3)));
    ASSERT_TRUE(FramesUntil([&] { return PictureShown(); }));
    auto* t = adButton->_Button->GetComponent<UITexture>();
    EXPECT_EQ(t->width, 180);
    EXPECT_EQ(t->height, 180);
    h->Seconds(0.6);  // slid in
    const Vec3 s = ScreenOf(*adButton->_Button);
    // The offset is far more than 90, half the side of the laid-out box, while half the side of a
    // 1024-unit box would be 512. Only a button that had grown with its picture could take this
    // tap.
    h->Down(0, s.x - 300, s.y + 200);
    h->Frame();
    h->Up(0, s.x - 300, s.y + 200);
    h->Seconds(0.2);
    EXPECT_TRUE(Scene::Get().FindObjectsOfType<AdView>().empty()) << "a tap beside the button opened the panel";
    // A tap in the middle must still open the panel. Without this, the empty result above could
    // also come from a button that ignores every tap.
    ClickButton();
    h->Frame();
    EXPECT_EQ(Scene::Get().FindObjectsOfType<AdView>().size(), 1u);
}

// A feed that lists one app many times (and gives it many items) fills the column one item every
// 0.2 s, as distinct apps do, each item asking for its picture when it comes.
TEST_F(AdPanel, OneAppListedManyTimesLoadsItemByItem) {
    // Twenty items share ID 3 and the list names that ID three times, so neither the repeated
    // entries nor the repeated items may make the column fill in one go.
    ServePictures(3);
    std::string items = Item(7);
    for (int i = 0; i < 20; ++i) items += "," + Item(3);
    Start(Config("[3, 3, 3]", items));
    ASSERT_TRUE(FramesUntil([&] { return adButton->m_Listening; }));
    // The handler is called directly, so the test needs neither the button's picture nor the end
    // of its slide, only that it is listening.
    adButton->OnClick(*adButton->_Button);
    ASSERT_TRUE(FramesUntil([&] { return !Items().empty(); }));
    EXPECT_EQ(Items().size(), 1u);
    h->Seconds(1.0);
    // At one item every 0.2 s, one second adds five to the first, which makes six. One more or
    // less is allowed because items come on whole frames.
    EXPECT_GE(Items().size(), 5u);
    EXPECT_LE(Items().size(), 7u);
    // Each item asks at most once when its picture is served, so the hits cannot exceed the
    // largest number of items allowed above.
    EXPECT_LE(server.Hits("/ad/Texture/a3_panel_en.jpg"), 7);
}

// A server that answers in UTF-16 sends bytes such as 0xFF; what the game writes of them in its
// log and trace stays valid UTF-8.
TEST_F(AdPanel, AUtf16FeedLeavesTheLogAndTraceValid) {
    const std::string text = Config("[3]", Item(3));
    // These two bytes are the byte order mark of little-endian UTF-16. Neither may occur anywhere
    // in valid UTF-8, so a message that quoted the answer unchanged would fail the check below.
    std::string utf16 = "\xFF\xFE";
    // The configuration text is plain ASCII, so following each character with a zero byte is all
    // that UTF-16 needs.
    for (char c : text) utf16 += std::string{c, '\0'};
    Start(utf16);
    // The button starts listening even though the configuration could not be used, so this wait
    // ends after the failure has been handled.
    ASSERT_TRUE(FramesUntil([&] { return adButton->m_Listening; }));
    EXPECT_TRUE(h->LogContains("unusable"));
    for (const auto& line : h->log()) EXPECT_TRUE(IsValidUtf8(line.text)) << line.text;
    for (const std::string& line : Trace::Lines()) EXPECT_TRUE(IsValidUtf8(line)) << line;
}

TEST_F(AdPanel, OneOtherAppSitsCentredAndStillAndChineseDevicesGetTheChinesePictures) {
    // This registers working routes for all four pictures of app 5. The next Add for the same path
    // replaces one of them, so it has to come after this call.
    ServePictures(5);
    // The panel picture fails at first, so the placeholder can be seen holding its place.
    server.Add("/ad/Texture/a5_panel_cn.jpg", LocalHttpServer::Route::Answer(404, "not yet"));
    Start(Config("[5]", Item(7) + "," + Item(5)), "zh-CN");
    ASSERT_TRUE(FramesUntil([&] { return PictureShown(); }));
    EXPECT_EQ(server.Hits("/ad/Texture/a5_button_cn.png"), 1);
    EXPECT_EQ(server.Hits("/ad/Texture/a5_button_en.png"), 0);
    ClickButton();
    ASSERT_TRUE(FramesUntil([&] { return Items().size() == 1; }));
    AdView* view = Scene::Get().FindObjectOfType<AdView>();
    AdItem* item = Items()[0];
    // A single item sits at the origin of the moving view, not at -280 as the first item of a
    // column does.
    EXPECT_EQ(item->transform().localPosition(), (Vec3{0, 0, 0}));
    auto* anchor = view->_MoveView->GetComponent<UIAnchor>();
    ASSERT_NE(anchor, nullptr);
    EXPECT_EQ(anchor->side, UIAnchor::Side::Center);
    // One centred picture leaves nothing to scroll, so the scroll view is switched off and a drag
    // cannot move the item.
    EXPECT_FALSE(view->_MoveView->GetComponent<UIScrollView>()->enabled());
    // A delay above zero shows that the first request has failed and another is planned. Before
    // that, the placeholder check would not prove anything about a failure.
    ASSERT_TRUE(FramesUntil([&] { return item->m_RetryDelay > 0; }));
    ASSERT_TRUE(item->_Empty);
    EXPECT_EQ(item->_Empty->height, 380) << "the Chinese height holds the place";
    server.Add("/ad/Texture/a5_panel_cn.jpg", LocalHttpServer::Route::Answer(200, panel));
    // The first pause lasts 1 s, so 1.1 s takes the item past it and the second request meets the
    // route that now works. That gives the two hits expected below.
    h->Seconds(1.1);
    ASSERT_TRUE(FramesUntil([&] { return AllLoaded(); }));
    EXPECT_EQ(server.Hits("/ad/Texture/a5_panel_cn.jpg"), 2);
    EXPECT_EQ(server.Hits("/ad/Texture/a5_panel_en.jpg"), 0);
}

TEST_F(AdPanel, AFailedPictureIsAskedForAgainAfterDoublingPausesAndNotAfterThePanelCloses) {
    ServePictures(3);
    server.Add("/ad/Texture/a3_panel_en.jpg", LocalHttpServer::Route::Answer(404, "gone"));
    // The list names app 5 but no item describes it, so the panel holds only the item for app 3.
    Start(Config("[3, 5]", Item(3)));
    ASSERT_TRUE(FramesUntil([&] { return adButton->m_Listening; }));
    adButton->OnClick(*adButton->_Button);
    ASSERT_TRUE(FramesUntil([&] { return Items().size() == 1 && Items()[0]->m_RetryDelay > 0; }));
    AdItem* item = Items()[0];
    const std::string path = "/ad/Texture/a3_panel_en.jpg";
    EXPECT_EQ(server.Hits(path), 1);
    EXPECT_EQ(item->m_RetryDelay, 1.f);
    // This stays inside the first pause of 1 s, so the hit count must not move.
    h->Seconds(0.8);
    EXPECT_EQ(server.Hits(path), 1) << "no asking again at once";
    // Each failure doubles the delay. The second request fails and sets 2, the third 4, the fourth
    // 8, so with the first one there are four hits in all. Waiting 0.8 of each pause shows that
    // the item holds still until the pause is nearly over.
    for (float next : {2.f, 4.f, 8.f}) {
        ASSERT_TRUE(FramesUntil([&] { return item->m_RetryDelay == next; }, 10));
        h->Seconds(next * 0.8);
        EXPECT_EQ(item->m_RetryDelay, next);
    }
    EXPECT_EQ(server.Hits(path), 4);
    EXPECT_EQ(h->CountLog(LogLevel::Warning), 1) << "one line for a picture that keeps failing";
    EXPECT_TRUE(item->_Loading) << "still waiting, placeholder up";

    AdView* view = Scene::Get().FindObjectOfType<AdView>();
    Tap(*view->_Close);
    // About 1.6 s of the 8 s pause are left, so 40 s would be ample for another request if the
    // item's retries had outlived the panel.
    h->Seconds(40);
    EXPECT_EQ(server.Hits(path), 4);
}

TEST_F(AdPanel, ServerFaultsLeaveAWorkingButtonAndOneLineEach) {
    // picture holds the bytes served as the button's picture, and an empty one leaves that route
    // alone. logged is a piece of the message the test waits for, which marks the moment the fault
    // has been handled.
    struct Case {
        const char* name;
        LocalHttpServer::Route config;
        std::string picture;
        const char* logged;
    };
    // A PNG header that claims 100000 x 100000 pixels.
    const unsigned char hugeHeader[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                                        0, 1, 0x86, 0xa0, 0, 1, 0x86, 0xa0, 8, 6, 0, 0, 0};
    // The length is given explicitly because the header contains zero bytes, at which a plain C
    // string would end.
    const std::string huge(reinterpret_cast<const char*>(hugeHeader), sizeof hugeHeader);
    const std::string good = Config("[3]", Item(3));
    const Case cases[] = {
        {"404", LocalHttpServer::Route::Answer(404, "no"), "", "no promotion configuration"},
        {"truncated", LocalHttpServer::Route::Answer(200, good.substr(0, good.size() / 2)), "", "unusable"},
        {"not a picture", LocalHttpServer::Route::Answer(200, good), "<html>hello</html>", "not a PNG or JPEG"},
        {"enormous picture", LocalHttpServer::Route::Answer(200, good), huge, "larger than 2048"},
        {"no answer", LocalHttpServer::Route::Hang(), "", "no promotion configuration"},
    };
    // The server that never answers is noticed only by this timeout. One second fits well inside
    // the six seconds that the loop waits for the message.
    timeout = 1;
    for (const Case& c : cases) {
        // The old engine goes first, then the state AdView keeps between scenes. A configuration
        // survives a scene change, so without the reset a case could run on what an earlier one
        // had fetched.
        h.reset();
        AdView::ResetForTests();
        if (!c.picture.empty()) server.Add("/ad/Texture/a3_button_en.png", LocalHttpServer::Route::Answer(200, c.picture));
        server.Add("/ad/AdConfig.json", c.config);
        Open("en", 1024, 768, kButtonScene);
        adButton = Scene::Get().FindObjectOfType<AdButton>();
        ASSERT_NE(adButton, nullptr);
        // The frames go on while the server takes its time.
        ASSERT_TRUE(FramesUntil([&] { return h->LogContains(c.logged); }, 6)) << c.name;
        // Only lines that name AdButton are counted, so messages from other parts of the engine do
        // not disturb the count.
        int lines = 0;
        for (auto& l : h->log())
            if (l.text.find("AdButton") != std::string::npos) ++lines;
        EXPECT_EQ(lines, 1) << c.name;
        // The extra half second gives a late picture the chance to appear, so the check for none
        // does not pass merely by being early.
        h->Seconds(0.5);
        EXPECT_FALSE(PictureShown()) << c.name;
        EXPECT_TRUE(adButton->m_Listening) << c.name << ": the button still opens the panel";
        adButton->OnClick(*adButton->_Button);
        h->Frames(3);
        EXPECT_EQ(Scene::Get().FindObjectsOfType<AdView>().size(), 1u) << c.name;
    }
}

TEST_F(AdPanel, AFailedFetchKeepsTheLastConfigurationAndNoNetworkRemovesTheButton) {
    ServePictures(3);
    Start(Config("[3]", Item(3)));
    ASSERT_TRUE(FramesUntil([&] { return PictureShown(); }));
    // This replaces the working route before the reload, so the new scene's request fails and the
    // button has only the earlier configuration to go by.
    server.Add("/ad/AdConfig.json", LocalHttpServer::Route::Answer(500, "down"));
    Reload();
    // The reload builds the scene anew, so the old pointer is no longer valid and the button is
    // looked up again before PictureShown uses it.
    adButton = Scene::Get().FindObjectOfType<AdButton>();
    ASSERT_TRUE(FramesUntil([&] { return PictureShown(); }));
    EXPECT_EQ(adButton->m_Featured, 3);
    EXPECT_TRUE(h->LogContains("the last one stays"));

    // Without a network the button takes itself out of the scene, even though a usable
    // configuration was fetched earlier. One frame is enough for that.
    Network::SetOverride(NetworkReachability::NotReachable);
    Reload();
    h->Frame();
    EXPECT_EQ(Scene::Get().FindObjectOfType<AdButton>(), nullptr);
}

// --- the reader and the choices, without a server ---

TEST(AdConfigReader, HostileConfigurationsAreReadAsFarAsTheyAreSound) {
    // ok says whether the text could be used as a whole. Parts that were dropped or corrected are
    // listed in problems and do not make the read fail. A case with an empty check tests only the
    // refusal.
    struct Case {
        const char* name;
        std::string text;
        bool ok;
        std::function<void(const AdConfigRead&)> check;
    };
    std::string deep(100, '[');
    std::string hugeList = R"({"GoogleList":[)";
    for (int i = 0; i < 5000; ++i) hugeList += (i ? "," : "") + std::to_string(i);
    hugeList += "]}";
    // Text that cannot be parsed, is too long or has no object at the top is refused outright.
    // Inside a readable object, a bad value costs only itself: it falls back to zero, false or
    // empty, or is brought into range, and the rest is kept.
    const Case cases[] = {
        {"not JSON", "AdConfig", false, {}},
        {"truncated", R"({"Type":1,"GoogleList":[1,2)", false, {}},
        {"an array at the top", "[1,2,3]", false, {}},
        {"deep nesting", deep, false, {}},
        {"too large", std::string(AdLimits::kMaxBytes + 1, ' '), false, {}},
        {"empty object", "{}", true, [](const AdConfigRead& r) {
             EXPECT_TRUE(r.problems.empty());
             EXPECT_TRUE(r.message.ADItemMessages.empty());
         }},
        {"wrong types", R"({"Type":"random","GoogleList":"3,5","GoogleMaxNum":2.5,"BGColor":[1,2],
                            "ADItemMessages":[{"AppID":"three","RandomAd":1,"Name":7}, 5]})",
         true, [](const AdConfigRead& r) {
             EXPECT_EQ(r.message.Type, 0);
             EXPECT_TRUE(r.message.GoogleList.empty());
             EXPECT_EQ(r.message.GoogleMaxNum, 0);
             // The bare 5 is not an object but still takes up an entry, so the list has two.
             ASSERT_EQ(r.message.ADItemMessages.size(), 2u);
             EXPECT_EQ(r.message.ADItemMessages[0].AppID, 0);
             EXPECT_FALSE(r.message.ADItemMessages[0].RandomAd);
             // Eight values have the wrong type: Type, GoogleList, GoogleMaxNum, BGColor, the
             // item's AppID, RandomAd and Name, and the bare 5. The test asks for at least seven
             // reports.
             EXPECT_GE(r.problems.size(), 7u);
         }},
        {"huge numbers", R"({"Type":1e300,"AppMaxNum":99999999999,"GoogleList":[-1e400, 3]})", false, {}},
        {"out of range numbers", R"({"Type":1e30,"AppMaxNum":99999999999,"GoogleList":[2147483648, 3]})", true,
         [](const AdConfigRead& r) {
             // 1e30 is a number a double can hold, so only this field is lost. In the case before,
             // -1e400 is beyond a double and the whole text is refused.
             EXPECT_EQ(r.message.Type, 0);
             EXPECT_EQ(r.message.AppMaxNum, 0);
             // 2147483648 is one more than an int32_t can hold. It becomes 0 and keeps its place,
             // so the entries after it do not shift.
             EXPECT_EQ(r.message.GoogleList, (std::vector<int32_t>{0, 3}));
         }},
        {"huge list", hugeList, true, [](const AdConfigRead& r) {
             // The 5000 entries are cut at the limit and reported once, not once for each entry
             // left out.
             EXPECT_EQ(r.message.GoogleList.size(), AdLimits::kMaxItems);
             EXPECT_EQ(r.problems.size(), 1u);
         }},
        {"absurd heights and colours", R"({"BGColor":{"r":900,"g":-4},"ADItemMessages":[
             {"AppID":3,"BigAdTexHeightEn":2000000000,"BigAdTexHeightCn":-50}]})",
         true, [](const AdConfigRead& r) {
             // Colour parts are clamped to 0 to 255, so 900 becomes 255 and -4 becomes 0. Heights
             // are treated alike, with kMaxHeight as the upper end.
             EXPECT_EQ(r.message.BGColor.r, 255);
             EXPECT_EQ(r.message.BGColor.g, 0);
             EXPECT_EQ(r.message.ADItemMessages[0].BigAdTexHeightEn, AdLimits::kMaxHeight);
             EXPECT_EQ(r.message.ADItemMessages[0].BigAdTexHeightCn, 0);
         }},
        {"hostile names and addresses", R"J({"ADItemMessages":[{"AppID":3,"RandomAd":true,
             "TitleButtonTexNameEn":"../../../etc/passwd","BigAdTexNameEn":"a?b#c","BigAdTexNameCn":"ok_name-1",
             "GoogleAdd":"javascript:alert(1)","AmazonAdd":"file:///etc/passwd","HuaWeiAdd":"https://appgallery.example/app"}]})J",
         true, [](const AdConfigRead& r) {
             const AdItemMessage& i = r.message.ADItemMessages[0];
             EXPECT_EQ(i.TitleButtonTexNameEn, "");
             EXPECT_EQ(i.BigAdTexNameEn, "");
             EXPECT_EQ(i.BigAdTexNameCn, "ok_name-1");
             EXPECT_EQ(i.GoogleAdd, "");
             EXPECT_EQ(i.AmazonAdd, "");
             EXPECT_EQ(i.HuaWeiAdd, "https://appgallery.example/app");
             EXPECT_TRUE(RandomCandidates(r.message, AdStore::Google, 7).empty()) << "no address, never listed";
         }},
    };
    for (const Case& c : cases) {
        // The reader does not judge addresses by itself. It is given the platform's own test of
        // what may be opened and clears those that fail it.
        AdConfigRead r = ReadAdConfig(c.text, &Application::IsOpenableURL);
        EXPECT_EQ(r.ok, c.ok) << c.name << ": " << r.error;
        if (r.ok && c.check) c.check(r);
    }
}

TEST(AdChoice, RandomModeKeepsMaxNumOfTheCandidatesInRandomOrderWithoutTheApp) {
    AdMessage m;
    // ID 7 stands in the middle, so leaving out the app itself must not disturb the order of the
    // others. ID 6 has not opted in and ID 4 has no address, which leaves 1, 2, 3 and 5.
    for (int id : {1, 2, 7, 3, 4, 5, 6}) {
        AdItemMessage i;
        i.AppID = id;
        i.RandomAd = id != 6;
        i.GoogleAdd = id == 4 ? "" : "market://details?id=x";
        m.ADItemMessages.push_back(i);
    }
    const auto candidates = RandomCandidates(m, AdStore::Google, 7);
    EXPECT_EQ(candidates, (std::vector<int32_t>{1, 2, 3, 5})) << "in file order; not itself, not without address or opt-in";

    std::set<std::vector<int32_t>> orders;
    for (uint64_t seed = 0; seed < 200; ++seed) {
        // A fixed seed for each round makes the 200 results the same on every run, so the check on
        // variety cannot fail by chance.
        Random::Seed(seed);
        auto list = ChooseRandomList(candidates, 3, [](int lo, int hi) { return Random::Range(lo, hi); });
        ASSERT_EQ(list.size(), 3u);
        std::set<int32_t> distinct(list.begin(), list.end());
        ASSERT_EQ(distinct.size(), 3u);
        for (int32_t id : list) ASSERT_NE(std::find(candidates.begin(), candidates.end(), id), candidates.end());
        orders.insert(list);
    }
    // Three out of four candidates in order allow 4 x 3 x 2 = 24 lists. More than half of them
    // must turn up.
    EXPECT_GT(orders.size(), 12u) << "the choice and its order vary";

    auto range = [](int lo, int hi) { return Random::Range(lo, hi); };
    EXPECT_TRUE(ChooseRandomList(candidates, 0, range).empty());
    EXPECT_TRUE(ChooseRandomList(candidates, -5, range).empty());
    EXPECT_EQ(ChooseRandomList(candidates, 2147483647, range).size(), 4u) << "a huge maximum neither stalls nor grows";

    // The first entry that is not the app itself is featured. A list that is empty or names only
    // the app gives no value.
    EXPECT_EQ(FeaturedApp({7, 3}, 7), std::optional<int32_t>(3));
    EXPECT_EQ(FeaturedApp({4, 7}, 7), std::optional<int32_t>(4));
    EXPECT_EQ(FeaturedApp({7}, 7), std::nullopt);
    EXPECT_EQ(FeaturedApp({7, 7}, 7), std::nullopt);
    EXPECT_EQ(FeaturedApp({}, 7), std::nullopt);
}

}  // namespace
}  // namespace sr::test

namespace sr::test {
namespace {

// What a new player sees with no server at all: the title's button and panel from the sample feed.
class SampleFeed : public PanelTest {};

TEST_F(SampleFeed, TheTitleShowsTheButtonAndAFullPanelFromTheShippedFeed) {
    Open();
    Network::SetOverride(NetworkReachability::NotReachable);  // a local feed needs none
    // This loads the game's own title scene and not the small test scene, so the button found
    // below is the one players see.
    Scene::Get().LoadScene("title");
    h->Frame();
    AdButton* button = Scene::Get().FindObjectOfType<AdButton>();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(AdView::AdUrlRoot.rfind("file://", 0), 0u) << AdView::AdUrlRoot;
    ASSERT_TRUE(FramesUntil([&] { return button->_Button->GetComponent<UITexture>()->mainTexture() != nullptr; }));
    EXPECT_NE(button->m_Featured, App::MgrConfig()._AppID);
    button->OnClick(*button->_Button);
    auto items = [] { return Scene::Get().FindObjectsOfType<AdItem>(); };
    // The feed's four other apps arrive one by one, so both the number and the loading state are
    // part of the wait.
    ASSERT_TRUE(FramesUntil([&] {
        auto list = items();
        return list.size() == 4 && std::all_of(list.begin(), list.end(), [](AdItem* i) { return !i->_Loading; });
    }));
    for (AdItem* i : items()) EXPECT_NE(i->m_Message.AppID, App::MgrConfig()._AppID);
    EXPECT_EQ(h->CountLog(LogLevel::Warning) + h->CountLog(LogLevel::Error), 0);
    // The override lasts beyond the scene, so it is cleared to keep later tests from running as if
    // offline.
    Network::SetOverride(std::nullopt);
}

}  // namespace
}  // namespace sr::test

namespace sr::test {
namespace {

TEST(AdAddress, EachStoreUsesItsHostAndLocalFoldersBecomeFileAddresses) {
    App::ResetForTests();
    auto h = std::make_unique<EngineHarness>();
    App& app = App::MgrConfig();
    // The four hosts all differ, so the resulting root shows which setting was used. The Chinese
    // one lacks its final slash, and the table expects it to be added.
    app._AdUrlGlobal = "https://promo.example.com/ad/";
    app._AdUrlChina = "https://promo.example.cn/ad";
    app._AdUrlAppleGlobal = "https://apple.example.com/ad/";
    app._AdUrlAppleChina = "https://apple.example.cn/ad/";
    struct Case {
        ExportType type;
        const char* country;
        const char* root;
    };
    // Only the Apple build looks at the country here: CN selects its Chinese host and US its
    // global one. The Amazon case stays global despite CN, and the HuaWei case uses the Chinese
    // host without any country.
    const Case cases[] = {
        {ExportType::GooglePaid, "", "https://promo.example.com/ad/"},
        {ExportType::AmazonFree, "CN", "https://promo.example.com/ad/"},
        {ExportType::HuaWeiPaid, "", "https://promo.example.cn/ad/"},
        {ExportType::ApplePay, "CN", "https://apple.example.cn/ad/"},
        {ExportType::ApplePay, "US", "https://apple.example.com/ad/"},
    };
    for (const Case& c : cases) {
        app._ExportType = c.type;
        Application::storeCountryCode(c.country);
        // The root is worked out from the export type, the country and the configured hosts at the
        // moment of the call, so all of them must be set first.
        AdView::SwithAdress();
        EXPECT_EQ(AdView::AdUrlRoot, c.root) << int(c.type) << " " << c.country;
    }
    Application::storeCountryCode("");
    // With the global host empty, the address comes from _AdUrlMain. Its relative "file:feed/ad/"
    // must turn into an absolute file address that still ends in the feed's folder.
    app._AdUrlGlobal = "";
    app._AdUrlMain = "file:feed/ad/";
    app._ExportType = ExportType::GoogleFree;
    AdView::SwithAdress();
    EXPECT_EQ(AdView::AdUrlRoot.rfind("file:///", 0), 0u) << "an unset host falls back to the main folder";
    EXPECT_NE(AdView::AdUrlRoot.find("/feed/ad/"), std::string::npos);
    AdView::ResetForTests();
    h.reset();
    App::ResetForTests();
}

}  // namespace
}  // namespace sr::test
