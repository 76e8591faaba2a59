// Load on a local qel-server: N clients at once, each on its own keep-alive connection, log in and
// then record ten runs each (PqApplyPlayLogContextChange with both hashes, the way the client ends
// a run), keeping their copy of the account in step with the changes the server sends back.
// Reported: requests per second over the whole round and the 50th and 99th percentile latency of
// one request, for 1, 8 and 64 clients. The server is the real program, started once on a free
// loopback port with a new database (WAL, full sync: every answered request is on disk).
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/eid_maker.h"
#include "protocol/connector.h"
#include "protocol/message/pc_user_context_change.h"
#include "protocol/message/pc_user_context_overwrite.h"
#include "protocol/message/pq_apply_play_log_context_change.h"
#include "protocol/message/pq_login.h"
#include "protocol/message/pr_login.h"
#include "protocol/reply.h"
#include "support/server_process.h"
#include "userdata/trackable_user_context_tracker.h"
#include "userdata/user_context_io.h"
#include "userdata/user_extensions.h"
#include "userdata/vrel_user_extensions.h"

namespace bench {

using namespace qel;
namespace Core = Pellan::Core::Message;
namespace Message = Vrel::PellanSupport::GameCommon::Message;
namespace Model = Vrel::PellanSupport::GameCommon::Model;
using Account = Model::TrackableUserContext;
using test::ServerProcess;

constexpr int kRunsPerLogin = 10;
constexpr int kMaxClients = 64;

std::vector<uint8_t> Bytes(const platform::crypto::Sha256Digest& digest) {
    return {digest.begin(), digest.end()};
}

// One player: a connection, the client's codec and its copy of the account.
class LoadClient {
  public:
    LoadClient(int port, std::string guest)
        : _http("127.0.0.1", port), _guest(std::move(guest)), _ids(std::random_device{}()) {
        _http.set_keep_alive(true);
        // As libcurl does for the game.
        _http.set_tcp_nodelay(true);
    }

    // False when the server did not answer Ok.
    bool Login(std::vector<double>& latencies) {
        auto login = std::make_shared<Message::PqLogin>();
        login->AuthType = Message::AuthType::Guest;
        login->AuthToken = _guest;
        login->LinkedGuestAuthToken = _guest;
        const auto reply = Exchange(login, latencies);
        if (!reply || reply->Code != 1) return false;
        _token = *std::dynamic_pointer_cast<Message::PrLogin>(reply->Message)->LoginToken;
        const auto& snapshot =
            std::dynamic_pointer_cast<Message::PcUserContextOverwrite>(reply->AdditionalMessages->at(0));
        _account = Vrel::UserExtensions::LoadFromSnapshot(*snapshot->UserContext, false);
        return _account != nullptr;
    }

    bool RecordRun(std::vector<double>& latencies) {
        auto log = _account->Clone();
        log->SetTracker(std::make_shared<Model::TrackableUserContextTracker>());
        log->Statistics()->SetPlayCount(log->Statistics()->PlayCount() + 1);
        // A game over at the first recordable difficulty (practice runs record no log).
        Model::UserExtensions::RecordPlayLog(*log,
                                             std::make_shared<Model::UserPlayLogData>(10100902, 1, 1080001, 2, false),
                                             /*isGameClear=*/false, &GameCommon::Data::EidMaker::Scenario);
        auto request = std::make_shared<Message::PqApplyPlayLogContextChange>();
        request->PlayLogContextChange = Vrel::UserExtensions::ComputeChanges(*log);
        request->UcHash = Bytes(Vrel::UserExtensions::ComputeHash(_account.get()));
        request->StatisticsHash = Bytes(Vrel::UserExtensions::ComputeHash(_account->Statistics().get()));
        request->LoginToken = _token;
        const auto reply = Exchange(request, latencies);
        if (!reply || reply->Code != 1 || !reply->AdditionalMessages) return false;
        for (const auto& message : *reply->AdditionalMessages) {
            const auto change = std::dynamic_pointer_cast<Message::PcUserContextChange>(message);
            if (!change) continue;
            auto tracker = Vrel::UserContextIO::LoadTrackerFromBytes(*change->UserContextChange);
            Vrel::UserExtensions::FillOldValues(*_account, *tracker);
            tracker->ApplyTo(*_account);
            Vrel::UserExtensions::CastTrackerEvent(*_account, *tracker, nullptr);
        }
        return true;
    }

  private:
    std::optional<Core::Reply> Exchange(Core::MessagePtr message, std::vector<double>& latencies) {
        const int32_t requestId = std::uniform_int_distribution<int32_t>(32767, 65534)(_ids);
        Core::Packet packet;
        packet.Type = Core::PacketType::Request;
        packet.RequestId = requestId;
        packet.Message = std::move(message);
        const std::string body = _codec.ToBase64(packet);
        const auto start = std::chrono::steady_clock::now();
        const auto answer = _http.Put("/api/Android/46/0/request/" + std::to_string(requestId), body, "text/plain");
        latencies.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        if (!answer || answer->status != 200) return std::nullopt;
        const auto json = nlohmann::json::parse(answer->body);
        std::optional<Core::Reply> reply;
        _codec.ToPacket(requestId, json.at("Reply").get<std::string>(), [&](Core::Packet decoded) {
            reply = Core::Reply(decoded.ReplyCode, decoded.Message, decoded.AdditionalMessages);
        });
        return reply;
    }

    httplib::Client _http;
    Connector _codec;
    std::string _guest;
    std::string _token;
    std::shared_ptr<Account> _account;
    std::mt19937 _ids;
};

// One server for every run of the benchmark, with a guest account per client.
struct Server {
    Server() : process(ServerProcess::Options().WithAssets(Assets())) {
        httplib::Client http("127.0.0.1", process.Port());
        for (int i = 0; i < kMaxClients; ++i) {
            const auto answer = http.Post("/signup", "Version=1.4.16", "application/x-www-form-urlencoded");
            guests.push_back(nlohmann::json::parse(answer->body).at("token").get<std::string>());
        }
    }
    static std::filesystem::path Assets() {
        const auto assets = ServerProcess::PackedAssets();
        if (!assets) throw std::runtime_error("the build did not pack the sample content");
        return *assets;
    }
    static Server& Get() {
        static Server server;
        return server;
    }

    ServerProcess process;
    std::vector<std::string> guests;
};

void BM_LoginThenRecordRuns(benchmark::State& state) {
    Server& server = Server::Get();
    const int clients = static_cast<int>(state.range(0));
    std::vector<std::unique_ptr<LoadClient>> players;
    for (int i = 0; i < clients; ++i)
        players.push_back(std::make_unique<LoadClient>(server.process.Port(), server.guests[i]));

    std::vector<double> latencies;
    std::mutex mutex;
    int64_t requests = 0;
    int64_t failures = 0;
    for (auto _ : state) {
        std::vector<std::thread> threads;
        for (auto& player : players) {
            threads.emplace_back([&, client = player.get()] {
                std::vector<double> own;
                int64_t failed = client->Login(own) ? 0 : 1;
                for (int run = 0; run < kRunsPerLogin && failed == 0; ++run) failed += client->RecordRun(own) ? 0 : 1;
                std::lock_guard lock(mutex);
                requests += static_cast<int64_t>(own.size());
                failures += failed;
                latencies.insert(latencies.end(), own.begin(), own.end());
            });
        }
        for (auto& thread : threads) thread.join();
    }
    std::sort(latencies.begin(), latencies.end());
    const auto percentile = [&](double p) {
        return latencies.empty() ? 0.0
                                 : latencies[std::min(latencies.size() - 1, static_cast<size_t>(p * latencies.size()))];
    };
    state.counters["requests_per_s"] = benchmark::Counter(static_cast<double>(requests), benchmark::Counter::kIsRate);
    state.counters["p50_ms"] = percentile(0.50);
    state.counters["p99_ms"] = percentile(0.99);
    state.counters["failures"] = static_cast<double>(failures);
}
BENCHMARK(BM_LoginThenRecordRuns)->Arg(1)->Arg(8)->Arg(64)->UseRealTime()->MinTime(2.0)->Unit(benchmark::kMillisecond);

}  // namespace bench
