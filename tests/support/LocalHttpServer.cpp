/*
 * A small HTTP server on the loopback address that gives tests prepared answers and counts the
 * requests. One thread accepts connections and hands each to a worker, which reads the request
 * head, looks up the route under the mutex and then answers or holds the connection open. Routes
 * and hit counts are shared with the test's thread through that mutex, and m_stop ends every loop.
 */
#include "LocalHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <stdexcept>

namespace sr::test {

namespace {
using Clock = std::chrono::steady_clock;

void SendAll(int fd, const std::string& data) {
    size_t sent = 0;
    while (sent < data.size()) {
        // send may take just part of the data, hence the loop. MSG_NOSIGNAL turns a client that
        // has gone into an error return, where SIGPIPE would end the test program.
        ssize_t n = send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return;
        sent += static_cast<size_t>(n);
    }
}
}  // namespace

LocalHttpServer::LocalHttpServer() {
    m_listen = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free one, so parallel test runs do not collide; getsockname
    // below reads back which it was.
    addr.sin_port = 0;
    if (m_listen < 0 || bind(m_listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(m_listen, 16) != 0)
        throw std::runtime_error("cannot listen on 127.0.0.1");
    socklen_t len = sizeof addr;
    getsockname(m_listen, reinterpret_cast<sockaddr*>(&addr), &len);
    m_port = ntohs(addr.sin_port);
    // Started last, once the socket is listening and the port is known.
    m_acceptor = std::thread([this] { AcceptLoop(); });
}

LocalHttpServer::~LocalHttpServer() {
    m_stop = true;
    // The acceptor is joined first because it is what adds to m_workers; after that the list can
    // be walked without a lock. The socket is closed when no thread polls it any more.
    m_acceptor.join();
    for (auto& t : m_workers) t.join();
    close(m_listen);
}

void LocalHttpServer::Add(const std::string& path, Route route) {
    std::lock_guard lock(m_mutex);
    m_routes[path] = std::move(route);
}

std::string LocalHttpServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(m_port) + path;
}

int LocalHttpServer::Hits(const std::string& path) {
    std::lock_guard lock(m_mutex);
    // A path not asked for yet gets an entry of 0 here, which is why the method is not const.
    return m_hits[path];
}

bool LocalHttpServer::WaitFor(const std::function<bool()>& condition, double seconds) {
    auto end = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < end) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // One last look after the deadline, so the condition is tested even when `seconds` is 0.
    return condition();
}

void LocalHttpServer::AcceptLoop() {
    while (!m_stop) {
        pollfd p{m_listen, POLLIN, 0};
        // The wait ends after 20 ms at the latest, so m_stop is noticed soon without a connection
        // to wake the thread.
        if (poll(&p, 1, 20) <= 0) continue;
        int fd = accept(m_listen, nullptr, nullptr);
        if (fd < 0) continue;
        // A thread per connection keeps a hanging route from blocking other requests.
        m_workers.emplace_back([this, fd] { Serve(fd); });
    }
}

void LocalHttpServer::Serve(int fd) {
    // The request head, read within 5 s.
    std::string head;
    auto deadline = Clock::now() + std::chrono::seconds(5);
    // The head may come in several pieces, so reading goes on until the blank line that ends it.
    while (head.find("\r\n\r\n") == std::string::npos && !m_stop && Clock::now() < deadline) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 20) <= 0) continue;
        char buf[2048];
        ssize_t n = recv(fd, buf, sizeof buf, 0);
        if (n <= 0) break;
        head.append(buf, static_cast<size_t>(n));
    }
    std::string path;
    // For "GET /a HTTP/1.1" the next space is at 6, so 6 - 4 = 2 characters give "/a". Other
    // methods leave the path empty.
    if (head.rfind("GET ", 0) == 0) path = head.substr(4, head.find(' ', 4) - 4);

    Route route;
    bool found = false;
    {
        std::lock_guard lock(m_mutex);
        ++m_hits[path];
        // A query (a cache-buster) falls back to the route of the bare path.
        const std::string bare = path.substr(0, path.find('?'));
        // A request for "/a?x=1" counts for both "/a?x=1" and "/a", so a test can ask for either.
        if (bare != path) ++m_hits[bare];
        for (const std::string& key : {path, bare}) {
            if (auto it = m_routes.find(key); it != m_routes.end()) {
                // Copied under the lock, so sending or hanging later does not hold up Add and
                // Hits.
                route = it->second;
                found = true;
                break;
            }
        }
    }
    if (!found) route = Route::Answer(404, "not here");

    if (route.hang) {
        // Hold the connection until the client gives up or the server stops.
        while (!m_stop) {
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, 20) <= 0) continue;
            char buf[256];
            // Zero means the client closed and less means an error; bytes that still arrive are
            // thrown away. Leaving the loop through m_stop does not count as a disconnect.
            if (recv(fd, buf, sizeof buf, 0) <= 0) {
                ++m_disconnects;
                break;
            }
        }
        close(fd);
        return;
    }

    std::string reply = "HTTP/1.1 " + std::to_string(route.status) + " Status\r\nConnection: close\r\n";
    if (!route.location.empty()) reply += "Location: " + route.location + "\r\n";
    // Without the length, the client can tell the end of the body only by the connection closing.
    if (route.sendLength) reply += "Content-Length: " + std::to_string(route.body.size()) + "\r\n";
    reply += "\r\n" + route.body;
    SendAll(fd, reply);
    shutdown(fd, SHUT_WR);
    close(fd);
}

}  // namespace sr::test
