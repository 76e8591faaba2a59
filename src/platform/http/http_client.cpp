#include "platform/http/http_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/log.h"
#include "platform/task/awaitables.h"

namespace qel::platform {

namespace detail {

struct HttpTransfer {
    HttpClient* client = nullptr;
    uint64_t id = 0;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    HttpClient::Callback callback;
    std::string requestBody;
    std::string responseBody;
    size_t maxResponseBytes = 0;
    bool tooLarge = false;
    std::string statusLine;
    double deadline = 0;
    bool done = false;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    ~HttpTransfer() {
        if (easy) curl_easy_cleanup(easy);
        if (headers) curl_slist_free_all(headers);
    }
};

}  // namespace detail

namespace {

using detail::HttpTransfer;

// Sums of frame steps drift by a few ulps: a timeout due within this much is due, so a
// 2-second timeout ends on frame 120 at 60 frames a second.
constexpr double TimeEpsilon = 1e-9;

CURLM* Multi(void* multi) {
    return static_cast<CURLM*>(multi);
}

void InitCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto& transfer = *static_cast<HttpTransfer*>(user);
    const size_t bytes = size * count;
    if (transfer.responseBody.size() + bytes > transfer.maxResponseBytes) {
        transfer.tooLarge = true;
        return 0;  // curl ends the transfer with a write error
    }
    transfer.responseBody.append(data, bytes);
    return bytes;
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto& transfer = *static_cast<HttpTransfer*>(user);
    std::string_view line(data, size * count);
    if (line.starts_with("HTTP/")) {
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
        transfer.statusLine = line;
    }
    return size * count;
}

HttpError ErrorOf(CURLcode code) {
    switch (code) {
        case CURLE_OK:
            return HttpError::None;
        case CURLE_OPERATION_TIMEDOUT:
            return HttpError::Timeout;
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
            return HttpError::DnsFailed;
        case CURLE_COULDNT_CONNECT:
        case CURLE_SEND_ERROR:
        case CURLE_RECV_ERROR:
        case CURLE_QUIC_CONNECT_ERROR:
            return HttpError::ConnectionFailed;
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_CRL_BADFILE:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        case CURLE_SSL_INVALIDCERTSTATUS:
        case CURLE_SSL_ENGINE_INITFAILED:
        case CURLE_SSL_ENGINE_NOTFOUND:
        case CURLE_SSL_ENGINE_SETFAILED:
        case CURLE_USE_SSL_FAILED:
            return HttpError::TlsFailed;
        case CURLE_GOT_NOTHING:
        case CURLE_WEIRD_SERVER_REPLY:
        case CURLE_PARTIAL_FILE:
        case CURLE_HTTP2:
        case CURLE_HTTP2_STREAM:
        case CURLE_HTTP3:
        case CURLE_BAD_CONTENT_ENCODING:
        case CURLE_WRITE_ERROR:
        case CURLE_FILESIZE_EXCEEDED:
        case CURLE_TOO_MANY_REDIRECTS:
            return HttpError::BadResponse;
        case CURLE_UNSUPPORTED_PROTOCOL:
            return HttpError::SchemeRefused;
        case CURLE_URL_MALFORMAT:
            return HttpError::InvalidRequest;
        default:
            return HttpError::Failed;
    }
}

HttpResponse Refusal(HttpError error, std::string text) {
    HttpResponse response;
    response.error = error;
    response.errorText = std::move(text);
    return response;
}

// A request we do not start: no value when it may go ahead.
std::optional<HttpResponse> Check(const HttpRequest& request) {
    CURLU* url = curl_url();
    if (!url) return Refusal(HttpError::Failed, "HttpClient: out of memory");
    std::optional<HttpResponse> refusal;
    char* scheme = nullptr;
    if (curl_url_set(url, CURLUPART_URL, request.url.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK ||
        request.url.find_first_of(std::string_view("\0\r\n", 3)) != std::string::npos) {
        refusal = Refusal(HttpError::InvalidRequest, "HttpClient: the URL does not parse");
    } else if (curl_url_get(url, CURLUPART_SCHEME, &scheme, 0) != CURLUE_OK) {
        refusal = Refusal(HttpError::InvalidRequest, "HttpClient: the URL has no scheme");
    } else {
        std::string lower(scheme);
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (lower != "http" && lower != "https")
            refusal = Refusal(HttpError::SchemeRefused, "HttpClient: scheme " + lower + " is not http or https");
    }
    curl_free(scheme);
    curl_url_cleanup(url);
    if (refusal) return refusal;
    for (const auto& [name, value] : request.headers) {
        const bool badName = name.empty() || name.find_first_of(std::string_view(":\0\r\n \t", 6)) != std::string::npos;
        if (badName || value.find_first_of(std::string_view("\0\r\n", 3)) != std::string::npos)
            return Refusal(HttpError::InvalidRequest,
                           "HttpClient: header " + (badName ? "name" : name) + " is not valid");
    }
    return std::nullopt;
}

bool HasHeader(const HttpRequest& request, std::string_view name) {
    return std::any_of(request.headers.begin(), request.headers.end(), [name](const auto& header) {
        return std::equal(header.first.begin(), header.first.end(), name.begin(), name.end(), [](char a, char b) {
            return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
        });
    });
}

HttpClient*& CurrentPointer() {
    static HttpClient* current = nullptr;
    return current;
}

void Invoke(FrameLoop& loop, HttpClient::Callback& callback, HttpResponse response) noexcept {
    if (!callback) return;
    try {
        callback(std::move(response));
    } catch (const std::exception& error) {
        loop.ReportError("HttpClient: a completion failed: " + ExceptionText(error));
    } catch (...) {
        loop.ReportError("HttpClient: a completion failed: unknown exception");
    }
}

}  // namespace

bool HttpRequestHandle::IsPending() const noexcept {
    const auto transfer = _transfer.lock();
    return transfer && !transfer->done;
}

void HttpRequestHandle::Cancel() noexcept {
    if (const auto transfer = _transfer.lock(); transfer && !transfer->done) transfer->client->Cancel(*transfer);
}

HttpClient::HttpClient(FrameLoop& loop) : _loop(loop) {
    InitCurlOnce();
    _multi = curl_multi_init();
    if (!_multi) throw std::runtime_error("HttpClient: curl_multi_init failed");
    _poll = _loop.OnPhase(Phase::Callbacks, [this] { Poll(); });
}

HttpClient::~HttpClient() {
    _poll.Reset();
    FrameLoop& loop = _loop;
    // A completion may start another request on this client; that one is refused.
    _closing = true;
    while (!_transfers.empty()) {
        auto [callback, response] =
            Finish(*_transfers.begin()->second, Refusal(HttpError::Cancelled, "HttpClient: closed"));
        Invoke(loop, callback, std::move(response));
    }
    curl_multi_cleanup(Multi(_multi));
}

HttpClient& HttpClient::Current() {
    if (!CurrentPointer()) {
        static HttpClient* process = new HttpClient(FrameLoop::Current());
        CurrentPointer() = process;
    }
    return *CurrentPointer();
}

HttpClient::Scope::Scope(HttpClient& client) : _previous(CurrentPointer()) {
    CurrentPointer() = &client;
}

HttpClient::Scope::~Scope() {
    CurrentPointer() = _previous;
}

HttpRequestHandle HttpClient::Send(HttpRequest request, Callback onComplete) {
    if (_closing) {
        CompleteLater(std::move(onComplete), Refusal(HttpError::Cancelled, "HttpClient: closed"));
        return {};
    }
    if (auto refusal = Check(request)) {
        CompleteLater(std::move(onComplete), std::move(*refusal));
        return {};
    }
    auto transfer = std::make_shared<HttpTransfer>();
    transfer->client = this;
    transfer->id = _nextId++;
    transfer->callback = std::move(onComplete);
    transfer->requestBody = std::move(request.body);
    transfer->maxResponseBytes = request.maxResponseBytes;
    const double timeout = request.EffectiveTimeout();
    transfer->deadline = _loop.RealTime() + timeout;

    CURL* easy = transfer->easy = curl_easy_init();
    if (!easy) {
        CompleteLater(std::move(transfer->callback), Refusal(HttpError::Failed, "HttpClient: curl_easy_init failed"));
        return {};
    }
    curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // The loop's clock ends a request too; curl's own limit covers a loop that is not ticking.
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(std::min(timeout * 1000, 2.0e9)));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorBuffer);
    curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
    switch (request.method) {
        case HttpMethod::Get:
            curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
            break;
        case HttpMethod::Put:
        case HttpMethod::Post:
            curl_easy_setopt(easy, CURLOPT_POST, 1L);
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(transfer->requestBody.size()));
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, transfer->requestBody.data());
            if (request.method == HttpMethod::Put) curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, "PUT");
            break;
    }
    for (const auto& [name, value] : request.headers) {
        // "Name;" is curl's way of sending a header with an empty value.
        const std::string line = value.empty() ? name + ";" : name + ": " + value;
        transfer->headers = curl_slist_append(transfer->headers, line.c_str());
    }
    // Waiting for "100 Continue" would only cost a round trip.
    if (!HasHeader(request, "Expect")) transfer->headers = curl_slist_append(transfer->headers, "Expect:");
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);

    if (curl_multi_add_handle(Multi(_multi), easy) != CURLM_OK) {
        CompleteLater(std::move(transfer->callback),
                      Refusal(HttpError::Failed, "HttpClient: the transfer did not start"));
        return {};
    }
    _transfers.emplace(transfer->id, transfer);
    return HttpRequestHandle(transfer);
}

Task<HttpResponse> HttpClient::Fetch(HttpRequest request) {
    auto result = std::make_shared<std::optional<HttpResponse>>();
    struct CancelOnExit {
        HttpRequestHandle handle;
        ~CancelOnExit() { handle.Cancel(); }
    };
    CancelOnExit guard{Send(std::move(request), [result](HttpResponse response) { *result = std::move(response); })};
    const auto* done = result.get();
    co_await Until([done] { return done->has_value(); });
    co_return std::move(**result);
}

void HttpClient::WaitForActivity(double seconds) {
    if (_transfers.empty() || !(seconds > 0)) return;
    const int ms = static_cast<int>(std::min(seconds * 1000, 60000.0));
    curl_multi_poll(Multi(_multi), nullptr, 0, ms, nullptr);
}

void HttpClient::Poll() {
    if (_transfers.empty()) return;
    int running = 0;
    curl_multi_perform(Multi(_multi), &running);

    std::vector<std::pair<Callback, HttpResponse>> completed;
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(Multi(_multi), &left)) {
        if (message->msg != CURLMSG_DONE) continue;
        HttpTransfer* transfer = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
        if (!transfer || transfer->done) continue;
        const CURLcode code = message->data.result;
        HttpResponse response;
        curl_easy_getinfo(transfer->easy, CURLINFO_RESPONSE_CODE, &response.status);
        if (code == CURLE_OK) {
            response.body = std::move(transfer->responseBody);
            if (response.status >= 400) {
                response.error = HttpError::ProtocolError;
                response.errorText =
                    transfer->statusLine.empty() ? "HTTP " + std::to_string(response.status) : transfer->statusLine;
            }
        } else if (transfer->tooLarge) {
            response.error = HttpError::BadResponse;
            response.errorText =
                "HttpClient: the answer is larger than " + std::to_string(transfer->maxResponseBytes) + " bytes";
        } else {
            response.error = ErrorOf(code);
            response.errorText = transfer->errorBuffer[0] ? transfer->errorBuffer : curl_easy_strerror(code);
        }
        completed.push_back(Finish(*transfer, std::move(response)));
    }

    const double now = _loop.RealTime();
    for (auto it = _transfers.begin(); it != _transfers.end();) {
        HttpTransfer& transfer = *(it++)->second;
        if (now + TimeEpsilon >= transfer.deadline)
            completed.push_back(Finish(transfer, Refusal(HttpError::Timeout, "HttpClient: no answer in time")));
    }

    // A completion may start, cancel or even destroy: nothing of this client is touched below.
    FrameLoop& loop = _loop;
    for (auto& [callback, response] : completed) Invoke(loop, callback, std::move(response));
}

void HttpClient::Cancel(HttpTransfer& transfer) noexcept {
    auto [callback, response] = Finish(transfer, Refusal(HttpError::Cancelled, "HttpClient: cancelled"));
    try {
        CompleteLater(std::move(callback), std::move(response));
    } catch (...) {
        _loop.ReportError("HttpClient: a cancelled request could not be completed");
    }
}

std::pair<HttpClient::Callback, HttpResponse> HttpClient::Finish(HttpTransfer& transfer,
                                                                 HttpResponse response) noexcept {
    transfer.done = true;
    curl_multi_remove_handle(Multi(_multi), transfer.easy);
    Callback callback = std::move(transfer.callback);
    _transfers.erase(transfer.id);  // may free the transfer
    return {std::move(callback), std::move(response)};
}

void HttpClient::CompleteLater(Callback callback, HttpResponse response) {
    if (!callback) return;
    _loop.Post(
        [callback = std::move(callback), response = std::move(response)]() mutable { callback(std::move(response)); });
}

}  // namespace qel::platform
