/*
 * Fetches addresses in the background and hands the results back on the main thread. Start()
 * builds a Transfer and submits it to NetWorker, whose one thread tries the cache, runs the rest
 * through curl and posts finished transfers to a queue. At the start of a frame WebRequestSystem
 * calls DeliverFinished(), which empties that queue and lets Finish() move the results into the
 * request and run its callback. The request holds its Transfer strongly and the Transfer points
 * back weakly, so dropping the request cancels the work. The worker's mutex guards the queues;
 * cancellation and progress pass through atomics.
 */
#include "engine/net/WebRequest.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "engine/app/Engine.h"
#include "engine/bundle/AssetBundle.h"
#include "engine/core/Log.h"
#include "engine/net/WebCache.h"

namespace sr {

// What the worker reads and writes. The worker owns it from Start until it is posted back;
// after that only the main thread touches the result fields.
struct WebRequest::Transfer {
    std::string url;
    WebRequestOptions options;
    bool cached = false;
    uint32_t version = 0;
    std::string cachePath;

    // Set in Abort() or the request's destructor and polled by the worker and its curl callbacks,
    // hence atomic.
    std::atomic<bool> cancelled{false};
    std::atomic<size_t> received{0}, expected{0};

    // results
    std::vector<uint8_t> body;
    long status = 0;
    std::string error;
    bool fromCache = false;

    // main thread only
    std::weak_ptr<WebRequest> owner;

    // worker only
    CURL* easy = nullptr;
    // curl writes here while the transfer runs, so the buffer must live as long as the easy
    // handle.
    char errbuf[CURL_ERROR_SIZE] = {};
    // Tells Complete() that OnData stopped the transfer, which curl itself reports as a mere write
    // error.
    bool tooLarge = false;
};

namespace {

using TransferPtr = std::shared_ptr<WebRequest::Transfer>;

// Requests kept in other static objects may outlive the worker at exit.
std::atomic<bool> g_workerGone{false};

// The network worker: one thread running every transfer at once through a curl multi handle.
class NetWorker {
public:
    static NetWorker& Get() {
        static NetWorker w;
        return w;
    }
    ~NetWorker() {
        Stop();
        // Set once the thread is joined, so that a request destroyed later does not reach for this
        // object.
        g_workerGone = true;
    }

    void Submit(TransferPtr t) {
        EnsureRunning();
        {
            std::lock_guard lock(m_mutex);
            m_incoming.push_back(std::move(t));
            ++m_pending;
        }
        Wake();
    }
    // Cancelled transfers are dropped by the worker at its next turn; wake it for that.
    void Wake() {
        std::lock_guard lock(m_mutex);
        // The lock keeps Loop() from freeing the handle during this call.
        if (m_multi) curl_multi_wakeup(m_multi);
    }
    std::deque<TransferPtr> TakeFinished() {
        std::lock_guard lock(m_mutex);
        std::deque<TransferPtr> out;
        out.swap(m_finished);
        return out;
    }
    // Failures found before a transfer starts still arrive through the finished queue, so
    // every result, and every callback, comes on a later frame.
    void PostFailed(TransferPtr t) {
        std::lock_guard lock(m_mutex);
        ++m_pending;
        m_finished.push_back(std::move(t));
    }
    void Delivered(size_t n) {
        std::lock_guard lock(m_mutex);
        // Clamped because Stop() may have set the count to 0 since the transfers were taken; the
        // unsigned count would wrap.
        m_pending -= std::min(m_pending, n);
    }
    size_t pending() {
        std::lock_guard lock(m_mutex);
        return m_pending;
    }
    void Stop() {
        {
            std::lock_guard lock(m_mutex);
            if (!m_thread.joinable()) return;
            m_stop = true;
            if (m_multi) curl_multi_wakeup(m_multi);
        }
        // Joined without the mutex, since Loop() needs it to see m_stop and to free the multi
        // handle.
        m_thread.join();
        std::lock_guard lock(m_mutex);
        // Leaves the object ready for a later Submit() to start a new thread; results not yet
        // delivered are dropped.
        m_stop = false;
        m_incoming.clear();
        m_finished.clear();
        m_pending = 0;
    }

private:
    void EnsureRunning() {
        std::lock_guard lock(m_mutex);
        if (m_thread.joinable()) return;
        static const bool curlReady = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
        (void)curlReady;
        m_multi = curl_multi_init();
        m_thread = std::thread([this] { Loop(); });
    }

    void Loop() {
        std::vector<TransferPtr> active;
        for (;;) {
            std::deque<TransferPtr> incoming;
            {
                std::lock_guard lock(m_mutex);
                if (m_stop) break;
                // Swapped out so that Begin(), which may read a file, runs without the mutex and
                // does not hold up submitters.
                incoming.swap(m_incoming);
            }
            for (auto& t : incoming)
                if (!Begin(t)) Post(t);
                else active.push_back(t);

            // Abandoned transfers stop here; nobody is left to receive them.
            for (auto it = active.begin(); it != active.end();) {
                if ((*it)->cancelled) {
                    End(**it);
                    // This transfer will not pass through the finished queue, where Delivered()
                    // would count it off, so the pending count drops here.
                    Discard();
                    it = active.erase(it);
                } else {
                    ++it;
                }
            }

            int running = 0;
            curl_multi_perform(m_multi, &running);
            int left = 0;
            while (CURLMsg* msg = curl_multi_info_read(m_multi, &left)) {
                if (msg->msg != CURLMSG_DONE) continue;
                auto it = std::find_if(active.begin(), active.end(),
                                       [&](const TransferPtr& t) { return t->easy == msg->easy_handle; });
                if (it == active.end()) continue;
                TransferPtr t = *it;
                active.erase(it);
                // The order matters: Complete() needs the easy handle for the status code, and msg
                // is no longer valid once End() removes that handle. Posting comes last because it
                // hands the results to the main thread.
                Complete(*t, msg->data.result);
                End(*t);
                Post(t);
            }
            // Submissions and cancellations wake the poll; curl shortens it for its own timers.
            curl_multi_poll(m_multi, nullptr, 0, 1000, nullptr);
        }
        // Easy handles have to leave the multi handle before it is cleaned up.
        for (auto& t : active) End(*t);
        std::lock_guard lock(m_mutex);
        curl_multi_cleanup(m_multi);
        m_multi = nullptr;
    }

    static size_t OnData(char* data, size_t size, size_t count, void* user) {
        auto& t = *static_cast<WebRequest::Transfer*>(user);
        const size_t n = size * count;
        if (t.cancelled) return 0;
        // A body of exactly maxBytes passes. With a limit of 10 and 8 bytes held, 3 more would
        // make 11, so the new block is refused whole.
        if (t.body.size() + n > t.options.maxBytes) {
            t.tooLarge = true;
            return 0;  // curl stops with a write error
        }
        t.body.insert(t.body.end(), data, data + n);
        t.received = t.body.size();
        return n;
    }
    static int OnProgress(void* user, curl_off_t total, curl_off_t, curl_off_t, curl_off_t) {
        auto& t = *static_cast<WebRequest::Transfer*>(user);
        if (total > 0) t.expected = static_cast<size_t>(total);
        // A nonzero result makes curl abort, which ends a cancelled transfer even when no data
        // arrives.
        return t.cancelled ? 1 : 0;
    }

    // false: the transfer is already finished (a cache hit or a set-up failure).
    bool Begin(const TransferPtr& tp) {
        auto& t = *tp;
        if (t.cancelled) {
            t.error = "aborted";
            return false;
        }
        // A hit needs no curl handle, and its status stays 0. A missing file, another version or a
        // body over the limit falls through to the download.
        if (t.cached && WebCache::Read(t.cachePath, t.url, t.version, t.options.maxBytes, t.body)) {
            t.fromCache = true;
            t.received = t.body.size();
            return false;
        }
        t.easy = curl_easy_init();
        if (!t.easy) {
            t.error = "cannot start a transfer for " + t.url;
            return false;
        }
        CURL* e = t.easy;
        curl_easy_setopt(e, CURLOPT_URL, t.url.c_str());
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https,file");
        curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");  // never into local files
        curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(e, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
        curl_easy_setopt(e, CURLOPT_USERAGENT, "SunnyRoad/1.0");
        curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
        // Seconds to milliseconds, so 30 becomes 30000. curl takes 0 here as no time limit.
        curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(t.options.timeoutSeconds * 1000));
        curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(t.options.connectTimeoutSeconds * 1000));
        // Refuses a body by its declared length; OnData catches those that declare none.
        curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t.options.maxBytes));
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &NetWorker::OnData);
        // A raw pointer, valid because Loop() holds the transfer until End() has released the
        // handle.
        curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
        curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, &NetWorker::OnProgress);
        curl_easy_setopt(e, CURLOPT_XFERINFODATA, &t);
        curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errbuf);
        curl_multi_add_handle(m_multi, e);
        return true;
    }

    static void Complete(WebRequest::Transfer& t, CURLcode code) {
        curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &t.status);
        // Tested first, as a stop by OnData also arrives with a failed code and would get a vaguer
        // message below.
        if (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
            t.error = t.url + ": the body is larger than the limit of " + std::to_string(t.options.maxBytes) + " bytes";
        } else if (code != CURLE_OK) {
            t.error = t.url + ": " + (t.errbuf[0] ? std::string(t.errbuf) : std::string(curl_easy_strerror(code)));
        } else if (t.status >= 400) {
            // To curl an error page is a successful transfer, so a 404 is turned into a failure
            // here.
            t.error = t.url + ": HTTP " + std::to_string(t.status);
        }
        if (!t.error.empty()) {
            t.body.clear();
            return;
        }
        if (t.cached) {
            std::string error;
            if (!WebCache::Write(t.cachePath, t.url, t.version, t.body, error)) t.error = "cache: " + error;
        }
    }
    void End(WebRequest::Transfer& t) {
        if (!t.easy) return;
        curl_multi_remove_handle(m_multi, t.easy);
        curl_easy_cleanup(t.easy);
        t.easy = nullptr;
    }
    void Post(const TransferPtr& t) {
        std::lock_guard lock(m_mutex);
        m_finished.push_back(t);
    }
    void Discard() {
        std::lock_guard lock(m_mutex);
        if (m_pending) --m_pending;
    }

    std::mutex m_mutex;
    std::thread m_thread;
    // Null when no worker runs, which Wake() and Stop() test for. Other threads use it just for
    // curl_multi_wakeup, which curl allows from any thread.
    CURLM* m_multi = nullptr;
    bool m_stop = false;
    std::deque<TransferPtr> m_incoming, m_finished;
    // Transfers submitted but not yet taken by the main thread or discarded, cache hits and early
    // failures included.
    size_t m_pending = 0;
};

bool HasAllowedScheme(std::string_view url) {
    auto colon = url.find("://");
    if (colon == std::string_view::npos) return false;
    std::string scheme(url.substr(0, colon));
    std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
    return scheme == "http" || scheme == "https" || scheme == "file";
}

bool HasControlCharacters(std::string_view url) {
    // With a signed char, UTF-8 bytes would be negative and count as below 0x20.
    return std::any_of(url.begin(), url.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; });
}

// Spaces and non-ASCII bytes are escaped as a browser would: folder and picture names carry
// them, and libcurl refuses them raw. Existing escapes ('%') are left as they are.
std::string EscapeAddress(std::string_view url) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(url.size());
    for (unsigned char c : url) {
        if (c == ' ' || c >= 0x80 || std::string_view("\"<>\\^`{|}").find(char(c)) != std::string_view::npos) {
            out += '%';
            // High half first: a space, 0x20, becomes %20, and the byte 0xC3 becomes %C3.
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += char(c);
        }
    }
    return out;
}

// The bundle's name is the address's last path segment without its extension.
std::string BundleNameOf(std::string_view url) {
    // Cut first, so that a slash or dot in the query is not taken for part of the path:
    // maps/level.1.pak?v=2.0 gives level.1.
    auto end = url.find_first_of("?#");
    if (end != std::string_view::npos) url = url.substr(0, end);
    auto slash = url.rfind('/');
    std::string_view file = slash == std::string_view::npos ? url : url.substr(slash + 1);
    auto dot = file.rfind('.');
    return std::string(dot == std::string_view::npos ? file : file.substr(0, dot));
}

class WebRequestSystem : public EngineSystem {
public:
    const char* name() const override { return "web"; }
    int order() const override { return -50; }
    void BeginFrame() override { WebRequest::DeliverFinished(); }
    void Shutdown() override { WebRequest::StopWorker(); }
};
SR_ENGINE_SYSTEM(WebRequestSystem);

}  // namespace

std::shared_ptr<WebRequest> WebRequest::Get(std::string url, WebRequestOptions options, Callback onDone) {
    return Start(std::move(url), options, std::move(onDone), false, 0);
}

std::shared_ptr<WebRequest> WebRequest::LoadFromCacheOrDownload(std::string url, uint32_t version,
                                                                WebRequestOptions options, Callback onDone) {
    return Start(std::move(url), options, std::move(onDone), true, version);
}

std::shared_ptr<WebRequest> WebRequest::Start(std::string url, WebRequestOptions options, Callback onDone,
                                              bool cached, uint32_t version) {
    std::shared_ptr<WebRequest> req(new WebRequest());
    req->m_url = url;
    req->m_onDone = std::move(onDone);
    auto t = std::make_shared<Transfer>();
    t->url = std::move(url);
    t->options = options;
    t->cached = cached;
    t->version = version;
    // Weak, since the request owns the transfer and a strong pointer back would keep both alive.
    t->owner = req;
    req->m_transfer = t;
    if (HasControlCharacters(t->url) || !HasAllowedScheme(t->url)) {
        // The address goes into the log: control characters could forge lines there.
        std::string shown = t->url;
        std::replace_if(shown.begin(), shown.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; }, '?');
        t->error = "refused address \"" + shown + "\": only http, https and file addresses are fetched";
        NetWorker::Get().PostFailed(t);
        return req;
    }
    if (cached) t->cachePath = WebCache::PathFor(t->url);
    t->url = EscapeAddress(t->url);
    NetWorker::Get().Submit(t);
    return req;
}

WebRequest::~WebRequest() {
    if (m_transfer && !m_done) {
        // Nobody is left to receive the result. Waking the worker spares it waiting out its poll
        // before it drops the transfer.
        m_transfer->cancelled = true;
        if (!g_workerGone) NetWorker::Get().Wake();
    }
}

float WebRequest::progress() const {
    if (m_done) return 1.f;
    if (!m_transfer) return 0.f;
    const size_t expected = m_transfer->expected, received = m_transfer->received;
    // 250 of 1000 bytes gives 0.25; 1000 of 1000 gives 0.99, since 1 is kept for a delivered or
    // aborted request.
    return expected ? std::min(0.99f, float(double(received) / double(expected))) : 0.f;
}

std::string_view WebRequest::text() const {
    return {reinterpret_cast<const char*>(m_body.data()), m_body.size()};
}

std::shared_ptr<AssetBundle> WebRequest::assetBundle() {
    if (m_bundleTried) return m_bundle;
    if (!m_done) return nullptr;
    m_bundleTried = true;
    if (!m_error.empty()) {
        Log::Error("AssetBundle not opened: " + m_error);
        return nullptr;
    }
    m_bundle = AssetBundle::FromMemory(m_body, BundleNameOf(m_url));
    return m_bundle;
}

void WebRequest::Abort() {
    if (m_done) return;
    if (m_transfer) {
        m_transfer->cancelled = true;
        NetWorker::Get().Wake();
    }
    m_done = true;
    m_error = "aborted";
    // An aborted request does not call back; clearing the callback also frees what it captured.
    m_onDone = {};
}

void WebRequest::Finish() {
    Transfer& t = *m_transfer;
    m_done = true;
    m_status = t.status;
    m_error = std::move(t.error);
    m_body = std::move(t.body);
    m_fromCache = t.fromCache;
    // Moved out first, so the callback runs once and its captures go when this block ends. The
    // results are already in place, so it can read them from the request.
    if (auto cb = std::move(m_onDone)) {
        m_onDone = {};
        cb(*this);
    }
}

void WebRequest::DeliverFinished() {
    auto finished = NetWorker::Get().TakeFinished();
    // Counted off before the callbacks, so that pendingCount() inside one covers what is still
    // outstanding, including requests the callbacks start.
    NetWorker::Get().Delivered(finished.size());
    for (auto& t : finished) {
        // A strong pointer for the length of the loop body: the callback may drop the last other
        // reference.
        auto owner = t->owner.lock();
        if (!owner || owner->m_done || t->cancelled) continue;
        owner->Finish();
    }
}

size_t WebRequest::pendingCount() { return NetWorker::Get().pending(); }

void WebRequest::StopWorker() { NetWorker::Get().Stop(); }

}  // namespace sr
