/*
 * Builds one text line for each answered request, unrouted request or server note and appends it
 * to the stream given at construction. The three public methods assemble their text without a lock
 * and hand it to WriteLine, which escapes the whole line and holds the mutex only while writing,
 * so lines from parallel requests do not mix.
 */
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

// Control characters from a client (a method, a path) could forge or erase lines on a terminal
// or in a file: each becomes \xHH, and so does a backslash, so a client's text cannot pass for an escape.
std::string EscapeControls(const std::string& line) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(line.size());
    for (const char c : line) {
        // Without the cast, a UTF-8 byte such as 0xc3 would be negative where char is signed, and
        // so pass for a control character. Bytes from 0x80 up are kept as they are; a newline
        // becomes \x0a.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f || c == '\\') {
            out += "\\x";
            out += kHex[byte >> 4];
            out += kHex[byte & 15];
        } else {
            out += c;
        }
    }
    return out;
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
    // 1234 microseconds print as 1.23ms.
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
    // Escaped before the newline is added, which would otherwise be turned into \x0a as well.
    const std::string escaped = EscapeControls(line);
    std::lock_guard lock(_mutex);
    std::fputs(escaped.c_str(), _out);
    std::fputc('\n', _out);
    std::fflush(_out);
}

}  // namespace qel::server
