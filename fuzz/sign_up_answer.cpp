// The sign-up answer is read from the network: it gives a token, no token, or raises, never
// anything else.
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <string>

#include "protocol/http_connection.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string body(reinterpret_cast<const char*>(data), size);
    try {
        const auto token = qel::HttpConnection::ReadSignUpAnswer(body);
        if (token && body.find("token") == std::string::npos) std::abort();
    } catch (const std::exception&) {
    }
    return 0;
}
