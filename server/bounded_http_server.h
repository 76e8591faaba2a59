#pragma once

// The HTTP server with limits a hostile client cannot outlast: each request has a whole-request
// deadline for arriving (request line, headers and whatever body a handler reads), and no request
// may bring more bytes than a cap. A slow client loses its connection at the deadline instead of
// holding a worker; the others keep being served.
//
//   BoundedHttpServer http({.workers = 72, .requestDeadline = 10s, .maxRequestBytes = 3 << 20});
//   BoundedHttpServer::CloseAfterThisRequest();  // from a handler: the rest of the body is not read

#include <httplib.h>

#include <chrono>
#include <cstddef>

namespace qel::server {

struct HttpLimits {
    size_t workers = 72;
    std::chrono::milliseconds requestDeadline{10'000};
    // Request line, headers and body framing included.
    size_t maxRequestBytes = 3 << 20;
};

class BoundedHttpServer final : public httplib::Server {
  public:
    explicit BoundedHttpServer(HttpLimits limits);

    // Ends the connection once the answer of the request being handled on this thread is out.
    static void CloseAfterThisRequest();

  private:
    bool process_and_close_socket(socket_t sock) override;

    HttpLimits _limits;
};

}  // namespace qel::server
