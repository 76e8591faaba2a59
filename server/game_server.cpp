#include "game_server.h"

#include <httplib.h>
#include <sys/socket.h>

#include <chrono>
#include <stdexcept>
#include <thread>

#include <nlohmann/json.hpp>

#include "core/load_balance_controller_encryptor.h"
#include "gateway.h"
#include "service_config.h"

namespace qel::server {
namespace {

constexpr size_t kWorkers = 72;
constexpr int kListenBacklog = 256;

// Whether the request the worker thread is answering went through Serve (which logs it).
thread_local bool tServed = false;

std::string_view MethodOf(const httplib::Request& request) {
    return request.method;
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

GameServer::GameServer(ServerParts parts) : _parts(parts), _http(std::make_unique<httplib::Server>()) {
    _http->set_payload_max_length(kMaxRequestBody);
    // A worker serves one connection for as long as it is kept alive: enough workers that every
    // client of a test or a load run keeps its own, and a short idle time so that a stop does
    // not wait for idle clients.
    _http->new_task_queue = [] { return new httplib::ThreadPool(kWorkers); };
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

    // Requests the HTTP server answers on its own (no route, a body too large) are logged too.
    _http->set_logger([this](const httplib::Request& request, const httplib::Response& response) {
        if (!tServed) _parts.log->Unrouted(request.method, response.status);
        tServed = false;
    });

    // Also under the load-balancer paths of the "Hot" and "Qa" end points, so one loopback server
    // can stand for each of them.
    for (const char* path : {"/ServiceConfig", "/hot/balance/ServiceConfig", "/rc/balance/ServiceConfig"}) {
        _http->Get(path, [this](const httplib::Request& request, httplib::Response& response) {
            Serve(Endpoint::ServiceConfig, request, response, &GameServer::ServiceConfig);
        });
    }
    _http->Post("/signup", [this](const httplib::Request& request, httplib::Response& response) {
        Serve(Endpoint::SignUp, request, response, &GameServer::SignUp);
    });
    _http->Put(R"(/api/([^/]+)/([^/]+)/0/request/([^/]+))",
               [this](const httplib::Request& request, httplib::Response& response) {
                   Serve(Endpoint::Gateway, request, response, &GameServer::GatewayRequest);
               });
    _http->Get(R"(/assets/Android/(.+))", [this](const httplib::Request& request, httplib::Response& response) {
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

void GameServer::Serve(Endpoint endpoint, const httplib::Request& request, httplib::Response& response,
                       Handler handler) {
    const auto start = std::chrono::steady_clock::now();
    tServed = true;
    Answer answer;
    try {
        if (endpoint == Endpoint::Gateway) {
            // The gateway matches its faults itself: a rule may name the request's message type.
            answer = (this->*handler)(request);
        } else if (auto fault = _parts.faults->Take(endpoint, "")) {
            if (fault->delay.count() > 0) std::this_thread::sleep_for(fault->delay);
            if (fault->kind == FaultKind::None || fault->afterHandling) answer = (this->*handler)(request);
            answer = FaultAnswer(*fault, std::move(answer));
        } else {
            answer = (this->*handler)(request);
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

Answer GameServer::ServiceConfig(const httplib::Request&) {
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

Answer GameServer::SignUp(const httplib::Request& request) {
    if (!request.has_param("Version") || request.get_param_value("Version").empty())
        return Answer::Status(400, "error=noVersion");
    const std::string token = _parts.accounts->SignUpGuest();
    nlohmann::ordered_json json;
    json["token"] = token;
    Answer answer;
    answer.body = json.dump();
    return answer;
}

Answer GameServer::Asset(const httplib::Request& request) {
    const std::string address = request.matches[1];
    const std::string* bytes = _parts.assets->Find(address);
    if (!bytes) return Answer::Status(404);
    Answer answer;
    answer.body = *bytes;
    answer.contentType = address.ends_with(".json") ? "application/json" : "application/octet-stream";
    return answer;
}

Answer GameServer::GatewayRequest(const httplib::Request& request) {
    return _gateway->Handle(request.matches[1].str(), request.matches[2].str(), request.matches[3].str(), request.body);
}

}  // namespace qel::server
