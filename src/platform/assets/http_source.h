#pragma once

// The remote asset location of a game server: each file is a GET of "{location}/{path}".
// Only http and https locations; the HTTP client is polled by the frame loop.

#include <string>

#include "platform/assets/download_group.h"
#include "platform/http/http_client.h"

namespace qel::platform {

class HttpSource final : public RemoteSource {
  public:
    static constexpr double TimeoutSeconds = 30;

    // The client must outlive the source's tasks.
    HttpSource(HttpClient& client, std::string location);
    // True for an http:// or https:// location.
    static bool Serves(std::string_view location);

    Task<FetchResult> Fetch(std::string path) override;
    std::string Describe() const override { return _location; }

  private:
    HttpClient& _client;
    std::string _location;
};

}  // namespace qel::platform
