// Certificate checks are on: an https server whose certificate nobody signed is refused, and a
// request that started on https never follows a redirect to plain http. The server is the
// openssl tool's s_server with a certificate made for the test.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "engine/net/WebRequest.h"
#include "engine/jobs/JobQueue.h"
#include "LocalHttpServer.h"
#include "TempDir.h"

#include <fstream>

namespace fs = std::filesystem;
using namespace sr;

// POSIX leaves this declaration to the program. It has to stand outside the unnamed namespace,
// where it would name a different variable.
extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// Binding with port 0 left in the address lets the system choose a port; getsockname then reads
// back which one it was.
uint16_t FreePort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    close(fd);
    return ntohs(addr.sin_port);
}

bool Accepts(uint16_t port) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(port);
    bool ok = connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    close(fd);
    return ok;
}

// s_server -HTTP answers "GET /name" with the file ./name as a whole HTTP response.
class TlsFiles {
public:
    TlsFiles() : m_port(FreePort()) {
        const std::string make = "openssl req -x509 -newkey rsa:2048 -nodes -subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 -days 1 -keyout '" +
                                 (m_dir / "key.pem").string() + "' -out '" + cert() + "' >/dev/null 2>&1";
        m_ready = std::system(make.c_str()) == 0;
    }
    ~TlsFiles() {
        // Zero means no server was started, and kill with pid 0 would signal the test's own
        // process group. Waiting here also ends the server before m_dir is destroyed.
        if (m_server) {
            kill(m_server, SIGTERM);
            waitpid(m_server, nullptr, 0);
        }
    }
    void Put(const std::string& name, const std::string& response) { std::ofstream(m_dir / name, std::ios::binary) << response; }
    bool Start() {
        if (!m_ready) return false;
        // exec replaces the shell, so m_server is the pid of openssl itself and SIGTERM reaches
        // it. The cd matters because s_server looks up the requested names in its working folder.
        std::string command = "cd '" + m_dir.string() + "' && exec openssl s_server -quiet -HTTP -accept 127.0.0.1:" +
                              std::to_string(m_port) + " -cert cert.pem -key key.pem >/dev/null 2>&1 </dev/null";
        std::vector<std::string> args = {"sh", "-c", command};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawnp(&m_server, "sh", nullptr, nullptr, argv.data(), environ) != 0) return false;
        // The spawn returns before the server listens, so the port is probed every 20 ms for up to
        // 10 s.
        auto end = Clock::now() + std::chrono::seconds(10);
        while (!Accepts(m_port) && Clock::now() < end) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return Accepts(m_port);
    }
    std::string Url(const std::string& name) const { return "https://127.0.0.1:" + std::to_string(m_port) + "/" + name; }
    std::string cert() const { return (m_dir / "cert.pem").string(); }

private:
    TempDir m_dir{"tls-files"};
    uint16_t m_port;
    bool m_ready = false;
    pid_t m_server = 0;
};

// Waits by delivering the JobQueue itself, since no engine loop runs here. The 15 s limit lies
// above the request's own 10 s timeout; a request can still come back unfinished, so callers check
// its state.
std::shared_ptr<WebRequest> Fetch(const std::string& url, const std::string& trusted) {
    WebRequestOptions o;
    o.trustedCertificates = trusted;
    o.timeoutSeconds = 10;
    auto req = WebRequest::Get(url, o);
    auto end = Clock::now() + std::chrono::seconds(15);
    while (!req->isDone() && Clock::now() < end) {
        JobQueue::Deliver();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return req;
}

std::string Redirect(const std::string& to) { return "HTTP/1.0 302 Found\r\nLocation: " + to + "\r\nContent-Length: 0\r\n\r\n"; }

TEST(TlsCertificate, UnsignedCertificateIsRefused) {
    TlsFiles tls;
    tls.Put("ok", "HTTP/1.0 200 OK\r\nContent-Length: 5\r\n\r\nhello");
    ASSERT_TRUE(tls.Start()) << "openssl s_server did not start (scripts/setup installs the openssl tool)";
    auto req = Fetch(tls.Url("ok"), "");  // the system's authorities only
    ASSERT_TRUE(req->isDone());
    // Looking for the word in the error tells a refused certificate from a timeout or a failed
    // connection.
    EXPECT_NE(req->error().find("certificate"), std::string::npos) << req->error();
    EXPECT_TRUE(req->bytes().empty());
}

TEST(TlsRedirects, HttpsFollowsHttpsButNeverFallsBackToPlainHttp) {
    sr::test::LocalHttpServer plain;
    plain.Add("/plain", sr::test::LocalHttpServer::Route::Answer(200, "plain"));
    TlsFiles tls;
    tls.Put("ok", "HTTP/1.0 200 OK\r\nContent-Length: 5\r\n\r\nhello");
    // Url works before Start because the port is picked in the constructor.
    tls.Put("up", Redirect(tls.Url("ok")));
    tls.Put("down", Redirect(plain.Url("/plain")));
    ASSERT_TRUE(tls.Start()) << "openssl s_server did not start";

    // Shows that the certificate is accepted once trusted, so the failure of "down" below comes
    // from its redirect.
    auto direct = Fetch(tls.Url("ok"), tls.cert());
    ASSERT_TRUE(direct->succeeded()) << direct->error();
    EXPECT_EQ(direct->text(), "hello");

    auto up = Fetch(tls.Url("up"), tls.cert());
    EXPECT_TRUE(up->succeeded()) << up->error();
    EXPECT_EQ(up->text(), "hello");

    auto down = Fetch(tls.Url("down"), tls.cert());
    ASSERT_TRUE(down->isDone());
    EXPECT_FALSE(down->succeeded());
    EXPECT_TRUE(down->bytes().empty());
    // The hit count shows that no request went out at all, not merely that its answer was dropped.
    EXPECT_EQ(plain.Hits("/plain"), 0) << "the plain server is never asked";

    // The same redirect from a plain http start is followed: only https is held to https.
    plain.Add("/hop", sr::test::LocalHttpServer::Route::Redirect(plain.Url("/plain")));
    auto hop = Fetch(plain.Url("/hop"), "");
    EXPECT_TRUE(hop->succeeded()) << hop->error();
    EXPECT_EQ(hop->text(), "plain");
}

}  // namespace
