// Web requests and bundle reads awaited by routines in the running headless engine.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/EngineHarness.h"
#include "LocalHttpServer.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/net/WebRequest.h"

using namespace sr;
using sr::test::LocalHttpServer;

namespace {

// Records what a routine sees after its request, in fields that outlive the routine and can be
// read by the test.
class WebProbe : public Component {
public:
    std::string body, error;
    int resumed = 0;
    bool cameBack = false;

    // The address is taken by value: the routine is suspended while the caller's temporary string
    // is destroyed, so a reference would dangle.
    Routine IE_Fetch(std::string url, WebRequestOptions options) {
        auto req = WebRequest::Get(std::move(url), options);
        co_await req;
        cameBack = true;
        // Copied out because req is local to the routine and goes away when it ends.
        body = std::string(req->text());
        error = req->error();
        ++resumed;
    }
};
SR_COMPONENT(WebProbe);

const char* kProbe = R"({ "entities": [ { "id": 1, "name": "probe", "components": [ { "type": "WebProbe" } ] } ] })";

class RoutineWaitTest : public ::testing::Test {
protected:
    void SetUp() override {
        server.Add("/hello", LocalHttpServer::Route::Answer(200, "hello, bus"));
        server.Add("/hang", LocalHttpServer::Route::Hang());
        probe = h.Spawn(kProbe).at(0)->GetComponent<WebProbe>();
        ASSERT_TRUE(probe);
    }
    // Frames until `done`, bounded by wall time (the engine steps a virtual clock).
    bool FramesUntil(const std::function<bool()>& done, double seconds = 10) {
        // WaitFor calls the lambda on this thread, so each check first runs an engine frame,
        // followed by a 5 ms sleep when it fails.
        return server.WaitFor([&] {
            h.Frame();
            return done();
        }, seconds);
    }

    EngineHarness h;
    LocalHttpServer server;
    WebProbe* probe = nullptr;
};

TEST_F(RoutineWaitTest, RoutineResumesWithTheAnswer) {
    probe->StartRoutine(probe->IE_Fetch(server.Url("/hello"), {}));
    // The routine is suspended at its co_await, as no frame has run yet.
    EXPECT_FALSE(probe->cameBack);
    ASSERT_TRUE(FramesUntil([&] { return probe->cameBack; }));
    EXPECT_EQ(probe->body, "hello, bus");
    EXPECT_EQ(probe->error, "");
    // Further frames would expose a second resume, which the counter records and cameBack could
    // not.
    h.Frames(3);
    EXPECT_EQ(probe->resumed, 1);
}

TEST_F(RoutineWaitTest, DestroyingTheWaitingEntityCancelsTheTransfer) {
    WebRequestOptions options;
    // Longer than the 10 s and 5 s bounds below, so a timeout can't be what closes the connection.
    options.timeoutSeconds = 60;
    probe->StartRoutine(probe->IE_Fetch(server.Url("/hang"), options));
    // Once the hit is counted the server has read the request, so the entity is destroyed in the
    // middle of a transfer.
    ASSERT_TRUE(FramesUntil([&] { return server.Hits("/hang") == 1; }));
    // Taken before the destroy, so that it can show afterwards that the entity is gone.
    Ref<Entity> owner(&probe->entity());
    Destroy(&probe->entity());
    h.Frame();
    EXPECT_FALSE(owner);
    EXPECT_TRUE(FramesUntil([&] { return server.Disconnects() == 1; }, 5));
    EXPECT_EQ(WebRequest::pendingCount(), 0u);
}

}  // namespace
