#pragma once

// How an HTTP request ended.

#include <string>
#include <string_view>

namespace qel::platform {

enum class HttpError {
    None,              // the server answered with a status below 400
    ProtocolError,     // the server answered with an error status (400 and above)
    Timeout,           // no complete answer within the request's timeout
    DnsFailed,         // the host name did not resolve
    ConnectionFailed,  // refused, unreachable, or the connection broke
    TlsFailed,         // the handshake failed or the certificate was not trusted
    BadResponse,       // the answer was no valid HTTP, was cut short, or was too large
    SchemeRefused,     // the URL is not http or https
    InvalidRequest,    // the URL does not parse, or a header holds a line break
    Cancelled,         // cancelled, its task was stopped, or the client went away
    Failed,            // any other failure of the transfer
};

std::string_view HttpErrorName(HttpError error);

struct HttpResponse {
    HttpError error = HttpError::None;
    long status = 0;  // 0 when no answer arrived
    std::string body;
    // For the log: the status line of an error status ("HTTP/1.1 404 Not Found"), or what failed.
    std::string errorText;

    bool Succeeded() const { return error == HttpError::None; }
};

}  // namespace qel::platform
