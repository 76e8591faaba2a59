#include "bounded_http_server.h"

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <utility>

namespace qel::server {
namespace {

using Clock = std::chrono::steady_clock;

thread_local bool tCloseAfterRequest = false;

// Waits for the socket to become ready until the deadline; false on time-out or error.
bool WaitFor(int sock, short events, Clock::time_point deadline) {
    while (true) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return false;
        pollfd fd{sock, events, 0};
        const int ready = ::poll(&fd, 1, static_cast<int>(std::min<int64_t>(left, 1000)));
        if (ready > 0) return (fd.revents & (events | POLLHUP | POLLERR)) != 0;
        if (ready < 0 && errno != EINTR) return false;
    }
}

// One request's view of the connection: reads end at the request's deadline and after its byte cap.
class DeadlineStream final : public httplib::Stream {
  public:
    DeadlineStream(int sock, Clock::time_point deadline, size_t maxBytes, std::chrono::microseconds writeTimeout)
        : _sock(sock), _deadline(deadline), _left(maxBytes), _writeTimeout(writeTimeout) {}

    bool is_readable() const override { return _begin < _end || WaitFor(_sock, POLLIN, _deadline); }
    bool is_writable() const override { return WaitFor(_sock, POLLOUT, Clock::now() + _writeTimeout); }

    // Whether a read ran into the deadline or the byte cap: the library answers such a request
    // with 400 and would go on reading the same connection.
    bool Exhausted() const { return _exhausted; }

    ssize_t read(char* ptr, size_t size) override {
        if (_begin == _end) {
            if (_left == 0 || !WaitFor(_sock, POLLIN, _deadline)) {
                _exhausted = true;
                return -1;
            }
            ssize_t n = 0;
            do {
                n = ::recv(_sock, _buffer, std::min(sizeof _buffer, _left), 0);
            } while (n < 0 && errno == EINTR);
            if (n <= 0) return n;
            _left -= static_cast<size_t>(n);
            _begin = 0;
            _end = static_cast<size_t>(n);
        }
        const size_t count = std::min(size, _end - _begin);
        std::memcpy(ptr, _buffer + _begin, count);
        _begin += count;
        return static_cast<ssize_t>(count);
    }

    ssize_t write(const char* ptr, size_t size) override {
        if (!is_writable()) return -1;
        ssize_t n = 0;
        do {
            n = ::send(_sock, ptr, size, MSG_NOSIGNAL);
        } while (n < 0 && errno == EINTR);
        return n;
    }

    void get_remote_ip_and_port(std::string& ip, int& port) const override { Address(false, ip, port); }
    void get_local_ip_and_port(std::string& ip, int& port) const override { Address(true, ip, port); }
    socket_t socket() const override { return _sock; }

  private:
    void Address(bool local, std::string& ip, int& port) const {
        sockaddr_storage address{};
        socklen_t length = sizeof address;
        auto* raw = reinterpret_cast<sockaddr*>(&address);
        if ((local ? ::getsockname(_sock, raw, &length) : ::getpeername(_sock, raw, &length)) != 0) return;
        char host[NI_MAXHOST];
        char service[NI_MAXSERV];
        if (::getnameinfo(raw, length, host, sizeof host, service, sizeof service, NI_NUMERICHOST | NI_NUMERICSERV) !=
            0)
            return;
        ip = host;
        port = std::atoi(service);
    }

    int _sock;
    Clock::time_point _deadline;
    size_t _left;
    std::chrono::microseconds _writeTimeout;
    char _buffer[4096];
    size_t _begin = 0;
    size_t _end = 0;
    bool _exhausted = false;
};

// Reads and drops what the client still sends, briefly, so that the answer already written is not
// lost to a reset when the socket closes with unread bytes.
void LingeringClose(int sock) {
    ::shutdown(sock, SHUT_WR);
    const auto until = Clock::now() + std::chrono::milliseconds(500);
    char sink[16384];
    size_t drained = 0;
    while (drained < (2u << 20) && WaitFor(sock, POLLIN, until)) {
        const ssize_t n = ::recv(sock, sink, sizeof sink, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        drained += static_cast<size_t>(n);
    }
    ::close(sock);
}

}  // namespace

BoundedHttpServer::BoundedHttpServer(HttpLimits limits) : _limits(limits) {
    const size_t workers = _limits.workers;
    new_task_queue = [workers] { return new httplib::ThreadPool(workers); };
}

void BoundedHttpServer::CloseAfterThisRequest() {
    tCloseAfterRequest = true;
}

bool BoundedHttpServer::process_and_close_socket(socket_t sock) {
    const auto idle = std::chrono::seconds(keep_alive_timeout_sec_);
    const auto writeTimeout = std::chrono::seconds(write_timeout_sec_) + std::chrono::microseconds(write_timeout_usec_);
    bool served = false;
    bool lingering = false;
    for (size_t count = keep_alive_max_count_; count > 0 && svr_sock_ != INVALID_SOCKET; --count) {
        // An idle connection waits for its next request in short steps, so that a stop is seen soon.
        const auto idleUntil = Clock::now() + idle;
        bool readable = false;
        while (!readable && svr_sock_ != INVALID_SOCKET && Clock::now() < idleUntil)
            readable = WaitFor(sock, POLLIN, std::min(idleUntil, Clock::now() + std::chrono::milliseconds(100)));
        if (!readable) break;

        DeadlineStream stream(sock, Clock::now() + _limits.requestDeadline, _limits.maxRequestBytes, writeTimeout);
        bool closed = false;
        tCloseAfterRequest = false;
        served = process_request(stream, /*close_connection=*/count == 1, closed, nullptr);
        lingering = std::exchange(tCloseAfterRequest, false);
        if (!served || closed || lingering || stream.Exhausted()) break;
    }
    if (lingering) {
        LingeringClose(sock);
    } else {
        ::shutdown(sock, SHUT_RDWR);
        ::close(sock);
    }
    return served;
}

}  // namespace qel::server
