/*
 * Exercises WebRequest and WebCache against a small HTTP server inside the test process, plus
 * local files in a temporary directory. Transfers run in the background, but a request becomes
 * done only when JobQueue::Deliver runs on the test's thread, so that thread stands in for the
 * engine's frame loop and each test has to pump it. The fixture gives every test its own server
 * routes and points the static cache directory into its temporary one. Server-side counts of hits
 * and disconnects show what really went over the wire, which the request object alone could not
 * prove.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "LocalHttpServer.h"
#include "TempDir.h"
#include "engine/core/Log.h"
#include "engine/net/WebCache.h"
#include "engine/net/WebRequest.h"
#include "engine/jobs/JobQueue.h"

namespace fs = std::filesystem;
using namespace sr;
using sr::test::LocalHttpServer;

namespace {

using Clock = std::chrono::steady_clock;

// Runs the main thread's side until the request is done (or the bound passes).
bool Pump(const std::shared_ptr<WebRequest>& req, double seconds = 10) {
    // A steady clock keeps the bound right even if the system time is changed during the run.
    auto end = Clock::now() + std::chrono::duration<double>(seconds);
    while (!req->isDone() && Clock::now() < end) {
        // Completion is handed over here; without this call the loop would run to its bound
        // however fast the server answered.
        JobQueue::Deliver();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return req->isDone();
}

// Unlike Pump this has no early exit: it keeps delivering for the whole time, so a callback that
// comes twice or too late gets its chance to show up.
void PumpFor(double seconds) {
    auto end = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < end) {
        JobQueue::Deliver();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

class WebRequestTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        m_log = Log::OnMessage().Connect([this](LogLevel level, const std::string& text, const std::string&) {
            if (level == LogLevel::Error) errors.push_back(text);
        });
        // The cache directory is a static setting, so it is set for each test and reset in
        // TearDown instead of leaking into the next one.
        WebCache::SetDirectory((dir / "cache").string());
        using Route = LocalHttpServer::Route;
        server.Add("/hello", Route::Answer(200, "hello, bus"));
        server.Add("/big", Route::Answer(200, std::string(5000, 'x')));
        server.Add("/big-stream", Route::Unsized(std::string(5000, 'y')));
        server.Add("/hang", Route::Hang());
        server.Add("/teapot", Route::Answer(418, "short and stout"));
        server.Add("/to-file", Route::Redirect("file:///etc/hostname"));
        server.Add("/to-hello", Route::Redirect(server.Url("/hello")));
    }
    void TearDown() override {
        // The handler captures this fixture and must not be called once the fixture is gone.
        m_log.Disconnect();
        WebCache::SetDirectory({});
    }

    LocalHttpServer server;
    TempDir dir{"net"};
    std::vector<std::string> errors;
    Connection m_log;
};

TEST_F(WebRequestTest, AnswersAndErrorsOfTheServer) {
    struct Case {
        const char* path;
        size_t maxBytes;
        long status;
        // With nullptr and an empty error text the case expects success and checks only the size
        // of 5000 bytes.
        const char* body;    // expected body, or nullptr for an error
        const char* error;   // part of the expected error text
    } cases[] = {
        {"/hello", 1 << 20, 200, "hello, bus", ""},
        {"/to-hello", 1 << 20, 200, "hello, bus", ""},
        {"/missing", 1 << 20, 404, nullptr, "HTTP 404"},
        {"/teapot", 1 << 20, 418, nullptr, "HTTP 418"},
        {"/big", 4096, 200, nullptr, "larger than the limit of 4096 bytes"},
        {"/big-stream", 4096, 200, nullptr, "larger than the limit of 4096 bytes"},
        {"/big", 5000, 200, nullptr, ""},  // exactly at the limit is fine
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        WebRequestOptions options;
        options.maxBytes = c.maxBytes;
        auto req = WebRequest::Get(server.Url(c.path), options);
        ASSERT_TRUE(Pump(req));
        if (c.body) {
            EXPECT_TRUE(req->error().empty()) << req->error();
            EXPECT_EQ(req->text(), c.body);
        } else if (*c.error) {
            EXPECT_NE(req->error().find(c.error), std::string::npos) << req->error();
            EXPECT_NE(req->error().find(c.path), std::string::npos) << "the error names the address";
            EXPECT_TRUE(req->bytes().empty());
        } else {
            EXPECT_TRUE(req->succeeded()) << req->error();
            EXPECT_EQ(req->bytes().size(), 5000u);
        }
        // The status is left unchecked only for the two cases that expect 200 together with an
        // error, where the body went over the limit.
        if (c.status != 200 || c.body || !*c.error) {
            EXPECT_EQ(req->responseCode(), c.status);
        }
        EXPECT_FLOAT_EQ(req->progress(), 1.f);
    }
}

TEST_F(WebRequestTest, ServerThatNeverAnswersTimesOut) {
    WebRequestOptions options;
    // The 0.3 seconds must be what ends the request: Pump would allow 10, and the check below
    // demands less than 5.
    options.timeoutSeconds = 0.3;
    auto start = Clock::now();
    auto req = WebRequest::Get(server.Url("/hang"), options);
    ASSERT_TRUE(Pump(req, 10));
    EXPECT_NE(req->error().find("timed out"), std::string::npos) << req->error();
    EXPECT_LT(std::chrono::duration<double>(Clock::now() - start).count(), 5.0);
    // The timeout has to close the connection too, not just mark the request as failed while the
    // transfer lives on.
    EXPECT_TRUE(server.WaitFor([&] { return server.Disconnects() == 1; }, 5));
}

TEST_F(WebRequestTest, ReadsLocalFilesAndReportsMissingOnes) {
    // The length is passed explicitly because the data holds a zero byte, where a plain C string
    // would end: 2 + 15 + 1 + 1 = 19 bytes.
    const std::string content("\x01\x02 picture bytes \x00\xff", 19);
    fs::create_directories(dir / "My Pictures");
    {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before any request reads it.
        std::ofstream(dir / "My Pictures" / "bus \xc3\xbc.bin", std::ios::binary) << content;
    }
    // The space and the two UTF-8 bytes go into the address as they are, without percent encoding.
    auto ok = WebRequest::Get("file://" + (dir / "My Pictures" / "bus \xc3\xbc.bin").string());
    auto missing = WebRequest::Get("file://" + (dir / "nothing.bin").string());
    ASSERT_TRUE(Pump(ok));
    ASSERT_TRUE(Pump(missing));
    EXPECT_TRUE(ok->succeeded()) << ok->error();
    EXPECT_EQ(ok->text(), content);
    // A file has no HTTP status, so success must be read from succeeded() and not from a 200.
    EXPECT_EQ(ok->responseCode(), 0);
    EXPECT_FALSE(missing->error().empty());
    EXPECT_NE(missing->error().find("nothing.bin"), std::string::npos);
}

TEST_F(WebRequestTest, RefusesOtherSchemesAndRedirectsIntoFiles) {
    // The last address begins with a route that exists, so only the line break in it can be the
    // reason for the refusal.
    for (const std::string& url : std::vector<std::string>{"ftp://127.0.0.1/x", "gopher://127.0.0.1/",
                                                           "javascript:alert(1)", "127.0.0.1/hello",
                                                           server.Url("/hello") + "\r\nX-Evil: 1"}) {
        SCOPED_TRACE(url);
        auto req = WebRequest::Get(url);
        EXPECT_FALSE(req->isDone()) << "even a refusal arrives on a later frame";
        ASSERT_TRUE(Pump(req));
        EXPECT_NE(req->error().find("refused address"), std::string::npos) << req->error();
        EXPECT_EQ(req->error().find_first_of("\r\n"), std::string::npos) << "no raw line breaks reach the log";
    }
    // The refusal happens before anything is sent: /hello is a live route and would have counted a
    // hit.
    EXPECT_EQ(server.Hits("/hello"), 0);

    // The scheme is checked again after a redirect; file addresses are allowed when asked for
    // directly but not when a server points to them.
    auto redirected = WebRequest::Get(server.Url("/to-file"));
    ASSERT_TRUE(Pump(redirected));
    EXPECT_FALSE(redirected->error().empty());
    EXPECT_TRUE(redirected->bytes().empty());
}

TEST_F(WebRequestTest, CallbackRunsOnceOnTheMainThreadWhenDelivered) {
    int calls = 0;
    std::thread::id where;
    auto req = WebRequest::Get(server.Url("/hello"), {}, [&](WebRequest& r) {
        ++calls;
        where = std::this_thread::get_id();
        EXPECT_TRUE(r.isDone());
        EXPECT_EQ(r.text(), "hello, bus");
    });
    ASSERT_TRUE(server.WaitFor([&] { return server.Hits("/hello") == 1; }, 5));
    // The server has the request by now, and the pause gives the answer time to arrive while
    // nothing is delivered.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(req->isDone()) << "nothing completes between frames";
    EXPECT_EQ(calls, 0);
    ASSERT_TRUE(Pump(req));
    // Further deliveries after completion would expose a second call.
    PumpFor(0.05);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(where, std::this_thread::get_id());
}

TEST_F(WebRequestTest, DroppingOrAbortingStopsTheTransfer) {
    int calls = 0;
    WebRequestOptions options;
    options.timeoutSeconds = 60;  // far beyond the bounds below: only cancelling ends these

    auto dropped = WebRequest::Get(server.Url("/hang"), options, [&](WebRequest&) { ++calls; });
    // Waiting for the hit makes sure a running transfer is cancelled, not one that has yet to
    // start.
    ASSERT_TRUE(server.WaitFor([&] { return server.Hits("/hang") == 1; }, 5));
    // This was the test's only reference, and letting go of it is enough to cancel the transfer.
    dropped.reset();
    EXPECT_TRUE(server.WaitFor([&] { return server.Disconnects() == 1; }, 5));

    auto aborted = WebRequest::Get(server.Url("/hang"), options, [&](WebRequest&) { ++calls; });
    ASSERT_TRUE(server.WaitFor([&] { return server.Hits("/hang") == 2; }, 5));
    aborted->Abort();
    // Abort finishes the request at once, with no delivery in between, and its callback is not
    // run.
    EXPECT_TRUE(aborted->isDone());
    EXPECT_EQ(aborted->error(), "aborted");
    EXPECT_TRUE(server.WaitFor([&] { return server.Disconnects() == 2; }, 5));

    PumpFor(0.2);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(WebRequest::pendingCount(), 0u);
}

TEST_F(WebRequestTest, CachedFormDownloadsOncePerVersion) {
    const std::string url = server.Url("/hello");
    auto first = WebRequest::LoadFromCacheOrDownload(url, 0);
    ASSERT_TRUE(Pump(first));
    EXPECT_TRUE(first->succeeded()) << first->error();
    EXPECT_FALSE(first->fromCache());
    EXPECT_TRUE(WebCache::IsCached(url, 0));

    auto second = WebRequest::LoadFromCacheOrDownload(url, 0);
    ASSERT_TRUE(Pump(second));
    EXPECT_TRUE(second->fromCache());
    EXPECT_EQ(second->text(), "hello, bus");
    // Still one hit, so the second answer came from disk.
    EXPECT_EQ(server.Hits("/hello"), 1);

    auto newer = WebRequest::LoadFromCacheOrDownload(url, 1);
    ASSERT_TRUE(Pump(newer));
    EXPECT_FALSE(newer->fromCache());
    EXPECT_EQ(server.Hits("/hello"), 2);

    // One entry, although versions 0 and 1 were both stored: the file is chosen by address alone,
    // so the newer version replaced the older.
    EXPECT_EQ(WebCache::Clear(), 1u);
    auto afterClear = WebRequest::LoadFromCacheOrDownload(url, 1);
    ASSERT_TRUE(Pump(afterClear));
    EXPECT_FALSE(afterClear->fromCache());
    EXPECT_EQ(server.Hits("/hello"), 3);

    // Failures are not kept.
    auto missing = WebRequest::LoadFromCacheOrDownload(server.Url("/missing"), 0);
    ASSERT_TRUE(Pump(missing));
    EXPECT_FALSE(missing->error().empty());
    EXPECT_FALSE(WebCache::IsCached(server.Url("/missing"), 0));
}

TEST_F(WebRequestTest, CacheFileNamesNeverComeFromTheAddress) {
    const std::string cacheDir = WebCache::directory();
    for (std::string url : {"http://x/../../../etc/passwd", "file:///tmp/a b/c.bundle", "https://h/%2e%2e/x?y=/z"}) {
        fs::path p = WebCache::PathFor(url);
        EXPECT_EQ(p.parent_path(), fs::path(cacheDir));
        // The name has 16 characters plus the 6 of ".cache" whatever the address, so its slashes
        // and dots cannot lead out of the directory.
        EXPECT_EQ(p.filename().string().size(), 16u + 6u) << p;
        EXPECT_EQ(p.extension(), ".cache");
    }
    // A copy stored for one address is not taken for another that lands in the same file.
    std::string error;
    const std::string path = WebCache::PathFor("http://a/");
    ASSERT_TRUE(WebCache::Write(path, "http://a/", 0, {1, 2, 3}, error)) << error;
    std::vector<uint8_t> body;
    EXPECT_TRUE(WebCache::Read(path, "http://a/", 0, 100, body));
    EXPECT_EQ(body, (std::vector<uint8_t>{1, 2, 3}));
    // The address is stored with the copy and compared on reading, as two addresses could share a
    // file name.
    EXPECT_FALSE(WebCache::Read(path, "http://b/", 0, 100, body));
    // The stored body has 3 bytes and the limit here is 2.
    EXPECT_FALSE(WebCache::Read(path, "http://a/", 0, 2, body)) << "the size limit applies to cached copies";
}

}  // namespace
