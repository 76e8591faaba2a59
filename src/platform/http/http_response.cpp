/*
 * Maps each HttpError to a fixed name; the views point at string literals, so they stay valid for
 * the whole run.
 */
#include "platform/http/http_response.h"

namespace qel::platform {

std::string_view HttpErrorName(HttpError error) {
    switch (error) {
        case HttpError::None:
            return "None";
        case HttpError::ProtocolError:
            return "ProtocolError";
        case HttpError::Timeout:
            return "Timeout";
        case HttpError::DnsFailed:
            return "DnsFailed";
        case HttpError::ConnectionFailed:
            return "ConnectionFailed";
        case HttpError::TlsFailed:
            return "TlsFailed";
        case HttpError::BadResponse:
            return "BadResponse";
        case HttpError::SchemeRefused:
            return "SchemeRefused";
        case HttpError::InvalidRequest:
            return "InvalidRequest";
        case HttpError::Cancelled:
            return "Cancelled";
        case HttpError::Failed:
            return "Failed";
    }
    // Reached only by a value outside the enumerators. Without a default label in the switch,
    // compilers can warn when a new enumerator is not handled.
    return "Failed";
}

}  // namespace qel::platform
