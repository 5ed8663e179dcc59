// MgrBundle: bundles from the streaming folder, plainly and through the download cache,
// assets read at once or on the bundle worker.
#include <gtest/gtest.h>

#include "AssetFixture.h"
#include "engine/bundle/AssetBundle.h"
#include "engine/core/Document.h"
#include "engine/core/Scene.h"
#include "engine/net/WebRequest.h"
#include "game/core/MgrBundle.h"

namespace sr {

// Makes the type known by the name that the templates' JSON uses. It stands in the namespace that
// declares TemplateProbe, outside the unnamed one.
SR_COMPONENT(TemplateProbe);

namespace {

// The four loading methods share one signature, so a member pointer lets each test run against all
// of them. The async flag marks those that may answer later even when the bundle is already
// loaded.
struct LoadForm {
    const char* name;
    Routine (MgrBundle::*load)(std::string, std::string, MgrBundle::InitHandler, bool);
    bool async;
};
const LoadForm kForms[] = {
    {"LoadAsset", &MgrBundle::IE_LoadAsset, false},
    {"LoadCacheAsset", &MgrBundle::IE_LoadCacheAsset, false},
    {"LoadAssetAsync", &MgrBundle::IE_LoadAssetAsync, true},
    {"LoadCacheAssetAsync", &MgrBundle::IE_LoadCacheAssetAsync, true},
};

class BundleLoads : public AssetTest, public ::testing::WithParamInterface<LoadForm> {
protected:
    // Starts a load on a scene entity, as callers do; counts the calls back.
    void Start(const std::string& bundle, const std::string& asset, bool autoUnload) {
        Entity* caller = Entity::Create("caller");
        auto* probe = caller->AddComponent<TemplateProbe>();
        // Applies the member pointer to the one MgrBundle; the routine itself runs on the caller's
        // probe.
        probe->StartRoutine((App::MgrBundle().*GetParam().load)(
            bundle, asset, [this](std::shared_ptr<BundleAsset> a) { got.push_back(a); }, autoUnload));
    }
    // One entry for each call back, so its size also tells whether a handler was called twice or
    // not at all.
    std::vector<std::shared_ptr<BundleAsset>> got;
};

TEST_P(BundleLoads, AMissingBundleIsLoadedForItsAssetAndUnloadedAfter) {
    MgrBundle& bundles = App::MgrBundle();
    Start("dino_1", "dino_1", true);
    EXPECT_TRUE(got.empty());  // a file read takes frames
    ASSERT_TRUE(RunUntil([&] { return !got.empty(); }));
    // Leaves time for the unload, and for a second call back that should not come.
    Settle();
    ASSERT_EQ(got.size(), 1u);
    // The asset was asked for without its extension but reports the full entry name.
    EXPECT_EQ(got[0]->name(), "dino_1.json");
    EXPECT_FALSE(bundles.Contains("dino_1"));
    EXPECT_FALSE(got[0]->destroyed());  // what was taken outlives the unload
    ASSERT_TRUE(got[0]->document());
    EXPECT_EQ(h.CountLog(LogLevel::Error), 0);
}

TEST_P(BundleLoads, AKeptBundleServesItsOtherAssetsWithoutTheFile) {
    MgrBundle& bundles = App::MgrBundle();
    // With autoUnload false the bundle stays loaded after its first asset.
    Start("pair", "dino_1", false);
    ASSERT_TRUE(RunUntil([&] { return got.size() == 1; }));
    EXPECT_TRUE(bundles.Contains("pair"));
    // File and cache are both taken away, so the second asset can come only from the bundle held
    // in memory.
    std::filesystem::remove(folder.streaming("pair"));
    WebCache::Clear();
    Start("pair", "bus-1", false);
    if (!GetParam().async) {
        EXPECT_EQ(got.size(), 2u);  // no request at all: back before Start returns
    }
    // No form may start a request for a bundle that is already loaded, the async ones included.
    EXPECT_EQ(WebRequest::pendingCount(), 0u);
    ASSERT_TRUE(RunUntil([&] { return got.size() == 2; }));
    EXPECT_EQ(got[1]->name(), "bus-1.json");
    EXPECT_EQ(h.CountLog(LogLevel::Error), 0);
}

TEST_P(BundleLoads, ABundleThatCannotBeLoadedLogsOnceAndNeverCallsBack) {
    // A file that does not exist, one that is not an archive, and a path leading out of the
    // streaming folder. With the ending added, the last asks for App.bundle, while the folder
    // holds App.json.
    for (const char* bad : {"nothing_here", "broken", "../resources/App"}) {
        // Counted anew for each name, because the log keeps the errors of the earlier ones.
        const int before = h.CountLog(LogLevel::Error);
        Start(bad, "dino_1", true);
        Settle();
        EXPECT_TRUE(RunUntil([] { return WebRequest::pendingCount() == 0; }));
        // The request may have ended just now, so the frames after it are given a chance to log or
        // call back too.
        Settle();
        EXPECT_TRUE(got.empty()) << bad;
        EXPECT_FALSE(App::MgrBundle().Contains(bad)) << bad;
        EXPECT_EQ(h.CountLog(LogLevel::Error) - before, 1) << bad;
    }
}

TEST_P(BundleLoads, AMissingAssetStillUnloadsItsBundle) {
    Start("pair", "dino_1", false);
    ASSERT_TRUE(RunUntil([&] { return got.size() == 1; }));
    // No such entry is in the bundle, so the handler stays uncalled. The bundle was kept by the
    // first load, yet autoUnload on this one still has to close it.
    Start("pair", "dino_9", true);
    Settle();
    EXPECT_EQ(got.size(), 1u);
    EXPECT_FALSE(App::MgrBundle().Contains("pair"));
}

// The form's name becomes the end of the test's name, so a failure tells which of the four methods
// broke.
INSTANTIATE_TEST_SUITE_P(Forms, BundleLoads, ::testing::ValuesIn(kForms),
                         [](const auto& info) { return std::string(info.param.name); });

using Bundles = AssetTest;

TEST_F(Bundles, TwoLoadsOfOneBundleKeepTheFirst) {
    MgrBundle& bundles = App::MgrBundle();
    int calls = 0;
    auto* probe = Entity::Create("caller")->AddComponent<TemplateProbe>();
    // Both loads start before either file has been read, so neither finds the bundle loaded and
    // each opens its own copy.
    for (const char* asset : {"dino_1", "bus-1"})
        probe->StartRoutine(bundles.IE_LoadAsset("pair", asset, [&](std::shared_ptr<BundleAsset>) { ++calls; }, false));
    // The load that finishes second still gets its asset, although the bundle kept is the one from
    // the first.
    ASSERT_TRUE(RunUntil([&] { return calls == 2; }));
    EXPECT_EQ(bundles.m_Bundlers.size(), 1u);
    EXPECT_EQ(AssetBundle::GetAllLoadedAssetBundles().size(), 1u);  // the second copy was closed
    EXPECT_EQ(h.CountLog(LogLevel::Error), 0);
}

TEST_F(Bundles, ForcedUnloadsDestroyWhatWasTaken) {
    MgrBundle& bundles = App::MgrBundle();
    std::vector<std::shared_ptr<BundleAsset>> got;
    auto keep = [&](std::shared_ptr<BundleAsset> a) { got.push_back(a); };
    auto* probe = Entity::Create("caller")->AddComponent<TemplateProbe>();
    probe->StartRoutine(bundles.IE_LoadAsset("dino_1", "dino_1", keep, false));
    probe->StartRoutine(bundles.IE_LoadAsset("bus-1", "bus-1", keep, false));
    ASSERT_TRUE(RunUntil([&] { return got.size() == 2; }));
    bundles.Unload("nothing_loaded", true);  // nothing happens
    // Without force the bundle is forgotten but what was taken from it lives on.
    bundles.Unload("dino_1", false);
    EXPECT_FALSE(got[0]->destroyed());
    EXPECT_FALSE(bundles.Contains("dino_1"));
    bundles.Clear(true);
    EXPECT_TRUE(bundles.m_Bundlers.empty());
    EXPECT_TRUE(got[1]->destroyed());
    // dino_1 had left the manager before the forced Clear, so its asset is out of reach; the one
    // from bus-1, still held, is destroyed.
    EXPECT_FALSE(got[0]->destroyed());
}

TEST_F(Bundles, GenericLoadsHandOverDocuments) {
    // The shared pointer keeps the document alive after autoUnload has closed its bundle.
    std::shared_ptr<const Document> doc;
    auto* probe = Entity::Create("caller")->AddComponent<TemplateProbe>();
    probe->StartRoutine(App::MgrBundle().IE_LoadAssetAsync<Document>(
        "dino_1", "dino_1", [&](std::shared_ptr<const Document> d) { doc = d; }, true));
    ASSERT_TRUE(RunUntil([&] { return doc != nullptr; }));
    auto roots = Instantiate(*doc);
    // The template has two entities, but Tail is a child and only roots are returned.
    ASSERT_EQ(roots.size(), 1u);
    EXPECT_EQ(roots[0]->name, "dino_1");
}

TEST_F(Bundles, LoadsStartedOnTheRootOutliveTheirCaller) {
    // The bundle load runs on MgrBundle itself: a caller gone meanwhile does not stop it.
    Entity* caller = Entity::Create("caller");
    // StartRoutine runs to the first wait at once, so the load is under way before the caller is
    // destroyed on the next statement. The empty handler means there is nobody to call back.
    caller->AddComponent<TemplateProbe>()->StartRoutine(
        App::MgrBundle().IE_LoadAsset("dino_1", "dino_1", {}, false));
    DestroyImmediate(caller);
    ASSERT_TRUE(RunUntil([] { return App::MgrBundle().Contains("dino_1"); }));
}

struct AddressCase {
    RuntimePlatform platform;
    bool started;
    bool fileScheme;
};

TEST_F(Bundles, TheStreamingAddressDropsFileOnlyOnAndroidAfterTheFirstFrame) {
    const AddressCase cases[] = {
        {RuntimePlatform::Desktop, false, true},  {RuntimePlatform::Desktop, true, true},
        {RuntimePlatform::Android, false, true},  {RuntimePlatform::Android, true, false},
        {RuntimePlatform::IPhonePlayer, true, true},
    };
    const std::string folderUrl = Resources::streamingDir() + "/";
    for (const auto& c : cases) {
        // Platform and start state are arguments, so the Android and iPhone answers can be checked
        // on any machine.
        const std::string url = MgrBundle::StreamingURL(c.platform, c.started);
        EXPECT_EQ(url, (c.fileScheme ? "file://" : "") + folderUrl) << int(c.platform) << c.started;
    }
    MgrBundle& bundles = App::MgrBundle();
    // Lets the first frame pass, so the address below is the one used from then on.
    h.Frame();
    EXPECT_EQ(bundles.m_URL, "file://" + folderUrl);
    // A bundle's address is the folder's address, its name and the ".bundle" ending.
    EXPECT_EQ(bundles.AddressOf("bus-1"), "file://" + folderUrl + "bus-1.bundle");
}

}  // namespace
}  // namespace sr
