/*
 * Turns the raw bytes of one entry into a document at most once, on the first request, and answers
 * null after Destroy.
 */
#include "engine/bundle/BundleAsset.h"

#include "engine/core/Document.h"

namespace sr {

BundleAsset::BundleAsset(std::string bundleName, std::string entryName, std::vector<uint8_t> bytes)
    : m_bundle(std::move(bundleName)),
      m_entry(std::move(entryName)),
      m_kind(BundleNaming::KindOf(m_entry)),
      m_bytes(std::move(bytes)) {}

std::shared_ptr<const Document> BundleAsset::document() const {
    if (m_destroyed) return nullptr;
    if (!m_parsed) {
        // Set before parsing, so an entry that fails to parse is not tried again on each call.
        m_parsed = true;
        m_document = Document::Parse(text(), m_bundle + "/" + m_entry);
    }
    return m_document;
}

void BundleAsset::Destroy() {
    m_destroyed = true;
    m_document.reset();
    std::vector<uint8_t>().swap(m_bytes);
}

}  // namespace sr
