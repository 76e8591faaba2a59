/*
 * Serves remote files over HTTP by turning each path into one GET below a fixed location and the
 * response into a FetchResult.
 */
#include "platform/assets/http_source.h"

namespace qel::platform {

HttpSource::HttpSource(HttpClient& client, std::string location) : _client(client), _location(std::move(location)) {
    while (!_location.empty() && _location.back() == '/') _location.pop_back();
}

bool HttpSource::Serves(std::string_view location) {
    return location.starts_with("http://") || location.starts_with("https://");
}

Task<FetchResult> HttpSource::Fetch(std::string path) {
    HttpRequest request;
    request.method = HttpMethod::Get;
    request.url = _location + "/" + path;
    request.timeoutSeconds = TimeoutSeconds;
    HttpResponse response = co_await _client.Fetch(std::move(request));
    FetchResult result;
    // Other success codes are refused as well: a 204 has no body and a 206 only part of one. The
    // client's own error text wins over the bare status.
    if (!response.Succeeded() || response.status != 200) {
        result.error = response.errorText.empty() ? "HTTP status " + std::to_string(response.status) : response.errorText;
        co_return result;
    }
    result.ok = true;
    result.bytes = std::move(response.body);
    co_return result;
}

}  // namespace qel::platform
