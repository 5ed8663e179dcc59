// The promotion button and panel at their edges: a feed that slips in addresses the system
// would run, an item tapped before its picture is there, a list of only the app itself, and a
// click once the network has gone.
#include <fstream>
#include <sstream>

#include "LocalHttpServer.h"
#include "PromoFixture.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/net/Network.h"
#include "engine/ui/UITexture.h"
#include "game/promo/AdButton.h"
#include "game/promo/AdItem.h"
#include "game/promo/AdView.h"
#include "game/promo/NumLockView.h"

namespace sr::test {
namespace {

// Feeds the promotion button a list from a local HTTP server and checks what is featured, listed
// and opened in awkward cases. Start publishes the feed, opens the scene with this button in it,
// and runs frames until the button listens. Configure comes in between, once the engine is up but
// before the scene loads, and points the app at the server. The tests then click the button or an
// item and look at the scene, the log or the sounds.
const char* kButton =
    R"(,{"id":10,"name":"AdButton","parent":2,"layer":"UI","components":[{"type":"AdButton","_Button":{"ref":11}}]},
       {"id":11,"name":"Button","parent":10,"layer":"UI","transform":{"position":[330,0,0]},
        "components":[{"type":"UITexture","width":180,"height":180,"depth":50,"collider":true}]})";

// For id 5 the picture names are "p5_b" for the button and "p5_p" for the panel; the server is
// asked for the latter as /ad/Texture/p5_p.jpg.
std::string Entry(int id, const std::string& google) {
    const std::string n = "p" + std::to_string(id);
    return R"({"AppID":)" + std::to_string(id) + R"(,"RandomAd":true,"GoogleAdd":")" + google +
           R"(","TitleButtonTexNameEn":")" + n + R"(_b","BigAdTexNameEn":")" + n + R"(_p","BigAdTexHeightEn":300})";
}

class PanelEdges : public PanelTest {
protected:
    void Configure() override {
        App& app = App::MgrConfig();
        app._AdUrlGlobal = server.Url("/ad/");
        app._AdTimeout = 2;
        // The app's own id, which the feed uses below to list the app itself.
        app._AppID = 7;
        // Makes the result independent of the machine's real network; the fixture's TearDown takes
        // it back.
        Network::SetOverride(NetworkReachability::ReachableViaLocalAreaNetwork);
    }
    AdButton& Start(const std::string& config) {
        // The route has to exist before the scene opens, since the button asks for the feed from
        // its start.
        server.Add("/ad/AdConfig.json", LocalHttpServer::Route::Answer(200, config));
        Open("en", 1024, 768, kButton);
        AdButton* b = Scene::Get().FindObjectOfType<AdButton>();
        EXPECT_TRUE(b && FramesUntil([&] { return b->m_Listening; }));
        return *b;
    }
    std::vector<AdItem*> Items() { return Scene::Get().FindObjectsOfType<AdItem>(); }
    bool GateUp() { return !Scene::Get().FindObjectsOfType<NumLockView>().empty(); }
    LocalHttpServer server;
};

// Of the four addresses only the market one of app 5 is accepted. The javascript, file and intent
// ones are the three faults, reported together in one log line rather than one each.
TEST_F(PanelEdges, AppsWhoseAddressTheSystemWouldRunAreNeitherFeaturedNorListedAndOneLineSaysSo) {
    Random::Seed(3);
    AdButton& button = Start(R"({"Type":1,"GoogleMaxNum":4,"ADItemMessages":[)" + Entry(3, "javascript:alert(1)") + "," +
                             Entry(4, "file:///etc/passwd") + "," + Entry(5, "market://details?id=five") + "," +
                             Entry(6, "intent://x#Intent;end") + "]}");
    EXPECT_EQ(AdView::RandomList, std::vector<int32_t>{5});
    EXPECT_EQ(button.m_Featured, 5);
    int lines = 0;
    for (auto& l : h->log())
        if (l.text.find("AdButton") != std::string::npos) {
            ++lines;
            EXPECT_NE(l.text.find("3 fault(s)"), std::string::npos) << l.text;
            EXPECT_NE(l.text.find("GoogleAdd"), std::string::npos) << l.text;
        }
    EXPECT_EQ(lines, 1);
}

TEST_F(PanelEdges, AnItemTakesNoTapBeforeItsPictureHasArrived) {
    server.Add("/ad/Texture/p5_p.jpg", LocalHttpServer::Route::Answer(404, "not yet"));
    AdButton& button = Start(R"({"Type":0,"GoogleList":[5],"ADItemMessages":[)" + Entry(5, "market://details?id=five") + "]}");
    button.OnClick(*button._Button);
    // A retry delay above zero means the picture's request has already failed, so the tap below
    // meets an item that exists but has no picture.
    ASSERT_TRUE(FramesUntil([&] { return Items().size() == 1 && Items()[0]->m_RetryDelay > 0; }));
    AdItem& item = *Items()[0];
    ASSERT_TRUE(item._Loading);
    item.OnClick();
    h->Frame();
    EXPECT_FALSE(GateUp()) << "nothing to see yet, nothing to open";
}

// Id 7 is the app's own, so it is dropped from the list: nothing is featured (-1), and the panel
// still opens, only empty.
TEST_F(PanelEdges, AListOfOnlyTheAppItselfShowsNoItem) {
    AdButton& button = Start(R"({"Type":0,"GoogleList":[7],"ADItemMessages":[)" + Entry(7, "market://details?id=self") + "]}");
    EXPECT_EQ(button.m_Featured, -1);
    button.OnClick(*button._Button);
    h->Seconds(0.5);
    ASSERT_EQ(Scene::Get().FindObjectsOfType<AdView>().size(), 1u);
    EXPECT_TRUE(Items().empty());
}

TEST_F(PanelEdges, AClickOnceTheNetworkHasGoneSoundsButOpensNoPanel) {
    AdButton& button = Start(R"({"Type":0,"GoogleList":[5],"ADItemMessages":[)" + Entry(5, "market://details?id=five") + "]}");
    // Set after Start, so the feed was read while the network was up and the button is listening;
    // only the click meets the lost network.
    Network::SetOverride(NetworkReachability::NotReachable);
    button.OnClick(*button._Button);
    h->Frames(3);
    EXPECT_EQ(Heard("button_press"), 1);
    EXPECT_TRUE(Scene::Get().FindObjectsOfType<AdView>().empty());
}

}  // namespace
}  // namespace sr::test
