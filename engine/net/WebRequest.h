#pragma once
// Web requests: GET of an http://, https:// or file:// address (libcurl), run as a job of the
// JobQueue. The result reaches the main thread: the request turns done when the queue delivers
// it at the start of a frame, and its callback, if any, runs there. file:// reads and cache
// hits are local work (waited for under a fixed frame step); http and https are network work.
//
//   auto req = WebRequest::Get(url);
//   co_await req;                                   // inside a routine
//   if (!req->error().empty()) Log::Error(req->error()); else use(req->bytes());
//
// Ownership cancels: whoever holds the request keeps it running. When the last holder lets go
// (the waiting routine ended with its entity, a manager dropped it) the transfer stops and no
// callback runs. Abort() does the same on purpose.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Routine.h"

namespace sr {

class AssetBundle;

struct WebRequestOptions {
    double timeoutSeconds = 30;         // the whole transfer, connection included
    double connectTimeoutSeconds = 10;
    size_t maxBytes = 64u << 20;        // a longer body is cut off and reported as an error
    // A PEM file of the certificate authorities to trust instead of the system's (a host with a
    // private certificate); empty: the system's.
    std::string trustedCertificates;
};

class WebRequest : public AsyncOperation {
public:
    using Callback = std::function<void(WebRequest&)>;

    // Starts a GET. Addresses other than http, https and file are refused (done with an error).
    // Redirects are followed from http to http or https and from https to https only; a file
    // address follows none.
    static std::shared_ptr<WebRequest> Get(std::string url, WebRequestOptions options = {},
                                           Callback onDone = {});
    // The copy kept by WebCache for this address and version, or a download that fills it.
    static std::shared_ptr<WebRequest> LoadFromCacheOrDownload(std::string url, uint32_t version,
                                                               WebRequestOptions options = {},
                                                               Callback onDone = {});

    ~WebRequest() override;  // an unfinished request is aborted

    bool isDone() const override { return m_done; }
    float progress() const override;
    const std::string& url() const { return m_url; }
    // HTTP status of the answer; 0 for file:// reads, cache hits and failures before an answer.
    long responseCode() const { return m_status; }
    // Empty on success; otherwise what went wrong, naming the address. HTTP statuses of 400 and
    // above are errors.
    const std::string& error() const { return m_error; }
    bool succeeded() const { return m_done && m_error.empty(); }
    // The body (empty until done, and on errors).
    const std::vector<uint8_t>& bytes() const { return m_body; }
    std::string_view text() const;
    bool fromCache() const { return m_fromCache; }
    // The body opened as an asset bundle named after the address's file; made on first use.
    // Null (and an error in the log) if the request failed or the archive is damaged.
    std::shared_ptr<AssetBundle> assetBundle();

    // Stops the transfer now: done, error "aborted", no callback.
    void Abort();

    // Transfers started and not yet delivered (cancelled ones not counted).
    static size_t pendingCount();

    struct Transfer;  // shared with the transfer's job

private:
    WebRequest() = default;
    static std::shared_ptr<WebRequest> Start(std::string url, WebRequestOptions options,
                                             Callback onDone, bool cached, uint32_t version);
    void Finish();

    std::string m_url;
    std::shared_ptr<Transfer> m_transfer;
    uint64_t m_job = 0;
    Callback m_onDone;
    bool m_done = false;
    bool m_fromCache = false;
    long m_status = 0;
    std::string m_error;
    std::vector<uint8_t> m_body;
    std::shared_ptr<AssetBundle> m_bundle;
    bool m_bundleTried = false;
};

}  // namespace sr
