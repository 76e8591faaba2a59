/*
 * Runs HttpClient against a real cpp-httplib server on the loopback interface, or reports one
 * skipped test when that library is not set up. TestServer answers fixed routes on its own thread,
 * while the test thread steps a FrameLoop, and completions arrive as its frames run. Exchange
 * takes one request from Send to its response and checks that it completes exactly once, outside
 * Send. Tests of timeouts and cancelling use the route that does not answer and step frames
 * without waiting for sockets.
 */
#include "platform/http/http_client.h"

#include <gtest/gtest.h>

// The test server is cpp-httplib, whose library the build links (and whose flags it sets)
// for the test programs; without it these tests cannot run.
#if defined(CPPHTTPLIB_OPENSSL_SUPPORT)

#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/x509.h>

#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/task/task_owner.h"
#include "support/closed_port.h"

namespace qel::platform {
namespace {

using test::ClosedPort;

// The loopback peer, on its own thread. "/slow" answers only once released (or never).
class TestServer {
  public:
    // Holds a reference, so the httplib server must outlive this object; taking the base type lets
    // the TLS test pass an SSLServer. Routes are registered before the thread starts, so the
    // listener never sees a half-filled table.
    explicit TestServer(httplib::Server& server) : _server(server) {
        _server.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("안녕 hello", "text/plain; charset=utf-8");
        });
        _server.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content(R"({"error":"nope"})", "application/json");
        });
        _server.Get("/moved", [](const httplib::Request&, httplib::Response& res) {
            res.status = 302;
            // A client that followed this would leave HTTP for a local file.
            res.set_header("Location", "file:///etc/passwd");
        });
        _server.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(5000, 'x'), "text/plain");
        });
        // Joins method, Content-Type, X-Qel-Test, Expect and body with bars. A header that was not
        // sent leaves an empty field, so a test can also prove its absence.
        const auto echo = [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.method + "|" + req.get_header_value("Content-Type") + "|" +
                                req.get_header_value("X-Qel-Test") + "|" + req.get_header_value("Expect") + "|" +
                                req.body,
                            "text/plain");
        };
        _server.Put("/echo", echo);
        _server.Post("/echo", echo);
        _server.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock lock(_mutex);
            // The predicate makes the wait return at once if the release came first, and keeps a
            // spurious wake-up from answering early.
            _released.wait(lock, [this] { return _release; });
            res.set_content("late", "text/plain");
        });
        // Binding happens here and not on the thread, so the port is known before a test can ask
        // for a Url.
        _port = _server.bind_to_any_port("127.0.0.1");
        _thread = std::thread([this] { _server.listen_after_bind(); });
    }
    // The order matters: handlers waiting in "/slow" are released first, because the listening
    // thread does not finish while one of them is still blocked, and join would then hang.
    ~TestServer() {
        {
            std::lock_guard lock(_mutex);
            _release = true;
        }
        _released.notify_all();
        // stop() is lost on a server whose thread has not started listening yet.
        while (!_server.is_running()) std::this_thread::yield();
        _server.stop();
        _thread.join();
    }

    // The path needs its leading slash, since it is put directly after the port. The scheme can be
    // changed so that the TLS test can ask for https.
    std::string Url(std::string_view path, std::string_view scheme = "http") const {
        return std::string(scheme) + "://127.0.0.1:" + std::to_string(_port) + std::string(path);
    }

  private:
    httplib::Server& _server;
    int _port = 0;
    // Started in the constructor body, when the mutex, the condition and the flag declared below
    // are already constructed.
    std::thread _thread;
    std::mutex _mutex;
    std::condition_variable _released;
    // Guarded by _mutex; it goes from false to true once, in the destructor.
    bool _release = false;
};

class HttpClientTest : public ::testing::Test {
  protected:
    HttpClientTest() : scope(loop), server(httpServer) {}

    // Sends and runs frames until the request completes; the server is a real peer, so the
    // frames wait for its sockets rather than spin.
    HttpResponse Exchange(HttpRequest request) {
        int calls = 0;
        HttpResponse result;
        client.Send(std::move(request), [&](HttpResponse response) {
            ++calls;
            result = std::move(response);
        });
        EXPECT_EQ(calls, 0);  // never inside Send
        // The result of Pump is not looked at: if it gives up, calls is still short of 1 and the
        // count check below reports it.
        Pump([&] { return calls > 0; });
        // Two further frames give a wrongly repeated completion the chance to show up in the
        // count.
        loop.RunFrames(2);
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(client.PendingCount(), 0u);
        return result;
    }

    // Gives up after maxFrames so that a lost completion fails a test instead of hanging it. The
    // default of 600 frames is 10 seconds of loop time, well below the thirty seconds after which
    // a request without a timeout ends. Asking done() once more at the end counts a completion
    // that came in the last frame.
    bool Pump(const std::function<bool()>& done, int maxFrames = 600) {
        for (int i = 0; i < maxFrames && !done(); ++i) {
            client.WaitForActivity(0.05);
            loop.Tick(1.0 / 60, 1.0 / 60);
        }
        return done();
    }

    // The order of these members is part of the teardown: the client goes first, while server and
    // loop still exist, then TestServer stops and joins its thread, and only then is httpServer
    // destroyed.
    FrameLoop loop;
    FrameLoop::Scope scope;
    httplib::Server httpServer;
    TestServer server;
    HttpClient client{loop};
};

TEST_F(HttpClientTest, GetPutAndFormPostReachTheServer) {
    const auto got = Exchange(HttpRequest::Get(server.Url("/hello")));
    EXPECT_EQ(got.error, HttpError::None);
    EXPECT_EQ(got.status, 200);
    EXPECT_EQ(got.body, "안녕 hello");
    EXPECT_TRUE(got.Succeeded());

    const auto put =
        Exchange(HttpRequest::Put(server.Url("/echo"), std::string(3000, 'A') + "==").WithHeader("X-Qel-Test", "yes"));
    EXPECT_EQ(put.error, HttpError::None);
    // The empty field before the body shows that no Expect header was sent, even with a body of
    // 3002 bytes.
    EXPECT_EQ(put.body, "PUT|text/plain; charset=utf-8|yes||" + std::string(3000, 'A') + "==");

    const auto post =
        Exchange(HttpRequest::PostForm(server.Url("/echo"), {{"Version", "1.4.16"}, {"name", "a b&c=d/한"}}));
    EXPECT_EQ(post.error, HttpError::None);
    // A space becomes %20 and not a plus sign, the separators & and = inside a value are escaped,
    // and the Korean letter becomes its three UTF-8 bytes ED 95 9C. The fields keep the order in
    // which they were given.
    EXPECT_EQ(post.body, "POST|application/x-www-form-urlencoded|||Version=1.4.16&name=a%20b%26c%3Dd%2F%ED%95%9C");
}

TEST_F(HttpClientTest, ErrorStatusKeepsStatusLineAndBody) {
    const auto response = Exchange(HttpRequest::Get(server.Url("/missing")));
    // A 404 counts as an error but still delivers its body, and errorText holds the status line. A
    // 302, in the next test, is no error.
    EXPECT_EQ(response.error, HttpError::ProtocolError);
    EXPECT_EQ(response.status, 404);
    EXPECT_EQ(response.body, R"({"error":"nope"})");
    EXPECT_EQ(response.errorText, "HTTP/1.1 404 Not Found");
}

TEST_F(HttpClientTest, RedirectsAreNotFollowed) {
    const auto response = Exchange(HttpRequest::Get(server.Url("/moved")));
    EXPECT_EQ(response.error, HttpError::None);
    EXPECT_EQ(response.status, 302);
}

TEST_F(HttpClientTest, RefusedConnectionFails) {
    const auto response = Exchange(HttpRequest::Get("http://127.0.0.1:" + std::to_string(ClosedPort()) + "/"));
    EXPECT_EQ(response.error, HttpError::ConnectionFailed);
    // Status 0 tells a caller that no answer came at all.
    EXPECT_EQ(response.status, 0);
    EXPECT_FALSE(response.errorText.empty());
}

TEST_F(HttpClientTest, OnlyHttpAndHttpsAreSpoken) {
    struct Case {
        std::string url;
        HttpError error;
    };
    // A text with a scheme other than http or https is SchemeRefused, in capitals too. One with no
    // scheme, or with a line break in it, is InvalidRequest.
    const std::vector<Case> cases = {
        {"file:///etc/passwd", HttpError::SchemeRefused},
        {"FILE:///etc/passwd", HttpError::SchemeRefused},
        {"ftp://127.0.0.1/x", HttpError::SchemeRefused},
        {"gopher://127.0.0.1/x", HttpError::SchemeRefused},
        {"dict://127.0.0.1/x", HttpError::SchemeRefused},
        {"not a url", HttpError::InvalidRequest},
        {"/api/Android/46/0/request/1", HttpError::InvalidRequest},  // an end point without a gateway
        {server.Url("/hello\r\nX-Injected: 1"), HttpError::InvalidRequest},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        // Exchange also checks that the callback does not run inside Send, so even a request
        // refused before any traffic reports its error in a later frame.
        EXPECT_EQ(Exchange(HttpRequest::Get(c.url)).error, c.error);
    }
    // A line break in a value would start a second header line. The names fail because a header
    // name may not be empty or contain a colon or a space.
    for (const auto& [name, value] : std::vector<std::pair<std::string, std::string>>{
             {"X-Qel-Test", "a\r\nX-Injected: 1"}, {"Bad:Name", "v"}, {"", "v"}, {"Bad Name", "v"}}) {
        EXPECT_EQ(Exchange(HttpRequest::Get(server.Url("/hello")).WithHeader(name, value)).error,
                  HttpError::InvalidRequest);
    }
}

TEST_F(HttpClientTest, AnswerLargerThanTheLimitIsRefused) {
    auto request = HttpRequest::Get(server.Url("/big"));
    // The route sends 5000 bytes against a limit of 1000, and the part received before the limit
    // must not be handed over.
    request.maxResponseBytes = 1000;
    const auto response = Exchange(std::move(request));
    EXPECT_EQ(response.error, HttpError::BadResponse);
    EXPECT_TRUE(response.body.empty());
}

// Timeouts run on the loop's real time, so a test steps it instead of waiting.
TEST_F(HttpClientTest, TimeoutEndsARequestAndNoneGivenMeansThirtySeconds) {
    struct Case {
        std::optional<double> timeout;
        int framesBefore;  // at 60 frames a second
    };
    // Two seconds are 120 frames and thirty seconds are 1800. For the first case 118 frames pass
    // without a completion and two more bring it, which leaves room for rounding in the summed
    // frame times. A timeout of 0 behaves like none given, not like an immediate end.
    for (const Case& c : {Case{2.0, 119}, Case{std::nullopt, 1799}, Case{0.0, 1799}}) {
        HttpRequest request = HttpRequest::Get(server.Url("/slow"));
        request.timeoutSeconds = c.timeout;
        int calls = 0;
        HttpResponse result;
        client.Send(std::move(request), [&](HttpResponse response) {
            ++calls;
            result = std::move(response);
        });
        loop.RunFrames(c.framesBefore - 1);
        EXPECT_EQ(calls, 0);
        loop.RunFrames(2);
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(result.error, HttpError::Timeout);
        // A request that has timed out must stay finished, so the count may not rise in later
        // frames.
        loop.RunFrames(5);
        EXPECT_EQ(calls, 1);
    }
}

TEST_F(HttpClientTest, CancelCompletesOnceInTheNextFrame) {
    std::vector<HttpError> seen;
    auto handle = client.Send(HttpRequest::Get(server.Url("/slow")), [&](HttpResponse r) { seen.push_back(r.error); });
    loop.RunFrames(3);
    EXPECT_TRUE(handle.IsPending());
    handle.Cancel();
    // The handle stops being pending at once, while the callback waits for a frame; between the
    // two the caller sees neither a pending request nor a result.
    EXPECT_FALSE(handle.IsPending());
    EXPECT_TRUE(seen.empty());  // never inside Cancel
    // A second Cancel before the callback has run must not queue a second completion.
    handle.Cancel();
    loop.RunFrames(3);
    EXPECT_EQ(seen, std::vector<HttpError>{HttpError::Cancelled});
}

TEST_F(HttpClientTest, ClosingTheClientCompletesWhatIsPending) {
    std::vector<HttpError> seen;
    HttpRequestHandle handle;
    {
        HttpClient local(loop);
        handle = local.Send(HttpRequest::Get(server.Url("/slow")), [&](HttpResponse r) {
            // This runs while local is being destroyed, and the callback sends again on that
            // closing client. The new request must neither be lost nor reach the server.
            seen.push_back(r.error);
            local.Send(HttpRequest::Get(server.Url("/hello")),
                       [&](HttpResponse again) { seen.push_back(again.error); });
        });
        loop.RunFrames(2);
    }
    // The first completion was delivered by the time the scope ended. The one for the request sent
    // during closing is left to the loop and arrives in the next frame, after the client is gone.
    EXPECT_EQ(seen, std::vector<HttpError>{HttpError::Cancelled});
    EXPECT_FALSE(handle.IsPending());
    handle.Cancel();  // safe with the client gone
    loop.RunFrames(1);
    EXPECT_EQ(seen, (std::vector<HttpError>{HttpError::Cancelled, HttpError::Cancelled}));
}

// The url is taken by value so that the coroutine frame keeps its own copy across the co_await.
// The client and out are references and must outlive the task.
Task<void> FetchInto(HttpClient& client, std::string url, std::optional<HttpResponse>& out) {
    out = co_await client.Fetch(HttpRequest::Get(std::move(url)));
}

TEST_F(HttpClientTest, FetchInATaskAndStoppingItsOwnerCancels) {
    TaskOwner owner;
    std::optional<HttpResponse> fetched;
    StartTask(owner, FetchInto(client, server.Url("/hello"), fetched));
    // Has to be an ASSERT, because the next line reads through the optional.
    ASSERT_TRUE(Pump([&] { return fetched.has_value(); }));
    EXPECT_EQ(fetched->body, "안녕 hello");

    std::optional<HttpResponse> never;
    StartTask(owner, FetchInto(client, server.Url("/slow"), never));
    loop.RunFrames(3);
    EXPECT_EQ(client.PendingCount(), 1u);
    owner.StopAllTasks();
    // Stopping the owner drops the request at once, without a frame. The frames after it show that
    // the stopped coroutine is not resumed to write its result.
    EXPECT_EQ(client.PendingCount(), 0u);
    loop.RunFrames(3);
    EXPECT_FALSE(never.has_value());
}

// A certificate nobody vouches for: the client must refuse it.
TEST(HttpClientTlsTest, UntrustedCertificateFails) {
    EVP_PKEY* key = EVP_EC_gen("P-256");
    ASSERT_NE(key, nullptr);
    X509* cert = X509_new();
    // The field counts from zero, so 2 means X.509 version 3.
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    // Valid from a minute ago until an hour from now, so that expiry cannot be the reason for the
    // refusal.
    X509_gmtime_adj(X509_getm_notBefore(cert), -60);
    X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1,
                               0);
    // Using the subject as issuer makes the certificate self-signed.
    X509_set_issuer_name(cert, name);
    // Signing comes last because the signature covers the fields set above. X509_sign returns the
    // signature's size, and 0 on failure.
    ASSERT_GT(X509_sign(cert, key, EVP_sha256()), 0);

    FrameLoop loop;
    FrameLoop::Scope scope(loop);
    HttpClient client(loop);
    {
        // The inner scope stops the server and joins its thread before the certificate and the key
        // are freed below.
        httplib::SSLServer tls(cert, key);
        TestServer server(tls);
        std::optional<HttpResponse> result;
        client.Send(HttpRequest::Get(server.Url("/hello", "https")), [&](HttpResponse r) { result = std::move(r); });
        for (int i = 0; i < 600 && !result; ++i) {
            client.WaitForActivity(0.05);
            loop.Tick(1.0 / 60, 1.0 / 60);
        }
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(result->error, HttpError::TlsFailed) << result->errorText;
    }
    X509_free(cert);
    EVP_PKEY_free(key);
}

}  // namespace
}  // namespace qel::platform

#else

// Keeps a build without the server library visible as a skipped test rather than as no tests at
// all.
TEST(HttpClientTest, NeedsTheTestServerLibrary) {
    GTEST_SKIP() << "cpp-httplib is not linked into the test programs";
}

#endif
