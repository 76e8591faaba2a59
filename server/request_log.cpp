#include "request_log.h"

#include <cstdio>
#include <string>

#include "base/date_time.h"

namespace qel::server {
namespace {

std::string Timestamp() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const int64_t ms = std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
    return DateTime::FromUnixMilliseconds(ms).ToIsoString();
}

}  // namespace

void RequestLog::Request(Endpoint endpoint, std::string_view method, const Answer& answer,
                         std::chrono::microseconds elapsed) {
    std::string line = Timestamp();
    line += ' ';
    line += EndpointName(endpoint);
    line += ' ';
    line += method;
    line += ' ';
    line += answer.message.empty() ? "-" : answer.message;
    line += answer.code ? " code=" + std::to_string(*answer.code) : std::string(" code=-");
    line += answer.drop ? std::string(" http=dropped") : " http=" + std::to_string(answer.status);
    char time[32];
    std::snprintf(time, sizeof time, " %.2fms", static_cast<double>(elapsed.count()) / 1000.0);
    line += time;
    if (!answer.note.empty()) line += " " + answer.note;
    WriteLine(line);
}

void RequestLog::Unrouted(std::string_view method, int status) {
    WriteLine(Timestamp() + " unrouted " + std::string(method) + " - code=- http=" + std::to_string(status));
}

void RequestLog::Note(std::string_view text) {
    WriteLine(Timestamp() + " " + std::string(text));
}

void RequestLog::WriteLine(const std::string& line) {
    std::lock_guard lock(_mutex);
    std::fputs(line.c_str(), _out);
    std::fputc('\n', _out);
    std::fflush(_out);
}

}  // namespace qel::server
