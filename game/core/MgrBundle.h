#pragma once
// Asset bundles from the streaming-assets folder, one "<name>.bundle" per template or streamed
// scene: loaded by name (plainly or through the download cache), kept while loaded, asked for
// single assets, unloaded again. Every load is a routine the caller starts; results come
// through callbacks, and a failed load logs its error and never calls back.
//
//   StartRoutine(App::MgrBundle().IE_LoadAsset<Document>("bus-1", "bus-1",
//       [](std::shared_ptr<const Document> doc) { ... }, true));
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/bundle/BundleAsset.h"
#include "engine/bundle/BundleNaming.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/platform/Application.h"

namespace sr {

class AssetBundle;

class MgrBundle : public Component {
public:
    using InitHandler = std::function<void(std::shared_ptr<BundleAsset>)>;
    template <class T>
    using InitHandlerOf = std::function<void(std::shared_ptr<const T>)>;

    // Bundles loaded and not yet unloaded, by name.
    std::map<std::string, std::shared_ptr<AssetBundle>> m_Bundlers;
    static constexpr std::string_view m_FileSuffix = BundleNaming::kExtension;  // shared with scene streams
    std::string m_URL;  // the streaming-assets folder as an address, ending in "/"

    // What m_URL is on a platform: "file://<streaming>/" at creation; from the first frame
    // Android's streaming path, already an address inside the package, goes without "file://".
    static std::string StreamingURL(RuntimePlatform platform, bool started);
    // m_URL + name + m_FileSuffix; "" (and an error) for a name that is not a plain file name.
    std::string AddressOf(const std::string& bundleName) const;

    bool Contains(const std::string& bundleName) const;

    Routine IE_LoadBundle(std::string bundleName);
    Routine IE_LoadCacheBundle(std::string bundleName);  // through the download cache, version 0

    // One asset, loading its bundle first when needed; autoUnload unloads the bundle (keeping
    // what was taken from it) after the callback, also when the asset was missing.
    Routine IE_LoadAsset(std::string bundleName, std::string objectName, InitHandler initHandler, bool autoUnload);
    Routine IE_LoadCacheAsset(std::string bundleName, std::string objectName, InitHandler initHandler,
                              bool autoUnload);
    // The same with the asset read on the bundle worker.
    Routine IE_LoadAssetAsync(std::string bundleName, std::string objectName, InitHandler initHandler,
                              bool autoUnload);
    Routine IE_LoadCacheAssetAsync(std::string bundleName, std::string objectName, InitHandler initHandler,
                                   bool autoUnload);

    // The generic forms ask for an asset of kind T (Document: templates and scenes).
    template <class T>
    Routine IE_LoadAsset(std::string bundleName, std::string objectName, InitHandlerOf<T> initHandler,
                         bool autoUnload) {
        return Load(std::move(bundleName), std::move(objectName), AssetKindOf<T>::value, As<T>(std::move(initHandler)),
                    autoUnload, false, false);
    }
    template <class T>
    Routine IE_LoadCacheAsset(std::string bundleName, std::string objectName, InitHandlerOf<T> initHandler,
                              bool autoUnload) {
        return Load(std::move(bundleName), std::move(objectName), AssetKindOf<T>::value, As<T>(std::move(initHandler)),
                    autoUnload, true, false);
    }
    template <class T>
    Routine IE_LoadAssetAsync(std::string bundleName, std::string objectName, InitHandlerOf<T> initHandler,
                              bool autoUnload) {
        return Load(std::move(bundleName), std::move(objectName), AssetKindOf<T>::value, As<T>(std::move(initHandler)),
                    autoUnload, false, true);
    }
    template <class T>
    Routine IE_LoadCacheAssetAsync(std::string bundleName, std::string objectName, InitHandlerOf<T> initHandler,
                                   bool autoUnload) {
        return Load(std::move(bundleName), std::move(objectName), AssetKindOf<T>::value, As<T>(std::move(initHandler)),
                    autoUnload, true, true);
    }

    // Unloads a loaded bundle and forgets it; force also destroys every asset taken from it.
    void Unload(const std::string& bundleName, bool force);
    void Clear(bool force);

    void Awake() override;
    void Start() override;
    void Reflect(Fields& f) override;

private:
    // The one asset load behind every IE_Load*Asset* form.
    Routine Load(std::string bundleName, std::string objectName, AssetKind kind, InitHandler initHandler,
                 bool autoUnload, bool cache, bool async);
    Routine FetchBundle(std::string bundleName, bool cache);
    // Runs a routine on this manager, so it outlives the caller's scene, and waits for its end.
    Routine RunHere(Routine routine);

    template <class T>
    static InitHandler As(InitHandlerOf<T> handler);
};

// Documents: the asset parsed as a template or scene; no callback when it does not parse.
template <>
MgrBundle::InitHandler MgrBundle::As<Document>(InitHandlerOf<Document> handler);

}  // namespace sr
