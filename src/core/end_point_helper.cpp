/*
 * Converts IP addresses between text, socket structures and raw bytes, and finds addresses by host
 * name or over HTTP. TryParse backs Parse and ParseIPEndPoint, which throw on bad text, while
 * GetAddress reports failure by returning None. GetLocalAddress builds on GetAddress and replaces
 * None with a loopback address. GetExternalAddress instead fetches a page from a configured URL
 * and searches its body for an IPv4 pattern.
 */
#include "core/end_point_helper.h"

#include <arpa/inet.h>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <memory>
#include <regex>

#include "base/errors.h"
#include "base/parse.h"
#include "core/log_manager.h"

namespace qel {
namespace {

constexpr const char* kInvalidAddress = "An invalid IP address was specified.";

// freeaddrinfo follows the links from the head, so one call releases the whole list.
struct AddrInfoDeleter {
    void operator()(addrinfo* info) const { freeaddrinfo(info); }
};

// The bytes are copied without swapping, because socket structures hold them in network order and
// so does IPAddress. Other families give nullopt, and GetAddress passes over them.
std::optional<IPAddress> FromSockaddr(const sockaddr* address) {
    if (address->sa_family == AF_INET) {
        const auto* v4 = reinterpret_cast<const sockaddr_in*>(address);
        std::array<uint8_t, 4> bytes{};
        std::memcpy(bytes.data(), &v4->sin_addr, 4);
        return IPAddress::FromIPv4(bytes);
    }
    if (address->sa_family == AF_INET6) {
        const auto* v6 = reinterpret_cast<const sockaddr_in6*>(address);
        std::array<uint8_t, 16> bytes{};
        std::memcpy(bytes.data(), &v6->sin6_addr, 16);
        return IPAddress::FromIPv6(bytes, v6->sin6_scope_id);
    }
    return std::nullopt;
}

}  // namespace

const IPAddress IPAddress::None = IPAddress::FromIPv4({255, 255, 255, 255});
const IPAddress IPAddress::Loopback = IPAddress::FromIPv4({127, 0, 0, 1});
const IPAddress IPAddress::IPv6Loopback = IPAddress::FromIPv6({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1});

IPAddress IPAddress::FromIPv4(std::array<uint8_t, 4> bytes) {
    IPAddress address;
    address._family = AddressFamily::InterNetwork;
    std::memcpy(address._bytes.data(), bytes.data(), 4);
    return address;
}

IPAddress IPAddress::FromIPv6(std::array<uint8_t, 16> bytes, uint32_t scopeId) {
    IPAddress address;
    address._family = AddressFamily::InterNetworkV6;
    address._bytes = bytes;
    address._scopeId = scopeId;
    return address;
}

std::optional<IPAddress> IPAddress::TryParse(std::string_view text) {
    if (text.empty() || text.size() > 128) return std::nullopt;
    for (const char c : text) {
        // inet_aton stops at white space and would take "1.2.3.4 junk"; nothing of the kind is an address.
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v' || c == '\0') {
            return std::nullopt;
        }
    }
    // The C functions need a terminated string, which a string_view does not promise. The loop
    // above has ruled out a zero byte that would cut it short.
    const std::string owned(text);
    if (owned.find(':') == std::string::npos) {
        in_addr v4{};
        if (inet_aton(owned.c_str(), &v4) == 0) return std::nullopt;
        std::array<uint8_t, 4> bytes{};
        std::memcpy(bytes.data(), &v4, 4);
        return FromIPv4(bytes);
    }
    std::string body = owned;
    if (body.front() == '[') {
        if (body.back() != ']') return std::nullopt;
        body = body.substr(1, body.size() - 2);
    }
    uint32_t scope = 0;
    // inet_pton takes no scope, so it is cut off first. fe80::1%3 gives scope 3, while the name in
    // fe80::1%eth0 is looked up among this machine's interfaces.
    if (const size_t percent = body.find('%'); percent != std::string::npos) {
        const std::string scopeText = body.substr(percent + 1);
        body.resize(percent);
        if (scopeText.empty()) return std::nullopt;
        if (const auto number = TryParseUInt64(scopeText);
            number && scopeText.find_first_not_of("0123456789") == std::string::npos) {
            if (*number > UINT32_MAX) return std::nullopt;
            scope = static_cast<uint32_t>(*number);
        } else {
            scope = if_nametoindex(scopeText.c_str());
            // if_nametoindex returns 0 for an unknown name, which would otherwise pass for "no
            // scope".
            if (scope == 0) return std::nullopt;
        }
    }
    in6_addr v6{};
    if (inet_pton(AF_INET6, body.c_str(), &v6) != 1) return std::nullopt;
    std::array<uint8_t, 16> bytes{};
    std::memcpy(bytes.data(), &v6, 16);
    return FromIPv6(bytes, scope);
}

IPAddress IPAddress::Parse(std::string_view text) {
    auto address = TryParse(text);
    if (!address) throw FormatError(kInvalidAddress);
    return *address;
}

// The scope is written as a number even if it was parsed from a name: fe80::1%eth0 comes back as
// fe80::1%2 where eth0 has index 2. Scope 0 is left out.
std::string IPAddress::ToString() const {
    char buffer[INET6_ADDRSTRLEN] = {};
    if (_family == AddressFamily::InterNetwork) {
        inet_ntop(AF_INET, _bytes.data(), buffer, sizeof buffer);
        return buffer;
    }
    inet_ntop(AF_INET6, _bytes.data(), buffer, sizeof buffer);
    std::string text = buffer;
    if (_scopeId != 0) {
        text += '%';
        text += std::to_string(_scopeId);
    }
    return text;
}

// Splits at the last colon, so an IPv6 address needs both brackets and a port: [::1]:80 gives
// [::1] and 80, whereas a bare ::1 gives the address ":" and port 1. The address part is not
// checked here and may be a host name.
EndPointHelper::AddressPort EndPointHelper::ParseEndPoint(std::string_view text) {
    const size_t colon = text.rfind(':');
    if (colon == std::string_view::npos) return {std::string(text), 0};
    const std::string_view port = text.substr(colon + 1);
    if (port.empty() || port.find_first_not_of("0123456789") != std::string_view::npos) {
        throw FormatError("Invalid port");
    }
    return {std::string(text.substr(0, colon)), ParseInt32(port)};
}

IPEndPoint EndPointHelper::ParseIPEndPoint(std::string_view text) {
    AddressPort parts = ParseEndPoint(text);
    IPAddress address = IPAddress::Parse(parts.Address);
    // ParseEndPoint lets only digits through, so the port cannot be negative and just the upper
    // bound is left to test.
    if (parts.Port > 65535) throw ArgumentOutOfRangeError("port");
    return {address, parts.Port};
}

// Returns the first address of the preferred family, or else the first usable one, so the result
// may be of another family than the one asked for. The lookup blocks the calling thread.
IPAddress EndPointHelper::GetAddress(std::string_view hostName, AddressFamily preferableAddressFamily) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;  // one entry per address instead of one per socket type
    addrinfo* found = nullptr;
    const std::string host(hostName);
    if (host.empty() || getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0) return IPAddress::None;
    // Ownership starts only after getaddrinfo has succeeded; from here each return frees the list.
    const std::unique_ptr<addrinfo, AddrInfoDeleter> list(found);
    std::optional<IPAddress> first;
    for (const addrinfo* entry = found; entry != nullptr; entry = entry->ai_next) {
        const auto address = FromSockaddr(entry->ai_addr);
        if (!address) continue;
        if (preferableAddressFamily != AddressFamily::Unspecified && address->Family() == preferableAddressFamily) {
            return *address;
        }
        if (!first) first = address;
    }
    return first.value_or(IPAddress::None);
}

IPAddress EndPointHelper::GetLocalAddress(AddressFamily preferableAddressFamily) {
    char name[HOST_NAME_MAX + 1] = {};
    IPAddress address = IPAddress::None;
    // The last byte is kept out of reach and stays zero, because gethostname may leave a truncated
    // name unterminated.
    if (gethostname(name, sizeof name - 1) == 0) address = GetAddress(name, preferableAddressFamily);
    if (address == IPAddress::None) {
        // Unspecified gets the IPv6 loopback as well; only InterNetwork gives 127.0.0.1.
        return preferableAddressFamily == AddressFamily::InterNetwork ? IPAddress::Loopback : IPAddress::IPv6Loopback;
    }
    return address;
}

std::optional<std::string> EndPointHelper::FindIPv4Text(std::string_view page) {
    static const std::regex pattern(R"([0-9]{1,3}\.[0-9]{1,3}\.[0-9]{1,3}\.[0-9]{1,3})");
    std::match_results<std::string_view::const_iterator> match;
    if (!std::regex_search(page.begin(), page.end(), match, pattern)) return std::nullopt;
    return match.str();
}

platform::Task<std::optional<std::string>> EndPointHelper::GetExternalAddress() {
    co_return co_await GetExternalAddress(platform::HttpClient::Current(), platform::Config::Current());
}

// The coroutine keeps client and config as references, so both must outlive the task. An unset URL
// and a failed fetch each log a warning and give nullopt; a page without a match gives nullopt
// with no log line.
platform::Task<std::optional<std::string>> EndPointHelper::GetExternalAddress(platform::HttpClient& client,
                                                                              const platform::Config& config) {
    static const auto log = LogManager::GetLogger("EndPointHelper");
    const std::string url = config.GetString(ExternalAddressUrlSettingKey, "");
    if (url.empty()) {
        log->WarnFormat("GetExternalAddress: the setting {0} is not set", ExternalAddressUrlSettingKey);
        co_return std::nullopt;
    }
    const platform::HttpResponse response = co_await client.Fetch(platform::HttpRequest::Get(url));
    if (!response.Succeeded()) {
        log->WarnFormat("GetExternalAddress: {0} failed: {1} {2}", url, platform::HttpErrorName(response.error),
                        response.errorText);
        co_return std::nullopt;
    }
    co_return FindIPv4Text(response.body);
}

}  // namespace qel
