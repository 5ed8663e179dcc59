#pragma once
// A small HTTP/1.1 server on 127.0.0.1 for the web tests: fixed routes, one request per
// connection, every wait bounded, stopped by its destructor. A request with a query is
// answered by its bare path's route when it has none of its own, and counted under both.
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace sr::test {

class LocalHttpServer {
public:
    struct Route {
        int status = 200;
        std::string body;
        std::string location;         // a Location header (redirects)
        bool hang = false;            // read the request, never answer
        bool sendLength = true;       // false: no Content-Length, the body ends with the connection

        static Route Answer(int status, std::string body) {
            Route r;
            r.status = status;
            r.body = std::move(body);
            return r;
        }
        static Route Unsized(std::string body) {
            Route r = Answer(200, std::move(body));
            r.sendLength = false;
            return r;
        }
        static Route Redirect(std::string to) {
            Route r = Answer(302, "");
            r.location = std::move(to);
            return r;
        }
        static Route Hang() {
            Route r;
            r.hang = true;
            return r;
        }
    };

    LocalHttpServer();
    ~LocalHttpServer();

    void Add(const std::string& path, Route route);
    std::string Url(const std::string& path) const;
    int Hits(const std::string& path);
    // Connections closed by the client while the server was still holding them (hang routes).
    int Disconnects() const { return m_disconnects; }
    bool WaitFor(const std::function<bool()>& condition, double seconds);

private:
    void AcceptLoop();
    void Serve(int fd);

    int m_listen = -1;
    uint16_t m_port = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_disconnects{0};
    std::mutex m_mutex;
    std::map<std::string, Route> m_routes;
    std::map<std::string, int> m_hits;
    std::thread m_acceptor;
    std::vector<std::thread> m_workers;
};

}  // namespace sr::test
