// The gateway's answer is read from the network: its JSON envelope and the frame inside either
// read or raise, a refused version carries no packet, and reading is the same each time.
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>

#include "platform/log.h"
#include "protocol/connector.h"
#include "protocol/http_connection.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (qel::platform::Log::SetCapture([](qel::platform::LogOutput, std::string_view) {}), true);
    (void)quiet;
    static qel::Connector codec;
    constexpr int32_t kRequestId = 40001;
    const std::string body(reinterpret_cast<const char*>(data), size);
    int outcome = 0;  // 1 raised, 2 a code, 3 a packet, 4 nothing
    try {
        const auto answer = qel::HttpConnection::ReadGatewayAnswer(codec, kRequestId, body);
        if (answer.code != 0 && answer.packet) std::abort();
        outcome = answer.code != 0 ? 2 : answer.packet ? 3 : 4;
    } catch (const std::exception&) {
        outcome = 1;
    }
    int again = 0;
    try {
        const auto answer = qel::HttpConnection::ReadGatewayAnswer(codec, kRequestId, body);
        again = answer.code != 0 ? 2 : answer.packet ? 3 : 4;
    } catch (const std::exception&) {
        again = 1;
    }
    if (again != outcome) std::abort();
    return 0;
}
