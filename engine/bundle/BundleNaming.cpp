/*
 * Checks bundle and asset names segment by segment against a short list of accepted characters,
 * and picks an entry's kind from its extension. KindOf relies on Stem for where the extension
 * starts, so the two agree on what counts as one.
 */
#include "engine/bundle/BundleNaming.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace sr {

namespace {
bool IsNameChar(unsigned char c) { return std::isalnum(c) || c == '-' || c == '_' || c == '.'; }

bool IsSafeSegment(std::string_view s) {
    if (s.empty() || s.size() > 128 || s.front() == '.') return false;
    return std::all_of(s.begin(), s.end(), [](unsigned char c) { return IsNameChar(c); });
}
}  // namespace

bool BundleNaming::IsSafeBundleName(std::string_view name) { return IsSafeSegment(name); }

bool BundleNaming::IsSafeAssetName(std::string_view name) {
    if (name.empty() || name.size() > 512) return false;
    size_t start = 0;
    for (;;) {
        size_t slash = name.find('/', start);
        // After the last slash the length is far larger than what is left and substr clamps it, so
        // the last segment is tested as well. "a//b" and "a/" fail on their empty segment.
        if (!IsSafeSegment(name.substr(start, slash - start))) return false;
        if (slash == std::string_view::npos) return true;
        start = slash + 1;
    }
}

std::string_view BundleNaming::Stem(std::string_view entryName) {
    size_t slash = entryName.rfind('/');
    size_t dot = entryName.rfind('.');
    // A dot before the last slash belongs to a folder, so "v1.2/readme" has no extension and comes
    // back whole.
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return entryName;
    return entryName.substr(0, dot);
}

AssetKind BundleNaming::KindOf(std::string_view entryName) {
    std::string_view stem = Stem(entryName);
    if (stem.size() == entryName.size()) return AssetKind::Binary;
    std::string ext(entryName.substr(stem.size()));
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    if (ext == ".json") return AssetKind::Document;
    if (ext == ".png" || ext == ".jpg" || ext == ".jpeg") return AssetKind::Texture;
    if (ext == ".ogg" || ext == ".wav") return AssetKind::Audio;
    if (ext == ".txt") return AssetKind::Text;
    return AssetKind::Binary;
}

}  // namespace sr
