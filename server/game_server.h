#pragma once

// The loopback game server: the service configuration, guest sign-up, the gateway and the
// asset directory over HTTP, each answer passing through the fault plan and the request log.
//
//   GameServer server(context);
//   int port = server.Bind(address);   // the port actually bound (address.port 0: a free one)
//   server.Run();                      // until Stop, which any thread may call

#include <memory>
#include <string>

#include "account_service.h"
#include "answer.h"
#include "asset_manifest.h"
#include "fault_plan.h"
#include "listen_address.h"
#include "request_log.h"
#include "server_settings.h"

namespace httplib {
struct Request;
struct Response;
class ContentReader;
}  // namespace httplib

namespace qel::server {

class BoundedHttpServer;
class Gateway;

// Request bodies above this are refused with 413, whether their length is given or they come in
// chunks; a body is never read past it.
inline constexpr size_t kMaxRequestBody = 1 << 20;

struct ServerParts {
    const ServerSettings* settings = nullptr;
    AccountService* accounts = nullptr;
    FaultPlan* faults = nullptr;
    const AssetManifest* assets = nullptr;
    RequestLog* log = nullptr;
};

class GameServer {
  public:
    explicit GameServer(ServerParts parts);
    ~GameServer();
    GameServer(const GameServer&) = delete;
    GameServer& operator=(const GameServer&) = delete;

    // std::runtime_error when the address cannot be bound.
    int Bind(const ListenAddress& address);
    // "http://127.0.0.1:PORT", valid after Bind.
    const std::string& BaseUrl() const { return _baseUrl; }
    // Serves until Stop; false when the server could not run.
    bool Run();
    void Stop();

  private:
    using Handler = Answer (GameServer::*)(const httplib::Request&, const std::string& body);

    void Serve(Endpoint endpoint, const httplib::Request& request, httplib::Response& response, Handler handler,
               const std::string& body = {});
    // Reads the body through the reader, at most kMaxRequestBody of it, then serves; 413 beyond.
    void ServeWithBody(Endpoint endpoint, const httplib::Request& request, httplib::Response& response,
                       const httplib::ContentReader& reader, Handler handler);
    void Send(const Answer& answer, httplib::Response& response) const;

    Answer ServiceConfig(const httplib::Request& request, const std::string& body);
    Answer SignUp(const httplib::Request& request, const std::string& body);
    Answer Asset(const httplib::Request& request, const std::string& body);
    Answer GatewayRequest(const httplib::Request& request, const std::string& body);

    ServerParts _parts;
    std::unique_ptr<BoundedHttpServer> _http;
    std::unique_ptr<Gateway> _gateway;
    std::string _baseUrl;
    int _listenSocket = -1;
};

// The answer a generic fault gives in place of (or over) the real one.
Answer FaultAnswer(const FaultRule& rule, Answer handled);

}  // namespace qel::server
