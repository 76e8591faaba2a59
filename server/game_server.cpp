#include "game_server.h"

#include <httplib.h>
#include <sys/socket.h>

#include <chrono>
#include <optional>
#include <regex>
#include <stdexcept>
#include <thread>

#include <nlohmann/json.hpp>

#include "bounded_http_server.h"
#include "core/load_balance_controller_encryptor.h"
#include "gateway.h"
#include "service_config.h"

namespace qel::server {
namespace {

constexpr int kListenBacklog = 256;

// Whether the request the worker thread is answering went through Serve (which logs it).
thread_local bool tServed = false;

std::string_view MethodOf(const httplib::Request& request) {
    return request.method;
}

constexpr const char* kGatewayPattern = R"(/api/([^/]+)/([^/]+)/0/request/([^/]+))";
constexpr const char* kAssetPattern = R"(/assets/Android/(.+))";
const std::regex kGatewayPath(kGatewayPattern);
const std::regex kAssetPath(kAssetPattern);
// The service configuration, also under the load-balancer paths of the "Hot" and "Qa" end
// points, so one loopback server can stand for each of them.
constexpr const char* kServiceConfigPaths[] = {"/ServiceConfig", "/hot/balance/ServiceConfig",
                                               "/rc/balance/ServiceConfig"};

bool IsServiceConfigPath(const std::string& path) {
    for (const char* known : kServiceConfigPaths) {
        if (path == known) return true;
    }
    return false;
}

// The routes that read a body: their own reader caps it.
bool ReadsBody(const httplib::Request& request) {
    return (request.method == "POST" && request.path == "/signup") ||
           (request.method == "PUT" && std::regex_match(request.path, kGatewayPath));
}

bool IsRoute(const httplib::Request& request) {
    if (ReadsBody(request)) return true;
    return request.method == "GET" && (IsServiceConfigPath(request.path) || std::regex_match(request.path, kAssetPath));
}

// A refusal the HTTP layer makes before any handler. When a body follows, the connection ends
// after it: the body is not read, and its bytes must not be taken for a next request.
httplib::Server::HandlerResponse Refuse(const httplib::Request& request, httplib::Response& response, int status) {
    response.status = status;
    if (request.has_header("Transfer-Encoding") || request.get_header_value<uint64_t>("Content-Length") > 0) {
        response.set_header("Connection", "close");
        BoundedHttpServer::CloseAfterThisRequest();
    }
    return httplib::Server::HandlerResponse::Handled;
}

}  // namespace

Answer FaultAnswer(const FaultRule& rule, Answer handled) {
    Answer answer;
    answer.message = std::move(handled.message);
    switch (rule.kind) {
        case FaultKind::None:
            return handled;
        case FaultKind::HttpStatus:
            answer.status = rule.value;
            answer.contentType = "text/plain";
            answer.note = "fault=httpStatus";
            return answer;
        case FaultKind::Drop:
            answer.drop = true;
            answer.note = "fault=drop";
            return answer;
        default:
            // The gateway's own faults are made by the gateway, which knows the frame.
            return handled;
    }
}

GameServer::GameServer(ServerParts parts)
    : _parts(parts),
      _http(std::make_unique<BoundedHttpServer>(
          HttpLimits{.workers = static_cast<size_t>(parts.settings->workers),
                     .requestDeadline = parts.settings->requestDeadline,
                     // The body with the framing of small chunks, and the request line and headers.
                     .maxRequestBytes = 2 * kMaxRequestBody + (64 << 10)})) {
    _http->set_payload_max_length(kMaxRequestBody);
    // A worker serves one connection for as long as it is kept alive: enough workers that every
    // client of a test or a load run keeps its own, and a short idle time so that a stop does
    // not wait for idle clients. A request that does not arrive whole by its deadline is dropped.
    _http->set_keep_alive_max_count(1000);
    _http->set_keep_alive_timeout(1);
    // Headers and body go out in separate writes; without this each answer waits on a delayed ACK.
    _http->set_tcp_nodelay(true);
    _http->set_socket_options([this](int socket) {
        const int yes = 1;
        setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        _listenSocket = socket;
    });
    _http->set_read_timeout(30, 0);
    _http->set_write_timeout(30, 0);

    // Runs before the library reads any body: it would read a chunked or unannounced one whole.
    _http->set_pre_routing_handler([](const httplib::Request& request, httplib::Response& response) {
        if (request.has_header("Content-Length") &&
            request.get_header_value<uint64_t>("Content-Length") > kMaxRequestBody)
            return Refuse(request, response, 413);
        if (!IsRoute(request)) return Refuse(request, response, 404);
        if (!ReadsBody(request) && request.has_header("Transfer-Encoding")) return Refuse(request, response, 413);
        return httplib::Server::HandlerResponse::Unhandled;
    });

    // Requests the HTTP server answers on its own (no route, a body too large) are logged too.
    _http->set_logger([this](const httplib::Request& request, const httplib::Response& response) {
        if (!tServed) _parts.log->Unrouted(request.method, response.status);
        tServed = false;
    });

    for (const char* path : kServiceConfigPaths) {
        _http->Get(path, [this](const httplib::Request& request, httplib::Response& response) {
            Serve(Endpoint::ServiceConfig, request, response, &GameServer::ServiceConfig);
        });
    }
    _http->Post("/signup", [this](const httplib::Request& request, httplib::Response& response,
                                  const httplib::ContentReader& reader) {
        ServeWithBody(Endpoint::SignUp, request, response, reader, &GameServer::SignUp);
    });
    _http->Put(kGatewayPattern, [this](const httplib::Request& request, httplib::Response& response,
                                       const httplib::ContentReader& reader) {
        ServeWithBody(Endpoint::Gateway, request, response, reader, &GameServer::GatewayRequest);
    });
    _http->Get(kAssetPattern, [this](const httplib::Request& request, httplib::Response& response) {
        Serve(Endpoint::Assets, request, response, &GameServer::Asset);
    });
}

GameServer::~GameServer() = default;

int GameServer::Bind(const ListenAddress& address) {
    if (!IsLoopbackHost(address.host))
        throw std::runtime_error("GameServer: " + address.host + " is not a loopback address");
    int port = address.port;
    if (port == 0) {
        port = _http->bind_to_any_port(address.host);
        if (port < 0) throw std::runtime_error("GameServer: cannot bind " + address.host + " to a free port");
    } else if (!_http->bind_to_port(address.host, port)) {
        throw std::runtime_error("GameServer: cannot bind " + address.Authority(port));
    }
    // The library listens with a backlog of 5: many clients connecting at once would see their
    // connections dropped and retried a second later. Listening again only enlarges the queue.
    if (_listenSocket >= 0) ::listen(_listenSocket, kListenBacklog);
    _baseUrl = "http://" + address.Authority(port);
    _gateway = std::make_unique<Gateway>(_parts);
    return port;
}

bool GameServer::Run() {
    return _http->listen_after_bind();
}

void GameServer::Stop() {
    _http->stop();
}

void GameServer::ServeWithBody(Endpoint endpoint, const httplib::Request& request, httplib::Response& response,
                               const httplib::ContentReader& reader, Handler handler) {
    std::string body;
    std::optional<Answer> refusal;
    if (request.is_multipart_form_data()) {
        // No route takes form data in parts (the library's reader for them is not set up either).
        refusal = Answer::Status(415, "error=multipart");
    } else if (request.has_header("Content-Length") || request.has_header("Transfer-Encoding")) {
        // Without either a request has no body.
        bool tooLarge = false;
        const bool whole = reader([&](const char* data, size_t length) {
            if (body.size() + length > kMaxRequestBody) {
                tooLarge = true;
                return false;
            }
            body.append(data, length);
            return true;
        });
        if (tooLarge) {
            refusal = Answer::Status(413, "error=bodyTooLarge");
        } else if (!whole) {
            refusal = Answer::Status(400, "error=body");
        }
    }
    if (refusal) {
        tServed = true;
        Send(*refusal, response);
        response.set_header("Connection", "close");
        BoundedHttpServer::CloseAfterThisRequest();
        _parts.log->Request(endpoint, MethodOf(request), *refusal, std::chrono::microseconds(0));
        return;
    }
    Serve(endpoint, request, response, handler, body);
}

void GameServer::Serve(Endpoint endpoint, const httplib::Request& request, httplib::Response& response, Handler handler,
                       const std::string& body) {
    const auto start = std::chrono::steady_clock::now();
    tServed = true;
    Answer answer;
    try {
        if (endpoint == Endpoint::Gateway) {
            // The gateway matches its faults itself: a rule may name the request's message type.
            answer = (this->*handler)(request, body);
        } else if (auto fault = _parts.faults->Take(endpoint, "")) {
            if (fault->delay.count() > 0) std::this_thread::sleep_for(fault->delay);
            if (fault->kind == FaultKind::None || fault->afterHandling) answer = (this->*handler)(request, body);
            answer = FaultAnswer(*fault, std::move(answer));
        } else {
            answer = (this->*handler)(request, body);
        }
    } catch (const std::exception& error) {
        answer = Answer::Status(500, "error=internal");
        _parts.log->Note(std::string("error: ") + std::string(EndpointName(endpoint)) + ": " + error.what());
    }
    Send(answer, response);
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
    _parts.log->Request(endpoint, MethodOf(request), answer, elapsed);
}

void GameServer::Send(const Answer& answer, httplib::Response& response) const {
    if (answer.drop) {
        // Announces a body and then ends the connection without it.
        response.status = 200;
        response.set_content_provider(1, "application/json", [](size_t, size_t, httplib::DataSink&) { return false; });
        return;
    }
    response.status = answer.status;
    response.set_content(answer.body, answer.contentType.c_str());
}

Answer GameServer::ServiceConfig(const httplib::Request&, const std::string&) {
    const ServiceUrls urls = ResolveServiceUrls(*_parts.settings, _baseUrl);
    const LoadBalanceControllerEncryptor encryptor(platform::Config::Current());
    auto body = ServiceConfigBody(*_parts.settings, urls, encryptor);
    if (!body) {
        _parts.log->Note("error: the service configuration cannot be encrypted; is " +
                         std::string(LoadBalanceControllerEncryptor::PhraseSettingKey) + " set?");
        return Answer::Status(500, "error=noPassPhrase");
    }
    Answer answer;
    answer.body = std::move(*body);
    return answer;
}

Answer GameServer::SignUp(const httplib::Request& request, const std::string& body) {
    // The version comes as a form field (or in the query); the body is read by our own reader, so
    // the library has not taken the form's fields apart.
    httplib::Params params = request.params;
    if (request.get_header_value("Content-Type").starts_with("application/x-www-form-urlencoded"))
        httplib::detail::parse_query_text(body, params);
    const auto version = params.find("Version");
    if (version == params.end() || version->second.empty()) return Answer::Status(400, "error=noVersion");
    const std::string token = _parts.accounts->SignUpGuest();
    nlohmann::ordered_json json;
    json["token"] = token;
    Answer answer;
    answer.body = json.dump();
    return answer;
}

Answer GameServer::Asset(const httplib::Request& request, const std::string&) {
    const std::string address = request.matches[1];
    const std::string* bytes = _parts.assets->Find(address);
    if (!bytes) return Answer::Status(404);
    Answer answer;
    answer.body = *bytes;
    answer.contentType = address.ends_with(".json") ? "application/json" : "application/octet-stream";
    return answer;
}

Answer GameServer::GatewayRequest(const httplib::Request& request, const std::string& body) {
    return _gateway->Handle(request.matches[1].str(), request.matches[2].str(), request.matches[3].str(), body);
}

}  // namespace qel::server
