/*
 * Completes a request once; the callback runs last and sees it done, with its asset set.
 */
#include "engine/bundle/AssetBundleRequest.h"

#include "engine/bundle/BundleAsset.h"

namespace sr {

void AssetBundleRequest::Finish(std::shared_ptr<BundleAsset> asset) {
    if (m_done) return;
    m_done = true;
    m_asset = std::move(asset);
    if (auto cb = std::move(m_onDone)) {
        m_onDone = {};
        cb(*this);
    }
}

}  // namespace sr
