/*
 * Opens zip archives held in memory as bundles and hands out their entries as assets. FromMemory
 * checks the archive and lists its usable entries; LoadAsset reads one at once, while
 * LoadAssetAsync reads on the job queue and finishes its request from the queue's done step. Both
 * go through Archive, which a running job shares, so it outlives a bundle dropped meanwhile.
 * Assets handed out are remembered by weak pointers so that Unload can destroy them if asked.
 */
#include "engine/bundle/AssetBundle.h"

#include <zip.h>

#include <algorithm>
#include <mutex>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/jobs/JobQueue.h"

namespace sr {

namespace {
// An entry that claims more than this is refused before anything is unpacked.
constexpr uint64_t kMaxEntryBytes = 256ull << 20;

// Names from archives and callers go into the log: control characters could forge lines there.
std::string Shown(std::string_view name) {
    std::string s(name);
    // The character is taken as unsigned because a signed char would make the bytes of UTF-8 text
    // negative, and so below 0x20.
    std::replace_if(s.begin(), s.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; }, '?');
    return s;
}
}  // namespace

// libzip allows one thread at a time per archive: the main thread's reads and the job queue's
// take turns on `mutex`.
struct AssetBundle::Archive {
    std::mutex mutex;
    std::vector<uint8_t> bytes;  // the archive itself; libzip reads it in place
    zip_t* zip = nullptr;
    // `closed` stays true after the first Close, and `destroyedAssets` keeps what that first call
    // asked for. A load still under way reads it in its done step.
    bool closed = false, destroyedAssets = false;

    ~Archive() { Close(false); }

    // Taking the lock makes this wait for a Read in progress, so the archive isn't closed under
    // it. A repeated call, such as the destructor's, changes nothing.
    void Close(bool force) {
        std::lock_guard lock(mutex);
        // The zip must go before the bytes, since libzip still points into them.
        if (zip) zip_discard(zip);
        zip = nullptr;
        if (!closed) destroyedAssets = force;
        closed = true;
        // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
        std::vector<uint8_t>().swap(bytes);
    }

    // The whole entry, its checksum verified.
    bool Read(int64_t index, std::vector<uint8_t>& out, std::string& error) {
        std::lock_guard lock(mutex);
        if (!zip) {
            error = "the bundle is unloaded";
            return false;
        }
        zip_stat_t st;
        zip_stat_init(&st);
        // libzip marks which fields it filled in; without the size bit `st.size` would mean
        // nothing.
        if (zip_stat_index(zip, static_cast<zip_uint64_t>(index), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)) {
            error = zip_strerror(zip);
            return false;
        }
        if (st.size > kMaxEntryBytes) {
            error = "entry of " + std::to_string(st.size) + " bytes is larger than the limit";
            return false;
        }
        zip_file_t* f = zip_fopen_index(zip, static_cast<zip_uint64_t>(index), 0);
        if (!f) {
            error = zip_strerror(zip);
            return false;
        }
        out.resize(static_cast<size_t>(st.size));
        size_t got = 0;
        bool ok = true;
        // Reading on to the end makes libzip check the CRC; more bytes than declared is damage.
        for (;;) {
            // Once the buffer is full, one spare byte is asked for. For an entry of 10 bytes the
            // buffer takes 10, then the spare read returns 0 at a proper end or 1 if there is
            // more. An entry of size 0 goes straight to the spare read.
            uint8_t spare[1];
            const bool room = got < out.size();
            zip_int64_t n = room ? zip_fread(f, out.data() + got, out.size() - got) : zip_fread(f, spare, 1);
            if (n < 0) {
                error = zip_file_strerror(f);
                ok = false;
                break;
            }
            if (n == 0) break;
            if (!room) {
                error = "entry is longer than its declared size";
                ok = false;
                break;
            }
            got += static_cast<size_t>(n);
        }
        zip_fclose(f);
        // The loop also ends cleanly when the data stops early, so the length is compared here.
        if (ok && got != out.size()) {
            error = "entry is shorter than its declared size";
            ok = false;
        }
        // A failed read hands back no partial data.
        if (!ok) out.clear();
        return ok;
    }
};

namespace {

// Main thread only, like every bundle.
std::vector<std::weak_ptr<AssetBundle>>& OpenBundles() {
    // Weak pointers, so being listed doesn't keep a bundle open.
    static std::vector<std::weak_ptr<AssetBundle>> list;
    return list;
}

// The label the jobs are submitted under; pendingCount must ask with the same one to find them.
constexpr const char* kFamily = "bundle";

}  // namespace

std::shared_ptr<AssetBundle> AssetBundle::FromMemory(std::vector<uint8_t> bytes, std::string name) {
    // libzip takes no bytes at all for an empty archive; a bundle file always has its directory.
    if (bytes.empty()) {
        Log::Error("AssetBundle \"" + name + "\" cannot be opened: the archive is empty");
        return nullptr;
    }
    auto archive = std::make_shared<Archive>();
    // The bytes move to their final place before libzip gets their address, and must not be
    // changed or resized while the zip is open.
    archive->bytes = std::move(bytes);
    zip_error_t err;
    zip_error_init(&err);
    // The 0 tells libzip not to free the buffer, which belongs to the Archive.
    zip_source_t* src = zip_source_buffer_create(archive->bytes.data(), archive->bytes.size(), 0, &err);
    zip_t* zip = nullptr;
    if (src) {
        zip = zip_open_from_source(src, ZIP_RDONLY | ZIP_CHECKCONS, &err);
        // An opened zip owns its source, but after a failed open the source is still ours to free.
        if (!zip) zip_source_free(src);
    }
    if (!zip) {
        // The message is copied into the log text before zip_error_fini releases the error.
        Log::Error("AssetBundle \"" + name + "\" cannot be opened: " + zip_error_strerror(&err));
        zip_error_fini(&err);
        return nullptr;
    }
    zip_error_fini(&err);
    archive->zip = zip;

    std::shared_ptr<AssetBundle> bundle(new AssetBundle());
    bundle->m_name = std::move(name);
    const zip_int64_t count = zip_get_num_entries(zip, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* entry = zip_get_name(zip, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS);
        if (!entry) continue;
        std::string_view n(entry);
        if (n.empty() || n.back() == '/') continue;  // folders
        if (!BundleNaming::IsSafeAssetName(n)) {
            Log::Warning("AssetBundle \"" + bundle->m_name + "\": entry \"" + Shown(n) + "\" has an unsafe name and is ignored");
            continue;
        }
        // The two lists run in step, but a place in them is not the zip's own index, because
        // skipped entries leave gaps. With a folder at 0 and a file at 1, the file is m_entries[0]
        // and m_indices[0] is 1.
        bundle->m_entries.emplace_back(n);
        bundle->m_indices.push_back(i);
    }
    bundle->m_archive = std::move(archive);
    std::erase_if(OpenBundles(), [](const std::weak_ptr<AssetBundle>& w) { return w.expired(); });
    OpenBundles().push_back(bundle);
    return bundle;
}

// Returns an empty string for a name that is refused, so the caller must test for it before
// loading.
std::string AssetBundle::AddressOf(std::string_view bundleName) {
    if (!BundleNaming::IsSafeBundleName(bundleName)) {
        Log::Error("AssetBundle name \"" + Shown(bundleName) + "\" is not a plain name");
        return {};
    }
    return "file://" + Resources::streamingDir() + "/" + std::string(bundleName) + std::string(BundleNaming::kExtension);
}

// Dropping a bundle without Unload destroys no assets: those handed out live on with their
// holders.
AssetBundle::~AssetBundle() = default;

bool AssetBundle::unloaded() const { return !m_archive || m_archive->closed; }

std::vector<std::string> AssetBundle::GetAllAssetNames() const {
    return unloaded() ? std::vector<std::string>{} : m_entries;
}

// Two passes, so an entry with exactly this name wins over an earlier one that matches only by its
// stem. Within a pass the first entry of a fitting kind wins. The result is a place in m_entries,
// not a zip index, and -1 means none.
int64_t AssetBundle::Find(std::string_view assetName, AssetKind kind) const {
    auto fits = [&](size_t i) { return kind == AssetKind::Any || BundleNaming::KindOf(m_entries[i]) == kind; };
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i] == assetName && fits(i)) return static_cast<int64_t>(i);
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (BundleNaming::Stem(m_entries[i]) == assetName && fits(i)) return static_cast<int64_t>(i);
    return -1;
}

bool AssetBundle::Contains(std::string_view assetName, AssetKind kind) const {
    return !unloaded() && BundleNaming::IsSafeAssetName(assetName) && Find(assetName, kind) >= 0;
}

// Notes the asset for a later Unload(true) without keeping it alive. Expired notes are removed
// first, so the list doesn't grow with each load.
std::shared_ptr<BundleAsset> AssetBundle::Taken(std::shared_ptr<BundleAsset> asset) {
    std::erase_if(m_taken, [](const std::weak_ptr<BundleAsset>& w) { return w.expired(); });
    m_taken.push_back(asset);
    return asset;
}

// Nothing is cached: each successful call unpacks the entry again and returns a new asset.
// Failures are logged and give null.
std::shared_ptr<BundleAsset> AssetBundle::LoadAsset(std::string_view assetName, AssetKind kind) {
    const std::string what = "AssetBundle \"" + m_name + "\": asset \"" + Shown(assetName) + "\"";
    if (!BundleNaming::IsSafeAssetName(assetName)) {
        Log::Error(what + " is not a safe name");
        return nullptr;
    }
    if (unloaded()) {
        Log::Error(what + " cannot be loaded: the bundle is unloaded");
        return nullptr;
    }
    int64_t i = Find(assetName, kind);
    if (i < 0) {
        Log::Error(what + " is not in the bundle");
        return nullptr;
    }
    std::vector<uint8_t> bytes;
    std::string error;
    // Waits if a job is reading from the same archive.
    if (!m_archive->Read(m_indices[static_cast<size_t>(i)], bytes, error)) {
        Log::Error(what + " cannot be read: " + error);
        return nullptr;
    }
    return Taken(std::make_shared<BundleAsset>(m_name, m_entries[static_cast<size_t>(i)], std::move(bytes)));
}

std::shared_ptr<AssetBundleRequest> AssetBundle::LoadAssetAsync(std::string_view assetName, AssetKind kind,
                                                                AssetBundleRequest::Callback onDone) {
    auto request = std::make_shared<AssetBundleRequest>(std::string(assetName), std::move(onDone));
    // What the two steps of the job share: `work` fills in the bytes or the error, and `done`
    // turns them into an asset or a log line.
    struct Read {
        std::shared_ptr<Archive> archive;
        std::string entry, error;
        int64_t index = -1;
        std::vector<uint8_t> bytes;
    };
    auto read = std::make_shared<Read>();
    read->archive = m_archive;
    // Problems found now still arrive through the queue, so the request always ends on a
    // later frame, like every asynchronous result.
    if (!BundleNaming::IsSafeAssetName(assetName)) {
        read->error = "is not a safe name";
    } else if (unloaded()) {
        // Tested before Find, whose lists stay filled after an unload and would still give a
        // match.
        read->error = "cannot be loaded: the bundle is unloaded";
    } else if (int64_t i = Find(assetName, kind); i < 0) {
        read->error = "is not in the bundle";
    } else {
        read->entry = m_entries[static_cast<size_t>(i)];
        read->index = m_indices[static_cast<size_t>(i)];
    }
    // The name as asked for stands in for the entry in the error message, with its control
    // characters replaced.
    if (!read->error.empty()) read->entry = Shown(assetName);
    auto work = [read](const JobContext&) {
        if (read->error.empty() && !read->archive->Read(read->index, read->bytes, read->error))
            read->error = "cannot be read: " + read->error;
    };
    std::weak_ptr<AssetBundleRequest> weakRequest = request;
    // The bundle is held weakly and its name copied, so the load can finish and be reported after
    // the bundle is gone.
    auto done = [read, weakRequest, bundle = weak_from_this(), bundleName = m_name] {
        auto request = weakRequest.lock();
        if (!request) return;
        // Covers an Unload(true) that came after the bytes were read: the asset would otherwise
        // appear after its siblings were destroyed. After an Unload(false) bytes already read are
        // still delivered.
        if (read->error.empty() && read->archive->destroyedAssets) read->error = "cannot be loaded: the bundle is unloaded";
        if (!read->error.empty()) {
            Log::Error("AssetBundle \"" + bundleName + "\": asset \"" + read->entry + "\" " + read->error);
            request->Finish(nullptr);
            return;
        }
        auto asset = std::make_shared<BundleAsset>(bundleName, read->entry, std::move(read->bytes));
        // An unloaded bundle has cleared its list and won't destroy anything later, so there is
        // nothing to note.
        if (auto b = bundle.lock(); b && !b->unloaded()) b->Taken(asset);
        request->Finish(std::move(asset));
    };
    JobQueue::Submit(request, std::move(work), std::move(done), {JobQueue::Kind::Local, kFamily});
    return request;
}

// Only the first call counts: Unload(true) after Unload(false) destroys nothing. With false,
// assets already handed out stay usable, because they hold their own bytes.
void AssetBundle::Unload(bool unloadAllLoadedObjects) {
    if (!m_archive || m_archive->closed) return;
    m_archive->Close(unloadAllLoadedObjects);
    if (unloadAllLoadedObjects)
        for (auto& w : m_taken)
            if (auto a = w.lock()) a->Destroy();
    m_taken.clear();
}

// In the order of opening. The returned pointers keep the bundles alive for as long as the caller
// holds the list.
std::vector<std::shared_ptr<AssetBundle>> AssetBundle::GetAllLoadedAssetBundles() {
    std::vector<std::shared_ptr<AssetBundle>> out;
    for (auto& w : OpenBundles())
        if (auto b = w.lock(); b && !b->unloaded()) out.push_back(std::move(b));
    return out;
}

std::shared_ptr<BundleAsset> AssetBundle::LoadFromOpenBundles(std::string_view assetName, AssetKind kind) {
    if (!BundleNaming::IsSafeAssetName(assetName)) return nullptr;
    // The bundle opened first wins. Find is asked before LoadAsset so that bundles without the
    // asset log no error; if the read then fails, the result is null and later bundles are not
    // tried.
    for (auto& b : GetAllLoadedAssetBundles())
        if (b->Find(assetName, kind) >= 0) return b->LoadAsset(assetName, kind);
    return nullptr;
}

// Counts the jobs of all bundles together, not of one.
size_t AssetBundle::pendingCount() { return JobQueue::pending(kFamily); }

}  // namespace sr
