#pragma once

// The HTTP client: libcurl's multi interface, polled once per frame in the Callbacks phase
// of a frame loop, so transfers make progress without threads of our own. Only http and
// https are spoken (also after redirects, which are not followed) and TLS peers are
// verified. Every request completes exactly once, on the loop's thread and never inside
// the call that started or cancelled it: with its answer, a failure, or Cancelled.
// Main thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

#include "platform/http/http_request.h"
#include "platform/http/http_response.h"
#include "platform/task/frame_loop.h"
#include "platform/task/task.h"

namespace qel::platform {

class HttpClient;

namespace detail {
struct HttpTransfer;
}

// A weak handle on a started request; safe after it completed or the client is gone.
class HttpRequestHandle {
  public:
    HttpRequestHandle() noexcept = default;
    explicit HttpRequestHandle(std::weak_ptr<detail::HttpTransfer> transfer) noexcept
        : _transfer(std::move(transfer)) {}

    // Still in flight: not answered, failed or cancelled yet.
    bool IsPending() const noexcept;
    // Ends a pending request; it then completes with Cancelled in the next frame.
    void Cancel() noexcept;

  private:
    std::weak_ptr<detail::HttpTransfer> _transfer;
};

class HttpClient {
  public:
    using Callback = std::function<void(HttpResponse response)>;

    // Polls on `loop`, which must outlive the client.
    explicit HttpClient(FrameLoop& loop);
    // Pending requests complete with Cancelled, here and now.
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // The process-wide client, on the process's frame loop.
    static HttpClient& Current();
    class Scope {
      public:
        explicit Scope(HttpClient& client);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

      private:
        HttpClient* _previous;
    };

    // Starts a request; onComplete runs once, in a later Callbacks phase.
    HttpRequestHandle Send(HttpRequest request, Callback onComplete);
    // The same as a task. Stopping the task cancels the request.
    Task<HttpResponse> Fetch(HttpRequest request);

    size_t PendingCount() const noexcept { return _transfers.size(); }
    // Blocks for at most `seconds` until a transfer can make progress: lets an idle front
    // end (or a test) wait for the network instead of spinning.
    void WaitForActivity(double seconds);

  private:
    friend class HttpRequestHandle;
    using TransferPtr = std::shared_ptr<detail::HttpTransfer>;

    void Poll();
    void Cancel(detail::HttpTransfer& transfer) noexcept;
    // Detaches the transfer and hands back what its callback needs.
    std::pair<Callback, HttpResponse> Finish(detail::HttpTransfer& transfer, HttpResponse response) noexcept;
    void CompleteLater(Callback callback, HttpResponse response);

    FrameLoop& _loop;
    void* _multi = nullptr;
    uint64_t _nextId = 1;
    bool _closing = false;
    std::map<uint64_t, TransferPtr> _transfers;
    Subscription _poll;
};

}  // namespace qel::platform
