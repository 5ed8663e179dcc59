/*
 * Opens zip archives held in memory and hands out their entries as BundleAsset objects, either at
 * once or through a worker thread. FromMemory lists the usable entries; LoadAsset reads one on the
 * calling thread, while LoadAssetAsync queues a Job whose result DeliverFinished hands over from
 * BeginFrame. Both ways go through Archive::Read, whose mutex keeps the two threads apart. A Job
 * shares ownership of the archive but has only weak links to the bundle and the request, so a
 * pending read keeps neither of them alive.
 */
#include "engine/bundle/AssetBundle.h"

#include <zip.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <thread>

#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace sr {

namespace {
// An entry that claims more than this is refused before anything is unpacked.
constexpr uint64_t kMaxEntryBytes = 256ull << 20;

// Names from archives and callers go into the log: control characters could forge lines there.
std::string Shown(std::string_view name) {
    std::string s(name);
    // A name "a", newline, "b" is logged as "a?b". The unsigned parameter matters: bytes from 0x80
    // up, as in UTF-8 names, would be negative as signed char and be replaced too.
    std::replace_if(s.begin(), s.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; }, '?');
    return s;
}
}  // namespace

// libzip allows one thread at a time per archive: the main thread's reads and the worker's
// take turns on `mutex`.
struct AssetBundle::Archive {
    std::mutex mutex;
    std::vector<uint8_t> bytes;  // the archive itself; libzip reads it in place
    zip_t* zip = nullptr;
    bool closed = false, destroyedAssets = false;

    ~Archive() { Close(false); }

    // Waits for a read in progress, since Read holds the same mutex. Calling it again is harmless,
    // which the destructor relies on after an Unload.
    void Close(bool force) {
        std::lock_guard lock(mutex);
        if (zip) zip_discard(zip);
        zip = nullptr;
        // The first close decides: the destructor's Close(false) cannot undo an earlier
        // Close(true).
        if (!closed) destroyedAssets = force;
        closed = true;
        // Only after zip_discard, because libzip reads from this memory. Swapping with an empty
        // vector gives the memory back, which clear() would not promise.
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
        if (zip_stat_index(zip, static_cast<zip_uint64_t>(index), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)) {
            error = zip_strerror(zip);
            return false;
        }
        // Exactly 256 MiB still passes. The check has to come before the resize below, which
        // allocates whatever size the entry claims.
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
            uint8_t spare[1];
            // Once `out` is full, reads go to the spare byte. For a declared size of 10, the read
            // after the tenth byte must return 0; if it returns 1, the entry is too long. A size
            // of 0 goes straight to the spare byte.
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
        // A read of 0 also ends the loop early, so 7 bytes out of a declared 10 are caught here.
        if (ok && got != out.size()) {
            error = "entry is shorter than its declared size";
            ok = false;
        }
        if (!ok) out.clear();
        return ok;
    }
};

namespace {

std::atomic<bool> g_readerGone{false};

// The bundle worker: reads entries for LoadAssetAsync, one at a time, off the main thread.
class BundleReader {
public:
    // One read on its way through the worker. A non-empty `error` means it has failed already;
    // then the archive is not touched, so `entry` and `index` need not be valid.
    struct Job {
        std::shared_ptr<AssetBundle::Archive> archive;
        std::weak_ptr<AssetBundle> bundle;
        std::weak_ptr<AssetBundleRequest> request;
        std::string bundleName, entry;
        int64_t index = -1;
        std::vector<uint8_t> bytes;
        std::string error;
    };

    static BundleReader& Get() {
        static BundleReader r;
        return r;
    }
    ~BundleReader() {
        Stop();
        g_readerGone = true;
    }

    // The thread starts with the first job, and again with the first job after a Stop.
    void Submit(Job job) {
        std::lock_guard lock(m_mutex);
        if (!m_thread.joinable()) {
            m_stop = false;
            m_thread = std::thread([this] { Loop(); });
        }
        m_jobs.push_back(std::move(job));
        ++m_pending;
        m_wake.notify_one();
    }
    // Takes the whole list in one swap, so the caller can work through it without holding the
    // mutex.
    std::deque<Job> TakeFinished() {
        std::lock_guard lock(m_mutex);
        std::deque<Job> out;
        out.swap(m_finished);
        m_pending -= std::min(m_pending, out.size());
        return out;
    }
    size_t pending() {
        std::lock_guard lock(m_mutex);
        return m_pending;
    }
    // Waits for the read in progress, then drops the queued and finished jobs without running
    // their callbacks.
    void Stop() {
        {
            std::lock_guard lock(m_mutex);
            if (!m_thread.joinable()) return;
            m_stop = true;
            m_wake.notify_one();
        }
        // Joined outside the locked block: the worker needs m_mutex to wake and to store its last
        // job, so holding it here would deadlock.
        m_thread.join();
        std::lock_guard lock(m_mutex);
        m_jobs.clear();
        m_finished.clear();
        m_pending = 0;
    }

private:
    void Loop() {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [this] { return m_stop || !m_jobs.empty(); });
            if (m_stop) return;
            Job job = std::move(m_jobs.front());
            m_jobs.pop_front();
            // The mutex is free during the read, so Submit and TakeFinished do not wait for the
            // disk-sized work of unpacking an entry.
            lock.unlock();
            // Nobody holds the request any more, so the read is skipped. The job still goes to
            // m_finished, because m_pending falls only when it is taken from there.
            if (job.request.expired()) {
                job.error = "cancelled";
            } else if (job.error.empty() && !job.archive->Read(job.index, job.bytes, job.error)) {
                job.error = "cannot be read: " + job.error;
            }
            lock.lock();
            m_finished.push_back(std::move(job));
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::thread m_thread;
    bool m_stop = false;
    std::deque<Job> m_jobs, m_finished;
    // Jobs queued, being read, or finished but not yet taken.
    size_t m_pending = 0;
};

// Main thread only, like every bundle.
std::vector<std::weak_ptr<AssetBundle>>& OpenBundles() {
    static std::vector<std::weak_ptr<AssetBundle>> list;
    return list;
}

class AssetBundleSystem : public EngineSystem {
public:
    const char* name() const override { return "bundles"; }
    int order() const override { return -49; }
    void BeginFrame() override { AssetBundle::DeliverFinished(); }
    void Shutdown() override { BundleReader::Get().Stop(); }
};
SR_ENGINE_SYSTEM(AssetBundleSystem);

}  // namespace

std::shared_ptr<AssetBundle> AssetBundle::FromMemory(std::vector<uint8_t> bytes, std::string name) {
    // libzip takes no bytes at all for an empty archive; a bundle file always has its directory.
    if (bytes.empty()) {
        Log::Error("AssetBundle \"" + name + "\" cannot be opened: the archive is empty");
        return nullptr;
    }
    auto archive = std::make_shared<Archive>();
    // The bytes must be in their final place before libzip gets the pointer, and must not be
    // resized while the zip is open.
    archive->bytes = std::move(bytes);
    zip_error_t err;
    zip_error_init(&err);
    // The 0 tells libzip not to free the buffer; the Archive owns it.
    zip_source_t* src = zip_source_buffer_create(archive->bytes.data(), archive->bytes.size(), 0, &err);
    zip_t* zip = nullptr;
    if (src) {
        zip = zip_open_from_source(src, ZIP_RDONLY | ZIP_CHECKCONS, &err);
        // A successful open takes over the source; after a failed one it is still ours to free.
        if (!zip) zip_source_free(src);
    }
    if (!zip) {
        Log::Error("AssetBundle \"" + name + "\" cannot be opened: " + zip_error_strerror(&err));
        zip_error_fini(&err);
        return nullptr;
    }
    zip_error_fini(&err);
    archive->zip = zip;

    // The constructor is private, so make_shared cannot reach it. The bundle must be owned by a
    // shared_ptr for weak_from_this in LoadAssetAsync to work.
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
        // The two lists grow together, because skipped entries make positions differ from archive
        // indices: with a folder at index 0 and a file at index 1, m_entries[0] goes with
        // m_indices[0] = 1.
        bundle->m_entries.emplace_back(n);
        bundle->m_indices.push_back(i);
    }
    bundle->m_archive = std::move(archive);
    std::erase_if(OpenBundles(), [](const std::weak_ptr<AssetBundle>& w) { return w.expired(); });
    OpenBundles().push_back(bundle);
    return bundle;
}

std::string AssetBundle::AddressOf(std::string_view bundleName) {
    if (!BundleNaming::IsSafeBundleName(bundleName)) {
        Log::Error("AssetBundle name \"" + Shown(bundleName) + "\" is not a plain name");
        return {};
    }
    return "file://" + Resources::streamingDir() + "/" + std::string(bundleName) + std::string(BundleNaming::kExtension);
}

AssetBundle::~AssetBundle() = default;

bool AssetBundle::unloaded() const { return !m_archive || m_archive->closed; }

std::vector<std::string> AssetBundle::GetAllAssetNames() const {
    return unloaded() ? std::vector<std::string>{} : m_entries;
}

// Returns a position in m_entries, not an archive index. A full-name match anywhere wins over a
// match on the stem; within each pass the earliest entry of a fitting kind wins.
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

// Remembers the asset for Unload(true) without keeping it alive, and clears out expired links so
// the list does not grow with every load.
std::shared_ptr<BundleAsset> AssetBundle::Taken(std::shared_ptr<BundleAsset> asset) {
    std::erase_if(m_taken, [](const std::weak_ptr<BundleAsset>& w) { return w.expired(); });
    m_taken.push_back(asset);
    return asset;
}

// Nothing is cached: each successful call unpacks the entry again and returns a separate
// BundleAsset.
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
    if (!m_archive->Read(m_indices[static_cast<size_t>(i)], bytes, error)) {
        Log::Error(what + " cannot be read: " + error);
        return nullptr;
    }
    return Taken(std::make_shared<BundleAsset>(m_name, m_entries[static_cast<size_t>(i)], std::move(bytes)));
}

std::shared_ptr<AssetBundleRequest> AssetBundle::LoadAssetAsync(std::string_view assetName, AssetKind kind,
                                                                AssetBundleRequest::Callback onDone) {
    auto request = std::make_shared<AssetBundleRequest>(std::string(assetName), std::move(onDone));
    BundleReader::Job job;
    job.archive = m_archive;
    job.bundle = weak_from_this();
    job.request = request;
    job.bundleName = m_name;
    // Problems found now still arrive through the worker, so the request always ends on a
    // later frame, like every asynchronous result.
    if (!BundleNaming::IsSafeAssetName(assetName)) {
        // With an error set, the worker skips the read and passes the job on to DeliverFinished,
        // which logs it.
        job.error = "is not a safe name";
    } else if (unloaded()) {
        job.error = "cannot be loaded: the bundle is unloaded";
    } else if (int64_t i = Find(assetName, kind); i < 0) {
        job.error = "is not in the bundle";
    } else {
        job.entry = m_entries[static_cast<size_t>(i)];
        job.index = m_indices[static_cast<size_t>(i)];
    }
    // A failed job has no entry path, so the log shows the name that was asked for.
    if (!job.error.empty()) job.entry = Shown(assetName);
    BundleReader::Get().Submit(std::move(job));
    return request;
}

// Only the first call counts. After Unload(false) the list of taken assets is gone, so a later
// Unload(true) destroys nothing.
void AssetBundle::Unload(bool unloadAllLoadedObjects) {
    if (!m_archive || m_archive->closed) return;
    m_archive->Close(unloadAllLoadedObjects);
    if (unloadAllLoadedObjects)
        for (auto& w : m_taken)
            if (auto a = w.lock()) a->Destroy();
    m_taken.clear();
}

void AssetBundle::DeliverFinished() {
    // The jobs have left the reader before any callback runs, so a callback may start another
    // load; that one is delivered by a later call.
    for (auto& job : BundleReader::Get().TakeFinished()) {
        auto request = job.request.lock();
        if (!request) continue;
        // Covers a read that succeeded before an Unload(true) but was not yet delivered. After
        // Unload(false) such an asset is still handed over.
        if (job.error.empty() && job.archive->destroyedAssets) job.error = "cannot be loaded: the bundle is unloaded";
        if (!job.error.empty()) {
            Log::Error("AssetBundle \"" + job.bundleName + "\": asset \"" + job.entry + "\" " + job.error);
            request->Finish(nullptr);
            continue;
        }
        auto asset = std::make_shared<BundleAsset>(job.bundleName, job.entry, std::move(job.bytes));
        // Registered before Finish runs the callback, so an Unload(true) made in there destroys
        // this asset too.
        if (auto bundle = job.bundle.lock(); bundle && !bundle->unloaded()) bundle->Taken(asset);
        request->Finish(std::move(asset));
    }
}

std::vector<std::shared_ptr<AssetBundle>> AssetBundle::GetAllLoadedAssetBundles() {
    std::vector<std::shared_ptr<AssetBundle>> out;
    for (auto& w : OpenBundles())
        if (auto b = w.lock(); b && !b->unloaded()) out.push_back(std::move(b));
    return out;
}

std::shared_ptr<BundleAsset> AssetBundle::LoadFromOpenBundles(std::string_view assetName, AssetKind kind) {
    if (!BundleNaming::IsSafeAssetName(assetName)) return nullptr;
    // Finding the entry first keeps LoadAsset from logging an error for each bundle without it. If
    // the read itself fails, that is logged and null is returned; later bundles are not tried.
    for (auto& b : GetAllLoadedAssetBundles())
        if (b->Find(assetName, kind) >= 0) return b->LoadAsset(assetName, kind);
    return nullptr;
}

size_t AssetBundle::pendingCount() { return BundleReader::Get().pending(); }

}  // namespace sr
