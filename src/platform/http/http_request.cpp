/*
 * Builds the parts of a request that need more than plain assignment: the factories set method,
 * URL, body and a matching Content-Type, and the chained setters adjust the result. PostForm
 * passes names and values through UrlEncode, so that '&' and '=' in the body only ever separate.
 * No method here checks the URL or the headers.
 */
#include "platform/http/http_request.h"

#include <cmath>

namespace qel::platform {

HttpRequest HttpRequest::Get(std::string url) {
    HttpRequest request;
    request.url = std::move(url);
    return request;
}

HttpRequest HttpRequest::Put(std::string url, std::string text) {
    HttpRequest request;
    request.method = HttpMethod::Put;
    request.url = std::move(url);
    request.body = std::move(text);
    request.headers.emplace_back("Content-Type", "text/plain; charset=utf-8");
    return request;
}

HttpRequest HttpRequest::PostForm(std::string url, const std::vector<std::pair<std::string, std::string>>& fields) {
    HttpRequest request;
    request.method = HttpMethod::Post;
    request.url = std::move(url);
    for (const auto& [name, value] : fields) {
        // Even a field with empty name and value leaves '=' in the body, so the test fails only to
        // separate before the first field. ("a b", "1&2") then ("c", "") gives a%20b=1%262&c=.
        if (!request.body.empty()) request.body += '&';
        request.body += UrlEncode(name) + '=' + UrlEncode(value);
    }
    request.headers.emplace_back("Content-Type", "application/x-www-form-urlencoded");
    return request;
}

HttpRequest& HttpRequest::WithHeader(std::string name, std::string value) {
    headers.emplace_back(std::move(name), std::move(value));
    return *this;
}

HttpRequest& HttpRequest::WithTimeout(double seconds) {
    timeoutSeconds = seconds;
    return *this;
}

double HttpRequest::EffectiveTimeout() const {
    // Unset, NaN, infinite, zero and negative all fall through to the default.
    if (timeoutSeconds && std::isfinite(*timeoutSeconds) && *timeoutSeconds > 0) return *timeoutSeconds;
    return DefaultTimeoutSeconds;
}

std::string UrlEncode(std::string_view text) {
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        // A plain char may be signed; without the cast a byte such as 0xC3 could index before Hex
        // instead of giving %C3.
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') || c == '-' ||
            c == '.' || c == '_' || c == '~') {
            out += c;
        } else {
            out += '%';
            out += Hex[byte >> 4];
            out += Hex[byte & 0xf];
        }
    }
    return out;
}

}  // namespace qel::platform
