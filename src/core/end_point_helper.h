#pragma once

// Network-address utilities: "host:port" texts, numeric addresses, host-name lookup (getaddrinfo) and
// the machine's public IPv4 address as a what-is-my-address page reports it. The page's address is the
// setting "network.externalAddressUrl"; none is built in.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/config.h"
#include "platform/http/http_client.h"
#include "platform/task/task.h"

namespace qel {

enum class AddressFamily : int32_t { Unspecified = 0, InterNetwork = 2, InterNetworkV6 = 23 };

class IPAddress {
  public:
    static const IPAddress None;          // 255.255.255.255
    static const IPAddress Loopback;      // 127.0.0.1
    static const IPAddress IPv6Loopback;  // ::1

    static IPAddress FromIPv4(std::array<uint8_t, 4> bytes);
    static IPAddress FromIPv6(std::array<uint8_t, 16> bytes, uint32_t scopeId = 0);

    // Dotted IPv4 (the short and hexadecimal forms of inet_aton included) or IPv6, with or without
    // brackets and a "%scope". FormatError "An invalid IP address was specified." otherwise.
    static IPAddress Parse(std::string_view text);
    static std::optional<IPAddress> TryParse(std::string_view text);

    AddressFamily Family() const { return _family; }
    std::span<const uint8_t> Bytes() const {
        return std::span(_bytes).first(_family == AddressFamily::InterNetwork ? 4 : 16);
    }
    uint32_t ScopeId() const { return _scopeId; }
    std::string ToString() const;

    friend bool operator==(const IPAddress&, const IPAddress&) = default;

  private:
    AddressFamily _family = AddressFamily::InterNetwork;
    std::array<uint8_t, 16> _bytes{};
    uint32_t _scopeId = 0;
};

struct IPEndPoint {
    IPAddress Address;
    int32_t Port = 0;

    friend bool operator==(const IPEndPoint&, const IPEndPoint&) = default;
};

class EndPointHelper {
  public:
    EndPointHelper() = delete;

    static constexpr std::string_view ExternalAddressUrlSettingKey = "network.externalAddressUrl";

    struct AddressPort {
        std::string Address;
        int32_t Port = 0;

        friend bool operator==(const AddressPort&, const AddressPort&) = default;
    };

    // Split at the last ":"; the port must be ASCII digits only (FormatError "Invalid port"; a number
    // beyond the int range is OverflowError). Without ":" the whole text is the address and the port 0.
    static AddressPort ParseEndPoint(std::string_view text);
    // The address part parsed as a numeric address; a port above 65535 is ArgumentOutOfRangeError.
    static IPEndPoint ParseIPEndPoint(std::string_view text);

    // The first resolved address of the preferred family, else the first of any family, else None (also
    // when the name does not resolve).
    static IPAddress GetAddress(std::string_view hostName, AddressFamily preferableAddressFamily);
    // GetAddress of this machine's host name; the loopback address of the family when that gives None.
    static IPAddress GetLocalAddress(AddressFamily preferableAddressFamily);

    // The first "d.d.d.d" (one to three digits each) in the page at the configured address; none when no
    // address is configured, the page cannot be fetched, or it holds no such text. A frame-driven task.
    static platform::Task<std::optional<std::string>> GetExternalAddress();
    static platform::Task<std::optional<std::string>> GetExternalAddress(platform::HttpClient& client,
                                                                         const platform::Config& config);
    // The first address-looking text of a page.
    static std::optional<std::string> FindIPv4Text(std::string_view page);
};

}  // namespace qel
