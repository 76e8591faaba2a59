#pragma once

// One line per request: time, endpoint, method, message type, result code, HTTP status and
// how long the answer took. Nothing that authenticates anybody (tokens, codes, receipts) is
// ever part of a line: only the names of things and numbers. Control characters and backslashes
// are written as \xHH, so no line can forge or erase another.

#include <chrono>
#include <cstdio>
#include <mutex>
#include <string_view>

#include "answer.h"
#include "fault_plan.h"

namespace qel::server {

class RequestLog {
  public:
    explicit RequestLog(std::FILE* out) : _out(out) {}

    void Request(Endpoint endpoint, std::string_view method, const Answer& answer, std::chrono::microseconds elapsed);
    // A request the HTTP server answered without a handler (no such route, a body too large).
    void Unrouted(std::string_view method, int status);
    // A line of the server's own (start, stop, problems).
    void Note(std::string_view text);

  private:
    void WriteLine(const std::string& line);

    std::mutex _mutex;
    std::FILE* _out;
};

}  // namespace qel::server
