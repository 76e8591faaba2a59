// The service configuration is the first answer the client reads from the network: whatever the
// answer or the configuration inside it holds, reading it raises or succeeds, and what it stores is
// a version range and http(s) addresses. Odd first bytes fuzz the answer itself; even ones the
// configuration inside it, encrypted as the server does.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/load_balance_controller_encryptor.h"
#include "platform/config.h"
#include "platform/log.h"
#include "protocol/server_end_point_data.h"

namespace {

const qel::platform::Config& Settings() {
    static const qel::platform::Config config = qel::platform::Config::FromJson(
        nlohmann::ordered_json::parse(R"({"encryption": {"loadBalanceControllerPhrase": "fuzz-phrase"},
                                          "serverEndPoints": {"Localhost": {"host": "127.0.0.1", "port": 15015}}})"));
    return config;
}

bool IsWebAddress(const std::optional<std::string>& url) {
    return !url || url->starts_with("http://") || url->starts_with("https://");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (qel::platform::Log::SetCapture([](qel::platform::LogOutput, std::string_view) {}), true);
    (void)quiet;
    if (size == 0) return 0;
    const std::string input(reinterpret_cast<const char*>(data + 1), size - 1);
    std::string body = input;
    if (data[0] % 2 == 0) {
        static const qel::LoadBalanceControllerEncryptor encryptor(Settings());
        const auto cipher = encryptor.Encrypt(input);
        if (!cipher) std::abort();
        nlohmann::ordered_json answer;
        answer["connectionconfig"] = *cipher;
        body = answer.dump();
    }
    qel::ServerEndPointData endPoint(false, "Localhost", 10, Settings());
    try {
        endPoint.ApplyServiceConfig(body);
    } catch (const std::exception&) {
    }
    if (!IsWebAddress(endPoint.ReportUrl()) || !IsWebAddress(endPoint.GuestAuthUrl()) ||
        !IsWebAddress(endPoint.GatewayUrl()) || !IsWebAddress(endPoint.AssetBundleUrl()))
        std::abort();
    return 0;
}
