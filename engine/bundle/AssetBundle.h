#pragma once
// Asset bundles: one zip archive per template or streamed scene, named "<name>.bundle" in the
// streaming-assets folder, opened from the bytes of a web request (file:// on the desktop):
//
//   auto req = WebRequest::Get(AssetBundle::AddressOf("bus-1"));
//   co_await req;
//   if (auto bundle = req->assetBundle())
//       if (auto asset = bundle->LoadAsset("bus-1", AssetKind::Document)) use(asset->document());
//
// Asset names are entry paths with or without their extension. A damaged or missing archive,
// a missing entry or an unsafe name is an error in the log and a null result, nothing more.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/bundle/AssetBundleRequest.h"
#include "engine/bundle/BundleAsset.h"
#include "engine/bundle/BundleNaming.h"

namespace sr {

class AssetBundle : public std::enable_shared_from_this<AssetBundle> {
public:
    // Opens an archive from its bytes; null and an error in the log if it is not a sound one.
    static std::shared_ptr<AssetBundle> FromMemory(std::vector<uint8_t> bytes, std::string name);
    // "file://<streaming folder>/<name>.bundle"; "" (and an error) for an unsafe name.
    static std::string AddressOf(std::string_view bundleName);

    ~AssetBundle();

    const std::string& name() const { return m_name; }
    bool unloaded() const;
    std::vector<std::string> GetAllAssetNames() const;  // entry paths, in archive order
    bool Contains(std::string_view assetName, AssetKind kind = AssetKind::Any) const;

    // Reads an asset now.
    std::shared_ptr<BundleAsset> LoadAsset(std::string_view assetName, AssetKind kind = AssetKind::Any);
    // Reads it on the job queue; a routine can co_await the request.
    std::shared_ptr<AssetBundleRequest> LoadAssetAsync(std::string_view assetName, AssetKind kind = AssetKind::Any,
                                                       AssetBundleRequest::Callback onDone = {});

    // Closes the archive. true also destroys every asset taken from it that is still alive.
    void Unload(bool unloadAllLoadedObjects);

    // Bundles opened and not yet unloaded, oldest first. Scene loading looks for a streamed
    // scene ("<scene>.json" in "<scene>.bundle") here before the built-in scenes.
    static std::vector<std::shared_ptr<AssetBundle>> GetAllLoadedAssetBundles();
    // The first open bundle's asset of that name and kind; null, quietly, if none has it.
    static std::shared_ptr<BundleAsset> LoadFromOpenBundles(std::string_view assetName, AssetKind kind);

    // Asynchronous reads not yet delivered (they end with the job queue's delivery).
    static size_t pendingCount();

    struct Archive;  // the open zip, shared with pending reads

private:
    AssetBundle() = default;
    // The entry for a name, or -1.
    int64_t Find(std::string_view assetName, AssetKind kind) const;
    std::shared_ptr<BundleAsset> Taken(std::shared_ptr<BundleAsset> asset);

    std::string m_name;
    std::shared_ptr<Archive> m_archive;
    std::vector<std::string> m_entries;  // safe entry names
    std::vector<int64_t> m_indices;      // their indices in the archive
    std::vector<std::weak_ptr<BundleAsset>> m_taken;
};

}  // namespace sr
