/*
 * Fetches asset archives by name, keeps the loaded ones in m_Bundlers and reads single assets out
 * of them for callbacks. The asset routines all end in Load, which has FetchBundle fill the map
 * when the name is absent and then runs itself again to read. Both steps go through RunHere, so
 * they belong to this component and not to whoever asked. Awake has to set m_URL before an address
 * is built. A failed step ends its routine early, without the callback.
 */
#include "game/core/MgrBundle.h"

#include "engine/bundle/AssetBundle.h"
#include "engine/core/Document.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/net/WebRequest.h"

namespace sr {

SR_COMPONENT(MgrBundle);

namespace {

// Marks a routine as over when its frame goes, whether it ran to its end or was stopped.
struct EndMark {
    std::shared_ptr<bool> over;
    explicit EndMark(std::shared_ptr<bool> o) : over(std::move(o)) {}
    // Moving empties the source, so the marks passed along on the way into the coroutine do not
    // raise the flag when they die.
    EndMark(EndMark&& o) noexcept : over(std::move(o.over)) {}
    EndMark(const EndMark&) = delete;
    ~EndMark() {
        if (over) *over = true;
    }
};

// The mark is a by-value parameter, so it lives in the coroutine frame and is destroyed with it.
Routine Tracked(Routine routine, EndMark mark) {
    co_await routine;
    (void)mark;
}

}  // namespace

void MgrBundle::Reflect(Fields& f) { f.state("m_URL", m_URL); }

std::string MgrBundle::StreamingURL(RuntimePlatform platform, bool started) {
    const std::string folder = Resources::streamingDir() + "/";
    if (started && platform == RuntimePlatform::Android) return folder;
    return "file://" + folder;
}

void MgrBundle::Awake() { m_URL = StreamingURL(Application::platform(), false); }
void MgrBundle::Start() { m_URL = StreamingURL(Application::platform(), true); }

// An empty result means a refused name, and FetchBundle tests for it. Otherwise "bus-1" gives
// m_URL, then "bus-1", then the suffix.
std::string MgrBundle::AddressOf(const std::string& bundleName) const {
    // The name becomes part of a file address: nothing may step out of the folder.
    if (!BundleNaming::IsSafeBundleName(bundleName)) {
        Log::Error("MgrBundle: \"" + bundleName + "\" is not a bundle name");
        return {};
    }
    return m_URL + bundleName + std::string(m_FileSuffix);
}

bool MgrBundle::Contains(const std::string& bundleName) const { return m_Bundlers.count(bundleName) > 0; }

Routine MgrBundle::IE_LoadBundle(std::string bundleName) { return FetchBundle(std::move(bundleName), false); }
Routine MgrBundle::IE_LoadCacheBundle(std::string bundleName) { return FetchBundle(std::move(bundleName), true); }

// The outcome is read from the map: the routine also ends normally on failure, so Load asks
// Contains afterwards. The name is taken by value because the frame outlives the caller's
// argument.
Routine MgrBundle::FetchBundle(std::string bundleName, bool cache) {
    if (Contains(bundleName)) co_return;
    const std::string url = AddressOf(bundleName);
    if (url.empty()) co_return;
    // Held by this frame only: a routine abandoned while waiting drops and so aborts it.
    std::shared_ptr<WebRequest> request = cache ? WebRequest::LoadFromCacheOrDownload(url, 0) : WebRequest::Get(url);
    co_await request;
    if (!request->error().empty()) {
        Log::Error(request->error());
        co_return;
    }
    std::shared_ptr<AssetBundle> bundle = request->assetBundle();  // a damaged archive is logged there
    if (!bundle) co_return;
    // The name is checked again because another fetch of it may have ended during the wait. The
    // entry already in the map stays, and the later archive is let go.
    if (Contains(bundleName)) {
        bundle->Unload(false);  // another load finished first
        co_return;
    }
    m_Bundlers.emplace(bundleName, std::move(bundle));
}

// Starts the routine on this component and polls a shared flag until EndMark raises it. Since the
// flag is raised by destruction, a stopped routine also releases the waiter.
Routine MgrBundle::RunHere(Routine routine) {
    auto over = std::make_shared<bool>(false);
    StartRoutine(Tracked(std::move(routine), EndMark(over)));
    // A named awaiter: GCC 12 destroys a temporary one with captures twice inside co_await.
    Until ended{[over] { return *over; }};
    co_await ended;
}

Routine MgrBundle::IE_LoadAsset(std::string bundleName, std::string objectName, InitHandler initHandler,
                                bool autoUnload) {
    // The last two arguments are cache and async; the four public forms differ only in these.
    return Load(std::move(bundleName), std::move(objectName), AssetKind::Any, std::move(initHandler), autoUnload,
                false, false);
}
Routine MgrBundle::IE_LoadCacheAsset(std::string bundleName, std::string objectName, InitHandler initHandler,
                                     bool autoUnload) {
    return Load(std::move(bundleName), std::move(objectName), AssetKind::Any, std::move(initHandler), autoUnload,
                true, false);
}
Routine MgrBundle::IE_LoadAssetAsync(std::string bundleName, std::string objectName, InitHandler initHandler,
                                     bool autoUnload) {
    return Load(std::move(bundleName), std::move(objectName), AssetKind::Any, std::move(initHandler), autoUnload,
                false, true);
}
Routine MgrBundle::IE_LoadCacheAssetAsync(std::string bundleName, std::string objectName, InitHandler initHandler,
                                          bool autoUnload) {
    return Load(std::move(bundleName), std::move(objectName), AssetKind::Any, std::move(initHandler), autoUnload,
                true, true);
}

Routine MgrBundle::Load(std::string bundleName, std::string objectName, AssetKind kind, InitHandler initHandler,
                        bool autoUnload, bool cache, bool async) {
    auto found = m_Bundlers.find(bundleName);
    if (found == m_Bundlers.end()) {
        // The name is copied here, not moved, because the check and the second pass below still
        // need it.
        co_await RunHere(FetchBundle(bundleName, cache));
        if (!Contains(bundleName)) co_return;  // the load failed and said why
        // The bundle is here now: the plain form reads it without touching a file again.
        co_await RunHere(Load(std::move(bundleName), std::move(objectName), kind, std::move(initHandler), autoUnload,
                              false, async));
        co_return;
    }
    // This local pointer keeps the bundle object alive across the asynchronous read, even if
    // Unload drops its map entry meanwhile. The iterator is not used again after this line.
    std::shared_ptr<AssetBundle> bundle = found->second;
    std::shared_ptr<BundleAsset> asset;
    if (async) {
        std::shared_ptr<AssetBundleRequest> read = bundle->LoadAssetAsync(objectName, kind);
        co_await read;
        asset = read->asset();
    } else {
        asset = bundle->LoadAsset(objectName, kind);
    }
    // The callback comes before the unload, so the bundle is still loaded while it runs. Without
    // an asset the callback is skipped but the unload is not.
    if (asset && initHandler) initHandler(asset);
    if (autoUnload) Unload(bundleName, false);
}

// The entry leaves the map before the bundle is unloaded, so a lookup finds either a loaded bundle
// or none. An unknown name does nothing.
void MgrBundle::Unload(const std::string& bundleName, bool force) {
    auto found = m_Bundlers.find(bundleName);
    if (found == m_Bundlers.end()) return;
    std::shared_ptr<AssetBundle> bundle = std::move(found->second);
    m_Bundlers.erase(found);
    bundle->Unload(force);
}

void MgrBundle::Clear(bool force) {
    auto bundles = std::move(m_Bundlers);
    // A moved-from map has no guaranteed content, so it is emptied explicitly.
    m_Bundlers.clear();
    for (auto& [name, bundle] : bundles) bundle->Unload(force);
}

template <>
MgrBundle::InitHandler MgrBundle::As<Document>(InitHandlerOf<Document> handler) {
    // An empty handler stays empty rather than being wrapped, so the test in Load still sees that
    // there is nothing to call.
    if (!handler) return {};
    return [handler = std::move(handler)](std::shared_ptr<BundleAsset> asset) {
        if (auto doc = asset->document()) handler(doc);
    };
}

}  // namespace sr
