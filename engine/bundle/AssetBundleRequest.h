#pragma once
// An asynchronous read of one asset from a bundle (AssetBundle::LoadAssetAsync). The entry is
// read and unpacked as a job of the JobQueue; the request turns done on the main thread when
// the queue delivers it, where its callback runs. Dropping the last reference cancels it.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Routine.h"

namespace sr {

class BundleAsset;

class AssetBundleRequest : public AsyncOperation {
public:
    using Callback = std::function<void(AssetBundleRequest&)>;

    bool isDone() const override { return m_done; }
    // The asset, or null when the bundle has no such entry, the entry is damaged, or the bundle
    // was unloaded first (each logged as an error).
    const std::shared_ptr<BundleAsset>& asset() const { return m_asset; }
    const std::string& assetName() const { return m_name; }

    // Internal: made by AssetBundle, finished by its delivery.
    AssetBundleRequest(std::string name, Callback onDone) : m_name(std::move(name)), m_onDone(std::move(onDone)) {}
    void Finish(std::shared_ptr<BundleAsset> asset);

private:
    std::string m_name;
    Callback m_onDone;
    std::shared_ptr<BundleAsset> m_asset;
    bool m_done = false;
};

}  // namespace sr
