#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "TempDir.h"
#include "bundle_packer.h"
#include "engine/bundle/AssetBundle.h"
#include "engine/core/Document.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/net/WebRequest.h"
#include "engine/jobs/JobQueue.h"

namespace fs = std::filesystem;
using namespace sr;

namespace {

using Clock = std::chrono::steady_clock;

// Delivers queued jobs on the calling thread, since a plain sleep would never let the operation
// finish. Returns false when the deadline passes first, so callers must check the result.
template <class Op>
bool Pump(const std::shared_ptr<Op>& op, double seconds = 10) {
    auto end = Clock::now() + std::chrono::duration<double>(seconds);
    while (!op->isDone() && Clock::now() < end) {
        JobQueue::Deliver();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return op->isDone();
}

std::vector<uint8_t> Bytes(std::string_view s) { return {s.begin(), s.end()}; }

const char* kBusTemplate = R"({ "entities": [ { "id": 1, "name": "bus-1", "components": [] } ] })";

class AssetBundleTest : public ::testing::Test {
protected:
    // Collects error texts only; messages of other levels would upset the exact counts the tests
    // make.
    void SetUp() override {
        Log::SetEcho(false);
        m_log = Log::OnMessage().Connect([this](LogLevel level, const std::string& text, const std::string&) {
            if (level == LogLevel::Error) errors.push_back(text);
        });
        picture.resize(3000);
        // A byte pattern that repeats every 256 bytes: 3, 10, 17 and so on, wrapping at 256. It
        // makes a slice of the picture recognisable inside the archive.
        for (size_t i = 0; i < picture.size(); ++i) picture[i] = uint8_t(i * 7 + 3);
        // Two entries share the stem bus-1, so a lookup without extension has to go by kind. The
        // same picture is stored twice, which the checksum test relies on.
        Pack("bus-1", {{"bus-1.json", "", Bytes(kBusTemplate)},
                       {"bus-1.png", "", picture},
                       {"readme.txt", "", Bytes("Honk honk!")},
                       {"Textures/wheel.png", "", picture}});
    }
    // The log callback holds a pointer to this fixture, so it is cut off before the fixture is
    // destroyed.
    void TearDown() override {
        m_log.Disconnect();
    }

    // Uses EXPECT because ASSERT cannot be used in a function that returns a value. The path comes
    // back even when packing failed.
    fs::path Pack(const std::string& name, std::vector<tools::BundleEntry> entries) {
        fs::path out = dir / (name + ".bundle");
        std::string error;
        EXPECT_TRUE(tools::PackBundle(out.string(), std::move(entries), error)) << error;
        return out;
    }
    // Checks only that the request finished, not that it succeeded, so a missing file can be
    // fetched too.
    std::shared_ptr<WebRequest> Fetch(const fs::path& file) {
        auto req = WebRequest::Get("file://" + file.string());
        EXPECT_TRUE(Pump(req));
        return req;
    }
    // May return null after a failed fetch, so callers assert on the bundle before using it.
    std::shared_ptr<AssetBundle> Open(const std::string& name) {
        auto req = Fetch(dir / (name + ".bundle"));
        EXPECT_TRUE(req->succeeded()) << req->error();
        return req->assetBundle();
    }

    TempDir dir{"bundle"};
    std::vector<uint8_t> picture;
    std::vector<std::string> errors;
    Connection m_log;
};

TEST_F(AssetBundleTest, ReadsAssetsByNameAndKind) {
    auto bundle = Open("bus-1");
    ASSERT_TRUE(bundle);
    EXPECT_EQ(bundle->name(), "bus-1");
    // Names come back in byte order, not in packing order: capital T sorts before lower-case b.
    EXPECT_EQ(bundle->GetAllAssetNames(),
              (std::vector<std::string>{"Textures/wheel.png", "bus-1.json", "bus-1.png", "readme.txt"}));

    auto doc = bundle->LoadAsset("bus-1", AssetKind::Document);
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->name(), "bus-1.json");
    ASSERT_TRUE(doc->document());
    auto pic = bundle->LoadAsset("bus-1", AssetKind::Texture);
    ASSERT_TRUE(pic);
    EXPECT_EQ(pic->bytes(), picture);
    // A name works with or without its extension.
    EXPECT_EQ(bundle->LoadAsset("readme")->text(), "Honk honk!");
    EXPECT_EQ(bundle->LoadAsset("readme.txt")->text(), "Honk honk!");
    EXPECT_EQ(bundle->LoadAsset("Textures/wheel")->bytes(), picture);
    EXPECT_TRUE(errors.empty());

    EXPECT_TRUE(bundle->Contains("bus-1", AssetKind::Texture));
    EXPECT_FALSE(bundle->Contains("bus-1", AssetKind::Audio));
    EXPECT_FALSE(bundle->LoadAsset("bus-2"));
    EXPECT_FALSE(bundle->LoadAsset("readme", AssetKind::Document));
    // The two failed loads log one error each; the Contains call that answered false adds none.
    EXPECT_EQ(errors.size(), 2u);
    // Parent steps, absolute paths, backslashes, an empty name and a line break. Contains turns
    // them down silently, while LoadAsset logs exactly one error for each.
    for (std::string bad : {"../bus-1.json", "/readme.txt", "Textures/../readme.txt", "Textures\\wheel.png", "",
                            "readme\n[error] forged"}) {
        SCOPED_TRACE(bad);
        errors.clear();
        EXPECT_FALSE(bundle->Contains(bad));
        EXPECT_FALSE(bundle->LoadAsset(bad));
        ASSERT_EQ(errors.size(), 1u);
        // A line break copied from the name into the message would make one error look like two
        // log lines.
        EXPECT_EQ(errors[0].find('\n'), std::string::npos);
    }
}

TEST_F(AssetBundleTest, AsynchronousReadsArriveOnALaterFrame) {
    auto bundle = Open("bus-1");
    ASSERT_TRUE(bundle);
    int calls = 0;
    auto req = bundle->LoadAssetAsync("Textures/wheel", AssetKind::Any, [&](AssetBundleRequest& r) {
        ++calls;
        EXPECT_TRUE(r.isDone());
    });
    // Gives the read ample time to finish in the background. Nothing calls Deliver meanwhile, so
    // the request must still be open.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(req->isDone()) << "results wait for the main thread";
    ASSERT_TRUE(Pump(req));
    EXPECT_EQ(calls, 1);
    ASSERT_TRUE(req->asset());
    EXPECT_EQ(req->asset()->bytes(), picture);

    // A missing asset is still a finished request: it completes with a null asset and one logged
    // error.
    auto missing = bundle->LoadAssetAsync("nothing");
    EXPECT_FALSE(missing->isDone());
    ASSERT_TRUE(Pump(missing));
    EXPECT_FALSE(missing->asset());
    EXPECT_EQ(errors.size(), 1u);

    // A request nobody holds any more is dropped quietly.
    bundle->LoadAssetAsync("readme", AssetKind::Any, [&](AssetBundleRequest&) { ++calls; });
    // Waiting for this later request gives the dropped one its chance to arrive; calls staying at
    // 1 shows its callback never ran.
    auto last = bundle->LoadAssetAsync("readme");
    ASSERT_TRUE(Pump(last));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(AssetBundle::pendingCount(), 0u);
}

// Runs the same steps twice, because force decides only the fate of assets already taken; the
// bundle itself closes either way.
TEST_F(AssetBundleTest, UnloadKeepsOrDestroysWhatWasTaken) {
    for (bool force : {false, true}) {
        SCOPED_TRACE(force ? "Unload(true)" : "Unload(false)");
        auto bundle = Open("bus-1");
        ASSERT_TRUE(bundle);
        auto asset = bundle->LoadAsset("bus-1", AssetKind::Document);
        ASSERT_TRUE(asset);
        // Takes a second hold on the document before the unload, to show that it outlives even the
        // destroyed asset.
        auto doc = asset->document();
        ASSERT_TRUE(doc);
        // Still in flight when the bundle unloads. It must finish in both cases; a forced unload
        // must leave it without an asset, and otherwise either outcome is accepted.
        auto pending = bundle->LoadAssetAsync("readme");

        bundle->Unload(force);
        EXPECT_TRUE(bundle->unloaded());
        EXPECT_TRUE(bundle->GetAllAssetNames().empty());
        EXPECT_EQ(asset->destroyed(), force);
        EXPECT_EQ(asset->bytes().empty(), force);
        EXPECT_EQ(asset->document() == nullptr, force);
        EXPECT_FALSE(doc->root.IsNull()) << "a document already handed out stays with its holder";

        errors.clear();
        EXPECT_FALSE(bundle->LoadAsset("readme"));
        EXPECT_EQ(errors.size(), 1u);
        ASSERT_TRUE(Pump(pending));
        if (force) {
            EXPECT_FALSE(pending->asset());
        }
        bundle->Unload(true);  // a second unload does nothing
        // After Unload(false), a later Unload(true) must not reach back and destroy the asset.
        EXPECT_EQ(asset->destroyed(), force);
    }
}

TEST_F(AssetBundleTest, DamagedOrMissingArchivesAreLoggedErrors) {
    const fs::path good = dir / "bus-1.bundle";
    std::ifstream in(good, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

    std::vector<uint8_t> noise(4096);
    for (size_t i = 0; i < noise.size(); ++i) noise[i] = uint8_t((i * 2654435761u) >> 13);
    std::vector<uint8_t> truncated(bytes.begin(), bytes.begin() + bytes.size() / 2);
    // Noise, half an archive and no bytes at all must each give null and a single error that
    // carries the name passed in.
    for (const auto& broken : {noise, truncated, std::vector<uint8_t>()}) {
        errors.clear();
        EXPECT_FALSE(AssetBundle::FromMemory(broken, "broken")) << broken.size() << " bytes";
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("broken"), std::string::npos);
    }

    // A flipped byte inside a stored entry: the archive opens, that entry fails its checksum,
    // the others still read.
    auto flipped = bytes;
    // Looks for 16 picture bytes as they stand in the archive, which works only while the picture
    // is stored uncompressed. The first match is taken, so just one of the two copies is damaged.
    auto at = std::search(flipped.begin(), flipped.end(), picture.begin() + 100, picture.begin() + 116);
    ASSERT_NE(at, flipped.end());
    *at ^= 0x5a;
    errors.clear();
    auto bundle = AssetBundle::FromMemory(flipped, "flipped");
    ASSERT_TRUE(bundle);
    auto wheel = bundle->LoadAsset("Textures/wheel");
    auto pic = bundle->LoadAsset("bus-1", AssetKind::Texture);
    // Which copy comes first in the archive is left open, so the test asks only that one load
    // fails and the other succeeds.
    EXPECT_NE(!wheel, !pic) << "exactly one of the two copies was hit";
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_TRUE(bundle->LoadAsset("readme"));

    errors.clear();
    auto missing = Fetch(dir / "nowhere.bundle");
    EXPECT_FALSE(missing->error().empty());
    EXPECT_FALSE(missing->assetBundle());
    EXPECT_FALSE(missing->assetBundle()) << "asking again logs nothing new";
    EXPECT_EQ(errors.size(), 1u);
}

// Having title.bundle on disk is not enough: the scene is found only between Open and Unload.
TEST_F(AssetBundleTest, StreamedScenesAreFoundInOpenBundlesOnly) {
    Pack("title", {{"title.json", "", Bytes(kBusTemplate)}});
    EXPECT_FALSE(AssetBundle::LoadFromOpenBundles("title", AssetKind::Document));
    auto bundle = Open("title");
    ASSERT_TRUE(bundle);
    auto scene = AssetBundle::LoadFromOpenBundles("title", AssetKind::Document);
    ASSERT_TRUE(scene);
    EXPECT_TRUE(scene->document());
    // The list of open bundles is shared by the whole process, so a bundle left open by another
    // test would break this count.
    EXPECT_EQ(AssetBundle::GetAllLoadedAssetBundles().size(), 1u);
    bundle->Unload(false);
    EXPECT_FALSE(AssetBundle::LoadFromOpenBundles("title", AssetKind::Document));
    EXPECT_TRUE(AssetBundle::GetAllLoadedAssetBundles().empty());
    EXPECT_TRUE(errors.empty()) << "looking is quiet";
}

TEST_F(AssetBundleTest, AddressesStayInTheStreamingFolder) {
    EXPECT_EQ(AssetBundle::AddressOf("bus-1"), "file://" + Resources::streamingDir() + "/bus-1.bundle");
    for (std::string bad : {"../bus-1", "a/b", ".hidden", "", "bus 1", "c:evil"}) {
        errors.clear();
        // A refused name gives an empty address and one error, so no request can be built from it.
        EXPECT_EQ(AssetBundle::AddressOf(bad), "") << bad;
        EXPECT_EQ(errors.size(), 1u);
    }
}

TEST_F(AssetBundleTest, PackerRefusesUnsafeOrRepeatedNames) {
    std::string error;
    for (std::string bad : {"../x.txt", "/abs.txt", "a//b.txt", "a\\b.txt"}) {
        EXPECT_FALSE(tools::PackBundle((dir / "bad.bundle").string(), {{bad, "", Bytes("x")}}, error)) << bad;
        // A refusal must not leave a half-written archive behind.
        EXPECT_FALSE(fs::exists(dir / "bad.bundle"));
    }
    EXPECT_FALSE(tools::PackBundle((dir / "bad.bundle").string(), {{"a.txt", "", Bytes("1")}, {"a.txt", "", Bytes("2")}}, error));
    // Same input, same archive.
    auto one = Pack("one", {{"b.txt", "", Bytes("bee")}, {"a.txt", "", Bytes("ay")}});
    // The same entries in the opposite order; the packer must not let the caller's order show in
    // the archive.
    auto two = Pack("two", {{"a.txt", "", Bytes("ay")}, {"b.txt", "", Bytes("bee")}});
    std::ifstream a(one, std::ios::binary), b(two, std::ios::binary);
    // With both ends given, equal compares lengths too, so an archive that is merely a prefix of
    // the other fails.
    EXPECT_TRUE(std::equal(std::istreambuf_iterator<char>(a), {}, std::istreambuf_iterator<char>(b), {}));
}

}  // namespace
