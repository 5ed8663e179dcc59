/*
 * Builds a zip bundle in two passes. The first sorts the entries, checks their names and loads
 * their bytes, so a bad name or unreadable source fails before the archive is opened. The second
 * hands the buffers to libzip, which writes the archive on close.
 */
#include "bundle_packer.h"

#include <zip.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "engine/bundle/BundleNaming.h"

namespace sr::tools {

namespace {
constexpr time_t kFixedTime = 1577836800;  // 2020-01-01, for reproducible archives

bool ReadFile(const std::string& path, std::vector<uint8_t>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}
}  // namespace

bool PackBundle(const std::string& outPath, std::vector<BundleEntry> entries, std::string& error) {
    // Besides fixing the archive order, sorting puts equal names side by side, so the duplicate
    // test below need only look at the previous entry.
    std::sort(entries.begin(), entries.end(), [](const BundleEntry& a, const BundleEntry& b) { return a.name < b.name; });
    for (size_t i = 0; i < entries.size(); ++i) {
        auto& e = entries[i];
        if (!BundleNaming::IsSafeAssetName(e.name)) {
            error = "\"" + e.name + "\" is not a safe entry name";
            return false;
        }
        if (i && entries[i - 1].name == e.name) {
            error = "\"" + e.name + "\" is given twice";
            return false;
        }
        // An entry with neither bytes nor a source path passes through and becomes an empty file.
        if (e.bytes.empty() && !e.sourcePath.empty() && !ReadFile(e.sourcePath, e.bytes)) {
            error = "cannot read " + e.sourcePath;
            return false;
        }
    }

    int code = 0;
    zip_t* za = zip_open(outPath.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!za) {
        zip_error_t err;
        zip_error_init_with_code(&err, code);
        error = "cannot create " + outPath + ": " + zip_error_strerror(&err);
        zip_error_fini(&err);
        return false;
    }
    for (auto& e : entries) {
        // `e.bytes` outlives zip_close, which is when libzip reads it.
        zip_source_t* src = zip_source_buffer(za, e.bytes.data(), e.bytes.size(), 0);
        zip_int64_t index = src ? zip_file_add(za, e.name.c_str(), src, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            // zip_file_add takes ownership of the source only on success, so a failed add must
            // free it here.
            if (src) zip_source_free(src);
            error = "cannot add " + e.name + ": " + zip_strerror(za);
            // Discarding closes the archive without writing it. The error text is read first
            // because it belongs to `za`.
            zip_discard(za);
            return false;
        }
        const AssetKind kind = BundleNaming::KindOf(e.name);
        const bool packed = kind == AssetKind::Texture || kind == AssetKind::Audio;  // already compressed
        zip_set_file_compression(za, static_cast<zip_uint64_t>(index), packed ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 9);
        zip_file_set_mtime(za, static_cast<zip_uint64_t>(index), kFixedTime, 0);
    }
    if (zip_close(za) != 0) {
        // A failed zip_close leaves the archive open, so its error can still be read and it must
        // still be discarded.
        error = "cannot write " + outPath + ": " + zip_strerror(za);
        zip_discard(za);
        return false;
    }
    return true;
}

}  // namespace sr::tools
