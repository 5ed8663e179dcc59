// A bundle fetched through the download cache and read asynchronously, awaited by a routine
// in the running headless engine, the way scene streams and template loads use it.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "support/EngineHarness.h"
#include "bundle_packer.h"
#include "engine/bundle/AssetBundle.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/net/WebCache.h"
#include "engine/net/WebRequest.h"

namespace fs = std::filesystem;
using namespace sr;

namespace {

// Runs the load as a routine on a spawned component and keeps the outcome in public fields for the
// test to read.
class BundleProbe : public Component {
public:
    std::string text;
    bool fromCache = false;
    int finished = 0;

    // The strings are taken by value because the routine outlives the call: a reference to the
    // caller's temporary would dangle after the first co_await.
    Routine IE_Load(std::string url, std::string asset) {
        auto req = WebRequest::LoadFromCacheOrDownload(std::move(url), 0);
        co_await req;
        fromCache = req->fromCache();
        auto bundle = req->assetBundle();
        if (bundle) {
            auto read = bundle->LoadAssetAsync(asset);
            co_await read;
            // Copies the text out, so the result does not depend on the asset or the bundle after
            // the unload.
            if (read->asset()) text = std::string(read->asset()->text());
            bundle->Unload(false);
        }
        // Outside the if, so a failed load counts as finished too and the waiting test does not
        // run into its deadline.
        ++finished;
    }
};
// Registers the type under its name, which the JSON given to Spawn refers to.
SR_COMPONENT(BundleProbe);

TEST(BundleRoutine, CachedBundleReadsTheCacheTheSecondTime) {
    EngineHarness h;
    WebCache::SetDirectory(h.TempPath("cache"));
    const fs::path file = h.TempPath("greetings.bundle");
    std::string error;
    ASSERT_TRUE(tools::PackBundle(file.string(), {{"hello.txt", "", {'H', 'o', 'n', 'k', '!'}}}, error)) << error;
    const std::string url = "file://" + file.string();

    auto* probe = h.Spawn(R"({ "entities": [ { "id": 1, "components": [ { "type": "BundleProbe" } ] } ] })")
                      .at(0)->GetComponent<BundleProbe>();
    ASSERT_TRUE(probe);
    // The counter is not reset between runs, so n is the total expected so far: 1, 2, then 3.
    auto runOnce = [&](int n) {
        probe->StartRoutine(probe->IE_Load(url, "hello"));
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (probe->finished < n && std::chrono::steady_clock::now() < end) {
            h.Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return probe->finished == n;
    };

    ASSERT_TRUE(runOnce(1));
    EXPECT_EQ(probe->text, "Honk!");
    EXPECT_FALSE(probe->fromCache);

    // The original is gone: only the cached copy can answer now.
    fs::remove(file);
    probe->text.clear();
    ASSERT_TRUE(runOnce(2));
    EXPECT_TRUE(probe->fromCache);
    EXPECT_EQ(probe->text, "Honk!");
    EXPECT_EQ(h.CountLog(LogLevel::Error), 0);

    // With the file removed and the cache emptied, the third run has no source left, yet the
    // routine must still finish.
    WebCache::Clear();
    probe->text.clear();
    ASSERT_TRUE(runOnce(3));
    EXPECT_EQ(probe->text, "");
    EXPECT_EQ(h.CountLog(LogLevel::Error), 1) << "a missing bundle is one error in the log";
    // The cache directory is static state, so the harness's temporary path is not left set.
    WebCache::SetDirectory({});
}

}  // namespace
