#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "support/server_process.h"

namespace qel::test {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// A raw loopback connection: what a hostile client writes is exactly what goes out.
class RawConnection {
  public:
    explicit RawConnection(int port) : _fd(::socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        const timeval sendTimeout{2, 0};
        setsockopt(_fd, SOL_SOCKET, SO_SNDTIMEO, &sendTimeout, sizeof sendTimeout);
        _connected = ::connect(_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    ~RawConnection() { ::close(_fd); }
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool Connected() const { return _connected; }

    // False once the server no longer takes bytes.
    bool Send(const std::string& bytes) {
        size_t sent = 0;
        while (sent < bytes.size()) {
            const ssize_t n = ::send(_fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return false;
            sent += static_cast<size_t>(n);
        }
        return true;
    }

    // What arrives until the server closes or the time is up.
    std::string ReadUntilClosed(std::chrono::milliseconds limit) {
        std::string text;
        const auto until = Clock::now() + limit;
        char buffer[4096];
        while (Clock::now() < until) {
            pollfd fd{_fd, POLLIN, 0};
            if (::poll(&fd, 1, 50) <= 0) continue;
            const ssize_t n = ::recv(_fd, buffer, sizeof buffer, 0);
            if (n <= 0) {
                _closed = true;
                break;
            }
            text.append(buffer, static_cast<size_t>(n));
        }
        return text;
    }

    // Whether the server has closed the connection, without waiting.
    bool ClosedByServer() {
        if (_closed) return true;
        pollfd fd{_fd, POLLIN, 0};
        if (::poll(&fd, 1, 0) <= 0) return false;
        char c = 0;
        const ssize_t n = ::recv(_fd, &c, 1, MSG_PEEK | MSG_DONTWAIT);
        _closed = n <= 0;
        return _closed;
    }

  private:
    int _fd;
    bool _connected = false;
    bool _closed = false;
};

std::string Chunk(const std::string& data) {
    char size[32];
    std::snprintf(size, sizeof size, "%zx\r\n", data.size());
    return size + data + "\r\n";
}

std::string StatusLine(const std::string& answer) {
    return answer.substr(0, answer.find("\r\n"));
}

TEST(HostileClient, BodiesPastTheLimitOrWhereNoRouteTakesThemAreRefusedUnread) {
    ServerProcess server;
    const std::string piece(64 << 10, 'A');
    struct Case {
        std::string name;
        std::string head;
        size_t chunks;  // of 64 KiB each
        std::string status;
    };
    const std::vector<Case> cases = {
        {"a chunked gateway body past 1 MiB",
         "PUT /api/Android/46/0/request/40001 HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n", 18,
         "HTTP/1.1 413"},
        {"a chunked sign-up past 1 MiB", "POST /signup HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n", 18,
         "HTTP/1.1 413"},
        {"a chunked body where no body is read",
         "GET /ServiceConfig HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n", 1, "HTTP/1.1 413"},
        {"a length of 400 MiB that never comes",
         "PUT /api/Android/46/0/request/40001 HTTP/1.1\r\nHost: x\r\nContent-Length: 419430400\r\n\r\n", 0,
         "HTTP/1.1 413"},
        {"a form in parts, which no route takes",
         "POST /signup HTTP/1.1\r\nHost: x\r\nContent-Type: multipart/form-data; boundary=b\r\n"
         "Content-Length: 10\r\n\r\nVersion=46",
         0, "HTTP/1.1 415"},
        {"a chunked body to no route", "POST /nowhere HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n", 18,
         "HTTP/1.1 404"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RawConnection connection(server.Port());
        ASSERT_TRUE(connection.Connected());
        std::string request = c.head;
        for (size_t i = 0; i < c.chunks; ++i) request += Chunk(piece);
        connection.Send(request);
        const std::string answer = connection.ReadUntilClosed(5s);
        EXPECT_TRUE(answer.starts_with(c.status)) << StatusLine(answer);
        EXPECT_TRUE(connection.ClosedByServer()) << "the unread body must not be taken for a next request";
    }

    // A body that never ends is not read to its end: the server stops taking bytes.
    RawConnection endless(server.Port());
    ASSERT_TRUE(endless.Connected());
    ASSERT_TRUE(
        endless.Send("PUT /api/Android/46/0/request/40001 HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n"));
    size_t sent = 0;
    const std::string chunk = Chunk(piece);
    while (sent < (256u << 20) && endless.Send(chunk)) sent += chunk.size();
    EXPECT_LT(sent, 64u << 20) << "bytes the server took";

    // A small chunked body is still a body.
    httplib::Client http("127.0.0.1", server.Port());
    const auto signUp = http.Post(
        "/signup",
        [](size_t offset, httplib::DataSink& sink) {
            if (offset == 0) sink.write("Version=46", 10);
            sink.done();
            return true;
        },
        "application/x-www-form-urlencoded");
    ASSERT_TRUE(signUp);
    EXPECT_EQ(signUp->status, 200);
    const auto config = http.Get("/ServiceConfig");
    ASSERT_TRUE(config);
    EXPECT_EQ(config->status, 200) << "still serving";
}

TEST(HostileClient, MoreSlowClientsThanWorkersCannotStopTheServer) {
    ServerProcess server(ServerProcess::Options().WithSettings(R"({"workers": 4, "requestDeadlineSeconds": 1})"));
    constexpr int kSlowClients = 10;
    std::vector<std::unique_ptr<RawConnection>> slow;
    for (int i = 0; i < kSlowClients; ++i) {
        slow.push_back(std::make_unique<RawConnection>(server.Port()));
        ASSERT_TRUE(slow.back()->Connected());
        ASSERT_TRUE(slow.back()->Send("GET /ServiceConfig HTTP/1.1\r\nHost: x\r\n"));
    }
    // One header line every 200 ms, for at most 8 s, until the server drops the client.
    std::vector<Clock::duration> heldFor(kSlowClients, Clock::duration::max());
    const auto start = Clock::now();
    std::thread trickle([&] {
        const auto held = [](Clock::duration d) { return d == Clock::duration::max(); };
        while (Clock::now() - start < 8s && std::any_of(heldFor.begin(), heldFor.end(), held)) {
            for (int i = 0; i < kSlowClients; ++i) {
                if (!held(heldFor[i])) continue;
                if (slow[i]->ClosedByServer() || !slow[i]->Send("X-Slow: 1\r\n")) heldFor[i] = Clock::now() - start;
            }
            std::this_thread::sleep_for(200ms);
        }
    });

    httplib::Client http("127.0.0.1", server.Port());
    http.set_read_timeout(10, 0);
    const auto asked = Clock::now();
    const auto answer = http.Get("/ServiceConfig");
    const auto waited = Clock::now() - asked;
    trickle.join();
    ASSERT_TRUE(answer) << httplib::to_string(answer.error());
    EXPECT_EQ(answer->status, 200);
    // Without a deadline the answer would wait for the slow clients to give up (8 s).
    EXPECT_LT(waited, 6s);
    for (int i = 0; i < kSlowClients; ++i) EXPECT_LT(heldFor[i], 7s) << "slow client " << i << " was never dropped";
}

TEST(HostileClient, ControlCharactersNeverReachTheLogRaw) {
    ServerProcess server;
    {
        RawConnection connection(server.Port());
        ASSERT_TRUE(connection.Connected());
        connection.Send("GE\x1b[2J\rT / HTTP/1.1\r\nHost: x\r\n\r\n");
        const std::string answer = connection.ReadUntilClosed(3s);
        EXPECT_TRUE(answer.starts_with("HTTP/1.1 4")) << StatusLine(answer);
    }
    ASSERT_EQ(server.Stop(), 0);
    bool seen = false;
    for (const auto& line : server.LogLines()) {
        EXPECT_EQ(line.find_first_of("\x1b\r"), std::string::npos) << line;
        if (line.find("GE\\x1b[2J\\x0dT") != std::string::npos) seen = true;
    }
    EXPECT_TRUE(seen) << "the method is logged, escaped";
}

}  // namespace
}  // namespace qel::test
