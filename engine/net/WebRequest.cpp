/*
 * Fetches the body of an address into memory, with an optional disk cache, and hands the result to
 * a callback on the main thread. Start checks the address and gives a shared Transfer to a job;
 * Run fills it on a worker, or the browser's fetch does so through callbacks. The job's completion
 * then calls Finish, which moves the results into the request and runs the callback. The request
 * may go away at any moment: the Transfer outlives it while work still runs, and the completion
 * holds the request only weakly.
 */
#include "engine/net/WebRequest.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/em_asm.h>
#include <emscripten/fetch.h>

#include <cstring>
#include <fstream>
#else
#include <curl/curl.h>
#endif

#include <algorithm>
#include <atomic>
#include <cctype>

#include "engine/bundle/AssetBundle.h"
#include "engine/core/Log.h"
#include "engine/jobs/JobQueue.h"
#include "engine/net/WebCache.h"

namespace sr {

// What the transfer's job reads and writes. The job owns it from Start until its work ends;
// after that only the main thread touches the result fields.
struct WebRequest::Transfer {
    std::string url;
    WebRequestOptions options;
    bool cached = false;
    uint32_t version = 0;
    std::string cachePath;

    // Atomic because progress() reads them on the main thread while the transfer is still writing
    // them.
    std::atomic<size_t> received{0}, expected{0};

    // results
    std::vector<uint8_t> body;
    long status = 0;
    std::string error;
    bool fromCache = false;

    // the job's work only
    const JobContext* job = nullptr;
#ifndef __EMSCRIPTEN__
    // curl keeps a pointer to this buffer, so it must live as long as the easy handle; the
    // Transfer does, since the job's work holds it.
    char errbuf[CURL_ERROR_SIZE] = {};
#endif
    bool tooLarge = false;
};

namespace {

constexpr const char* kFamily = "web";

#ifndef __EMSCRIPTEN__
// Any return value other than n makes curl end the transfer, which serves both cancelling and the
// size limit. The limit is tested before the bytes are stored: with a limit of 1000 and 900 held,
// a piece of 200 is refused and the body stays at 900. tooLarge tells Complete why the write
// failed.
size_t OnData(char* data, size_t size, size_t count, void* user) {
    auto& t = *static_cast<WebRequest::Transfer*>(user);
    const size_t n = size * count;
    if (t.job->cancelled()) return 0;
    if (t.body.size() + n > t.options.maxBytes) {
        t.tooLarge = true;
        return 0;  // curl stops with a write error
    }
    t.body.insert(t.body.end(), data, data + n);
    t.received = t.body.size();
    return n;
}

int OnProgress(void* user, curl_off_t total, curl_off_t, curl_off_t, curl_off_t) {
    auto& t = *static_cast<WebRequest::Transfer*>(user);
    // curl reports a total of 0 while the length is unknown; expected then keeps its value and
    // progress() stays at 0.
    if (total > 0) t.expected = static_cast<size_t>(total);
    return t.job->cancelled() ? 1 : 0;
}

void Complete(WebRequest::Transfer& t, CURL* easy, CURLcode code) {
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &t.status);
    // The size limit is tested first, because a refusal in OnData reaches this point as a plain
    // write error with a less useful message. HTTP failures come last: curl counts a 404 as a
    // successful transfer here, so the status must be looked at separately.
    if (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        t.error = t.url + ": the body is larger than the limit of " + std::to_string(t.options.maxBytes) + " bytes";
    } else if (code != CURLE_OK) {
        t.error = t.url + ": " + (t.errbuf[0] ? std::string(t.errbuf) : std::string(curl_easy_strerror(code)));
    } else if (t.status >= 400) {
        t.error = t.url + ": HTTP " + std::to_string(t.status);
    }
    // A failed transfer may have left part of a body or an error page; it is dropped before the
    // cache is reached, so neither is stored.
    if (!t.error.empty()) {
        t.body.clear();
        return;
    }
    if (t.cached) {
        std::string error;
        if (!WebCache::Write(t.cachePath, t.url, t.version, t.body, error)) t.error = "cache: " + error;
    }
}
#endif

// The schemes a request may start on, and where each may be redirected to: https never
// falls back to plain http, and nothing is redirected into local files.
struct SchemeRule {
    std::string_view scheme;
    const char* redirects;  // libcurl's list; "" follows no redirect
};
constexpr SchemeRule kSchemes[] = {{"https", "https"}, {"http", "http,https"}, {"file", ""}};

const SchemeRule* RuleFor(std::string_view url) {
    auto colon = url.find("://");
    if (colon == std::string_view::npos) return nullptr;
    std::string scheme(url.substr(0, colon));
    std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const SchemeRule& r : kSchemes)
        if (r.scheme == scheme) return &r;
    return nullptr;
}

bool HasAllowedScheme(std::string_view url) { return RuleFor(url) != nullptr; }

#ifndef __EMSCRIPTEN__
// The same table as libcurl's list of the schemes a transfer may use at all.
const char* AllowedSchemes() {
    // Built once and kept for the whole run, so the returned pointer stays valid. The table gives
    // "https,http,file".
    static const std::string list = [] {
        std::string s;
        for (const SchemeRule& r : kSchemes) s += (s.empty() ? "" : ",") + std::string(r.scheme);
        return s;
    }();
    return list.c_str();
}

// The whole transfer, on a worker. A multi handle polled in short turns lets a cancelled
// transfer stop (and close its connection) at once.
void Run(WebRequest::Transfer& t, const JobContext& job) {
    t.job = &job;
    if (t.cached && WebCache::Read(t.cachePath, t.url, t.version, t.options.maxBytes, t.body)) {
        t.fromCache = true;
        t.received = t.body.size();
        return;
    }
    // A static's initialiser runs once even if several workers arrive together, so curl's global
    // setup is not repeated. A failure is remembered too, and later transfers then end with the
    // error below.
    static const bool curlReady = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    CURL* e = curlReady ? curl_easy_init() : nullptr;
    CURLM* multi = e ? curl_multi_init() : nullptr;
    // multi is null if any of the three setup steps failed; only the easy handle can be left over
    // to free.
    if (!multi) {
        if (e) curl_easy_cleanup(e);
        t.error = "cannot start a transfer for " + t.url;
        return;
    }
    curl_easy_setopt(e, CURLOPT_URL, t.url.c_str());
    const SchemeRule* rule = RuleFor(t.url);  // checked before the job started
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, AllowedSchemes());
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, rule && *rule->redirects ? rule->redirects : "https");
    // A rule with an empty redirect list turns following off, so the list set just above then has
    // no effect.
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, rule && *rule->redirects ? 1L : 0L);
    if (!t.options.trustedCertificates.empty()) curl_easy_setopt(e, CURLOPT_CAINFO, t.options.trustedCertificates.c_str());
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    // Transfers run on worker threads, where curl must not use signals for its timeouts.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
    curl_easy_setopt(e, CURLOPT_USERAGENT, "SunnyRoad/1.0");
    curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(t.options.timeoutSeconds * 1000));
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(t.options.connectTimeoutSeconds * 1000));
    // This refuses a body whose announced length is over the limit before it is read; OnData
    // catches those that announce no length or turn out longer.
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t.options.maxBytes));
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &OnData);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, &OnProgress);
    curl_easy_setopt(e, CURLOPT_XFERINFODATA, &t);
    curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errbuf);
    curl_multi_add_handle(multi, e);
    CURLcode result = CURLE_OK;
    bool ended = false;
    // Each turn does the work that is ready, collects the end message if there is one, then sleeps
    // at most 20 ms or until the socket stirs. That bounds how long a cancelled job waits before
    // it is noticed. A cancelled transfer leaves without Complete, so nothing is cached.
    while (!ended && !job.cancelled()) {
        int running = 0;
        curl_multi_perform(multi, &running);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &left))
            if (msg->msg == CURLMSG_DONE) result = msg->data.result, ended = true;
        if (!ended) curl_multi_poll(multi, nullptr, 0, 20, nullptr);
    }
    if (ended) Complete(t, e, result);
    // The easy handle must leave the multi handle before either is freed.
    curl_multi_remove_handle(multi, e);
    curl_easy_cleanup(e);
    curl_multi_cleanup(multi);
}
#else
// In the browser a file address names a file of the page's own file system (the packed assets).
std::string FilePathOf(std::string_view url) {
    std::string path;
    url.remove_prefix(url.find("://") + 3);
    url = url.substr(0, url.find_first_of("?#"));  // a query (a cache-buster) names no file
    for (size_t i = 0; i < url.size(); ++i) {
        // An escape needs two hex digits after the '%'; an incomplete one such as a final "%4" is
        // copied as it stands.
        if (url[i] == '%' && i + 2 < url.size() && std::isxdigit(uint8_t(url[i + 1])) && std::isxdigit(uint8_t(url[i + 2]))) {
            path += char(std::stoi(std::string(url.substr(i + 1, 2)), nullptr, 16));
            i += 2;
        } else {
            path += url[i];
        }
    }
    return path;
}

void Run(WebRequest::Transfer& t, const JobContext& job) {
    t.job = &job;
    if (t.cached && WebCache::Read(t.cachePath, t.url, t.version, t.options.maxBytes, t.body)) {
        t.fromCache = true;
        t.received = t.body.size();
        return;
    }
    const std::string path = FilePathOf(t.url);
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
        t.error = t.url + ": cannot open " + path;
        return;
    }
    // The file was opened at its end, so the position is its size; a failed tellg gives -1, which
    // counts as 0. Knowing the size first lets the limit be tested before memory is taken.
    const auto size = size_t(std::max<std::streamoff>(in.tellg(), 0));
    if (size > t.options.maxBytes) {
        t.error = t.url + ": the body is larger than the limit of " + std::to_string(t.options.maxBytes) + " bytes";
        return;
    }
    t.body.resize(size);
    in.seekg(0);
    if (size && !in.read(reinterpret_cast<char*>(t.body.data()), std::streamsize(size))) {
        t.error = t.url + ": cannot read " + path;
        t.body.clear();
    }
    t.received = t.body.size();
}

// A transfer the browser runs: its callbacks come on the main thread between frames, and
// hand the result to the job queue so that it is delivered at the start of a frame as ever.
struct Fetch {
    std::shared_ptr<WebRequest::Transfer> t;
    std::function<void()> deliver;
};
// Browser transfers that are not jobs yet; pendingCount adds them to the queue's own count.
size_t g_fetching = 0;

// Where the browser's redirects ended, read before the transfer is closed ("" if it cannot say).
std::string FinalAddress(const emscripten_fetch_t* f) {
    const int size = EM_ASM_INT({
        var xhr = Fetch.xhrs[$0 - 1];
        return xhr && xhr.responseURL ? lengthBytesUTF8(xhr.responseURL) + 1 : 0;
    }, f->id);
    // The size includes the terminating zero, which stringToUTF8 needs room for. An address of 20
    // characters gives 21, and the string is cut back to 20 afterwards.
    if (size <= 1) return {};
    std::string url(size_t(size), '\0');
    EM_ASM({ stringToUTF8(Fetch.xhrs[$0 - 1].responseURL, $1, $2); }, f->id, url.data(), size);
    url.resize(size_t(size - 1));
    return url;
}

// The scheme must be given in lower case; the address may use either. Testing for "://" right
// after it keeps "http" from matching an https address, where those three characters are "s:/".
bool StartsWithScheme(std::string_view url, std::string_view scheme) {
    return url.size() > scheme.size() + 3 && url.substr(scheme.size(), 3) == "://" &&
           std::equal(scheme.begin(), scheme.end(), url.begin(),
                      [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

void FetchEnded(emscripten_fetch_t* f, bool ok) {
    // Takes back the ownership StartFetch gave to the browser, so the Fetch is freed on every path
    // out of here.
    std::unique_ptr<Fetch> fetch(static_cast<Fetch*>(f->userData));
    WebRequest::Transfer& t = *fetch->t;
    t.status = long(f->status);
    if (!ok || f->status == 0) {
        t.error = t.url + ": the browser could not fetch it" + (f->statusText[0] ? std::string(" (") + f->statusText + ")" : "");
    } else if (StartsWithScheme(t.url, "https") && StartsWithScheme(FinalAddress(f), "http")) {
        // The browser follows redirects itself; an answer that fell back to plain http is not taken.
        t.error = t.url + ": redirected from https to plain http; refused";
    } else if (f->status >= 400) {
        t.error = t.url + ": HTTP " + std::to_string(f->status);
    } else if (size_t(f->numBytes) > t.options.maxBytes) {
        t.error = t.url + ": the body is larger than the limit of " + std::to_string(t.options.maxBytes) + " bytes";
    } else {
        t.body.assign(f->data, f->data + f->numBytes);
        t.received = t.body.size();
        if (t.cached) {
            std::string error;
            if (!WebCache::Write(t.cachePath, t.url, t.version, t.body, error)) t.error = "cache: " + error;
        }
    }
    if (!t.error.empty()) t.body.clear();
    // Closing frees the response, so the body, status text and final address have to be read
    // before this. The count drops before deliver submits a job, or pendingCount would see the
    // same request twice.
    emscripten_fetch_close(f);
    --g_fetching;
    fetch->deliver();
}

void StartFetch(std::unique_ptr<Fetch> fetch) {
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = unsigned(fetch->t->options.timeoutSeconds * 1000);
    attr.onsuccess = [](emscripten_fetch_t* f) { FetchEnded(f, true); };
    attr.onerror = [](emscripten_fetch_t* f) { FetchEnded(f, false); };
    attr.onprogress = [](emscripten_fetch_t* f) {
        auto& t = *static_cast<Fetch*>(f->userData)->t;
        if (f->totalBytes) t.expected = size_t(f->totalBytes);
        t.received = size_t(f->dataOffset + f->numBytes);
    };
    // Copied first, because release() empties the pointer on the next line. From there FetchEnded
    // is responsible for freeing the Fetch.
    const std::string url = fetch->t->url;
    attr.userData = fetch.release();
    ++g_fetching;
    emscripten_fetch(&attr, url.c_str());
}
#endif


bool HasControlCharacters(std::string_view url) {
    return std::any_of(url.begin(), url.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; });
}

// Spaces and non-ASCII bytes are escaped as a browser would: folder and picture names carry
// them, and libcurl refuses them raw. Existing escapes ('%') are left as they are.
std::string EscapeAddress(std::string_view url) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(url.size());
    // Each byte is written as two hex digits, high half first: a space (0x20) becomes "%20", and
    // the two UTF-8 bytes C3 A9 become "%C3%A9". As '%' is not escaped, a second pass changes
    // nothing.
    for (unsigned char c : url) {
        if (c == ' ' || c >= 0x80 || std::string_view("\"<>\\^`{|}").find(char(c)) != std::string_view::npos) {
            out += '%';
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
    // The query goes first, since it may hold slashes and dots of its own:
    // "a/level1.bundle?v=1.2/x" gives "level1". Only the last extension is removed, so "a.b.c"
    // gives "a.b".
    auto end = url.find_first_of("?#");
    if (end != std::string_view::npos) url = url.substr(0, end);
    auto slash = url.rfind('/');
    std::string_view file = slash == std::string_view::npos ? url : url.substr(slash + 1);
    auto dot = file.rfind('.');
    return std::string(dot == std::string_view::npos ? file : file.substr(0, dot));
}

bool IsFileAddress(std::string_view url) {
    const SchemeRule* rule = RuleFor(url);
    return rule && rule->scheme == "file";
}

}  // namespace

std::shared_ptr<WebRequest> WebRequest::Get(std::string url, WebRequestOptions options, Callback onDone) {
    return Start(std::move(url), options, std::move(onDone), false, 0);
}

std::shared_ptr<WebRequest> WebRequest::LoadFromCacheOrDownload(std::string url, uint32_t version,
                                                                WebRequestOptions options, Callback onDone) {
    return Start(std::move(url), options, std::move(onDone), true, version);
}

// Returns before the callback can run, even for a refused address, because the outcome comes
// through a job's completion. The caller must keep the returned pointer: the job is owned by the
// request, and letting the request go drops the callback.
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
    req->m_transfer = t;
    // The queue holds the completion, so a strong pointer in it would keep the request alive and
    // its owner could not go away. The m_done test skips a request that was aborted in the
    // meantime.
    std::weak_ptr<WebRequest> weak = req;
    auto done = [weak] {
        if (auto r = weak.lock(); r && !r->m_done) r->Finish();
    };
    if (HasControlCharacters(t->url) || !HasAllowedScheme(t->url)) {
        // The address goes into the log: control characters could forge lines there.
        std::string shown = t->url;
        std::replace_if(shown.begin(), shown.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; }, '?');
        t->error = "refused address \"" + shown + "\": only http, https and file addresses are fetched";
        // No work is needed to refuse; an empty job still delivers the error at the start of a
        // later frame, as for any other outcome.
        req->m_job = JobQueue::Submit(req, {}, std::move(done), {JobQueue::Kind::Local, kFamily});
        return req;
    }
    // Local files and copies already in the cache are this machine's work; the rest is the network's.
    bool local = IsFileAddress(t->url) || (cached && WebCache::IsCached(t->url, version));
    if (cached) t->cachePath = WebCache::PathFor(t->url);
    t->url = EscapeAddress(t->url);
#ifdef __EMSCRIPTEN__
    if (!local) {
        auto fetch = std::make_unique<Fetch>();
        fetch->t = t;
        // The request gets its job only once the fetch has ended. If it has gone by then nothing
        // is submitted, and the result is freed with the Fetch.
        fetch->deliver = [weak, done] {
            if (auto r = weak.lock()) r->m_job = JobQueue::Submit(r, {}, done, {JobQueue::Kind::Local, kFamily});
        };
        StartFetch(std::move(fetch));
        return req;
    }
#endif
    // The work holds the Transfer by shared pointer and not the request, so a worker in
    // mid-transfer still has valid memory after the request is destroyed.
    req->m_job = JobQueue::Submit(req, [t](const JobContext& job) { Run(*t, job); }, std::move(done),
                                  {local ? JobQueue::Kind::Local : JobQueue::Kind::Network, kFamily});
    return req;
}

WebRequest::~WebRequest() {
    if (m_job && !m_done) JobQueue::Cancel(m_job);
}

float WebRequest::progress() const {
    if (m_done) return 1.f;
    if (!m_transfer) return 0.f;
    const size_t expected = m_transfer->expected, received = m_transfer->received;
    // Capped at 0.99 so that 1 means the request is done. The cap also covers a body that unpacks
    // to more than its announced length: 1200 of 1000 shows 0.99, 500 of 1000 shows 0.5.
    return expected ? std::min(0.99f, float(double(received) / double(expected))) : 0.f;
}

// The view points into m_body, so it is valid only while the request lives; the bytes need not end
// in a zero.
std::string_view WebRequest::text() const {
    return {reinterpret_cast<const char*>(m_body.data()), m_body.size()};
}

std::shared_ptr<AssetBundle> WebRequest::assetBundle() {
    // The outcome of the first try is kept, null included, so a failure is logged once and not on
    // each call. Asking before the request is done does not count as a try.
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
    if (m_job) JobQueue::Cancel(m_job);
    // Setting m_done makes a completion that still arrives skip Finish, and clearing the callback
    // releases what it captured. Called from inside the callback, Abort does nothing, as Finish
    // has already set m_done.
    m_done = true;
    m_error = "aborted";
    m_onDone = {};
}

void WebRequest::Finish() {
    Transfer& t = *m_transfer;
    m_done = true;
    m_status = t.status;
    m_error = std::move(t.error);
    m_body = std::move(t.body);
    m_fromCache = t.fromCache;
    // The callback is moved out so that its captures are released once it returns, even if they
    // hold this request. The completion keeps a strong pointer meanwhile, so the callback may drop
    // the last outside one. A moved-from function has no promised state, hence the explicit
    // clearing.
    if (auto cb = std::move(m_onDone)) {
        m_onDone = {};
        cb(*this);
    }
}

size_t WebRequest::pendingCount() {
#ifdef __EMSCRIPTEN__
    return JobQueue::pending(kFamily) + g_fetching;
#else
    return JobQueue::pending(kFamily);
#endif
}

}  // namespace sr
