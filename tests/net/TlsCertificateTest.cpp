// Certificate checks are on: an https server whose certificate nobody signed is refused.
// The server is the openssl tool's s_server with a certificate made for the test.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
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

namespace fs = std::filesystem;
using namespace sr;

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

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

TEST(TlsCertificate, UnsignedCertificateIsRefused) {
    const fs::path dir = fs::temp_directory_path() / ("sr_tls_" + std::to_string(getpid()));
    fs::create_directories(dir);
    const std::string key = (dir / "key.pem").string(), cert = (dir / "cert.pem").string();
    const std::string make = "openssl req -x509 -newkey rsa:2048 -nodes -subj /CN=127.0.0.1 -days 1 -keyout '" + key +
                             "' -out '" + cert + "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(make.c_str()), 0) << "the openssl tool is installed by scripts/setup";

    const uint16_t port = FreePort();
    const std::string accept = "127.0.0.1:" + std::to_string(port);
    std::vector<std::string> args = {"openssl", "s_server", "-quiet", "-www", "-accept", accept, "-cert", cert, "-key", key};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t io;
    posix_spawn_file_actions_init(&io);
    posix_spawn_file_actions_addopen(&io, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&io, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&io, 2, "/dev/null", O_WRONLY, 0);
    pid_t server = 0;
    ASSERT_EQ(posix_spawnp(&server, "openssl", &io, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&io);

    auto end = Clock::now() + std::chrono::seconds(10);
    while (!Accepts(port) && Clock::now() < end) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(Accepts(port)) << "s_server did not start";

    auto req = WebRequest::Get("https://127.0.0.1:" + std::to_string(port) + "/");
    end = Clock::now() + std::chrono::seconds(10);
    while (!req->isDone() && Clock::now() < end) {
        JobQueue::Deliver();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    kill(server, SIGTERM);
    waitpid(server, nullptr, 0);
    fs::remove_all(dir);

    ASSERT_TRUE(req->isDone());
    EXPECT_NE(req->error().find("certificate"), std::string::npos) << req->error();
    EXPECT_TRUE(req->bytes().empty());
}

}  // namespace
