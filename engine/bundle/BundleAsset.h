#pragma once
// One asset taken from an asset bundle: the bytes of its entry, read as text or as a document
// on demand. It belongs to whoever took it, and outlives its bundle's Unload(false);
// Unload(true) destroys it: its contents are released and it reads as destroyed. What was made
// from it before (instances, a parsed document already handed out) stays with its holder.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/bundle/BundleNaming.h"

namespace sr {

class Document;

class BundleAsset {
public:
    BundleAsset(std::string bundleName, std::string entryName, std::vector<uint8_t> bytes);

    const std::string& name() const { return m_entry; }          // "bus-1.json"
    const std::string& bundleName() const { return m_bundle; }
    AssetKind kind() const { return m_kind; }
    bool destroyed() const { return m_destroyed; }

    const std::vector<uint8_t>& bytes() const { return m_bytes; }
    std::string_view text() const { return {reinterpret_cast<const char*>(m_bytes.data()), m_bytes.size()}; }
    // The entry parsed as a scene or template document, once; null (errors logged) if it does
    // not parse, or once destroyed. Main thread.
    std::shared_ptr<const Document> document() const;

    void Destroy();

private:
    std::string m_bundle, m_entry;
    AssetKind m_kind;
    std::vector<uint8_t> m_bytes;
    mutable std::shared_ptr<const Document> m_document;
    mutable bool m_parsed = false;
    bool m_destroyed = false;
};

// The kind a generic load asks for: AssetKindOf<Document>::value. Other modules specialise it
// for their own asset types.
template <class T>
struct AssetKindOf;
template <>
struct AssetKindOf<Document> {
    static constexpr AssetKind value = AssetKind::Document;
};

}  // namespace sr
