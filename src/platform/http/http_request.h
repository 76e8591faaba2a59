#pragma once

// One HTTP request as the game builds it.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qel::platform {

enum class HttpMethod { Get, Put, Post };

struct HttpRequest {
    // A request given no timeout (or one that is not positive) still ends: after this.
    static constexpr double DefaultTimeoutSeconds = 30;
    // A larger answer ends the request with BadResponse instead of filling memory.
    static constexpr size_t DefaultMaxResponseBytes = 64u << 20;

    HttpMethod method = HttpMethod::Get;
    std::string url;  // http or https only
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    std::optional<double> timeoutSeconds;
    size_t maxResponseBytes = DefaultMaxResponseBytes;

    static HttpRequest Get(std::string url);
    // A text body, sent as "text/plain; charset=utf-8" unless a Content-Type header is added.
    static HttpRequest Put(std::string url, std::string text);
    // An application/x-www-form-urlencoded body, fields in the given order.
    static HttpRequest PostForm(std::string url, const std::vector<std::pair<std::string, std::string>>& fields);

    HttpRequest& WithHeader(std::string name, std::string value);
    HttpRequest& WithTimeout(double seconds);

    double EffectiveTimeout() const;
};

// Percent-encodes everything but the unreserved characters A-Z a-z 0-9 - . _ ~.
std::string UrlEncode(std::string_view text);

}  // namespace qel::platform
