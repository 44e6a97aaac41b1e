#include "engine/os/http_client.h"

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "support/case_name.h"
#include "support/log_capture.h"
#include "support/loopback_http_server.h"

namespace {

using namespace std::chrono_literals;
using testing::HasSubstr;
using testing::StartsWith;

// Bounds every wait in this file, so a fault fails a test instead of hanging it.
constexpr auto kPatience = 10s;
// Short enough that the timeout tests run quickly.
constexpr auto kShortTimeout = 150ms;

// A download's outcome, as delivered to onDone. The callback shares it, so a test that gives up
// waiting leaves nothing dangling.
class Outcome {
 public:
  [[nodiscard]] std::function<void(engine::HttpResult)> Callback() const {
    return [shared = shared](engine::HttpResult result) {
      shared->calls.fetch_add(1);
      shared->thread = std::this_thread::get_id();
      shared->promise.set_value(std::move(result));
    };
  }
  [[nodiscard]] bool Arrived() const {
    return shared->future.wait_for(0s) == std::future_status::ready;
  }
  [[nodiscard]] engine::HttpResult Get() const {
    if (shared->future.wait_for(kPatience) != std::future_status::ready)
      throw std::runtime_error("onDone never ran");
    return shared->future.get();
  }
  [[nodiscard]] int Calls() const { return shared->calls.load(); }
  // Read only after the outcome has arrived.
  [[nodiscard]] std::thread::id Thread() const { return shared->thread; }

 private:
  struct Shared {
    std::promise<engine::HttpResult> promise;
    std::shared_future<engine::HttpResult> future = promise.get_future().share();
    std::atomic<int> calls = 0;
    std::thread::id thread;
  };

  std::shared_ptr<Shared> shared = std::make_shared<Shared>();
};

// Listens on 127.0.0.1 and never accepts or answers. The kernel completes the TCP handshake on
// its own, so a secure download sits in its TLS handshake, which is still the connect phase:
// only the connect timeout can end it, whatever the kernel does with full queues.
class SilentPort {
 public:
  SilentPort() {
    listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    auto* generic = reinterpret_cast<sockaddr*>(&address);
    socklen_t length = sizeof address;
    if (::bind(listener, generic, length) != 0 || ::listen(listener, 8) != 0 ||
        ::getsockname(listener, generic, &length) != 0)
      throw std::runtime_error("SilentPort: cannot listen");
    port = ntohs(address.sin_port);
  }
  ~SilentPort() { ::close(listener); }
  SilentPort(const SilentPort&) = delete;
  SilentPort& operator=(const SilentPort&) = delete;

  [[nodiscard]] std::string SecureUrl() const {
    return "https://127.0.0.1:" + std::to_string(port) + "/never";
  }

 private:
  int listener = -1;
  in_port_t port = 0;
};

class HttpClientTest : public testing::Test {
 protected:
  void SetUp() override {
    server.Handle("GET", "/stuck", [this](const httplib::Request&, httplib::Response& response) {
      server.Hold();
      response.set_content("too late", "text/plain");
    });
  }

  [[nodiscard]] engine::HttpRequest Request(std::string_view pathAndQuery) const {
    return engine::HttpRequest{.url = server.Url(pathAndQuery)};
  }

  engine::HttpResult Download(engine::HttpRequest request) {
    Outcome outcome;
    client.Start(std::move(request), outcome.Callback());
    return outcome.Get();
  }

  // Declared first so it goes last: the client closes its connections before the server stops.
  support::LoopbackHttpServer server;
  engine::HttpClient client;
};

struct AnswerCase {
  const char* name;
  const char* url;
  std::size_t maxBytes;
  bool ok;
  long status;
  const char* body;
  const char* error;
};

class HttpClientAnswerTest : public HttpClientTest, public testing::WithParamInterface<AnswerCase> {
 protected:
  void SetUp() override {
    HttpClientTest::SetUp();
    server.Answer("/hello", 200, "hello");
    server.Answer("/missing", 404, "no such thing");
    server.Handle("GET", "/moved", [this](const httplib::Request&, httplib::Response& response) {
      response.set_redirect(server.Url("/hello"));
    });
    server.Answer("/eight", 200, "12345678");
    server.Handle("GET", "/streamed", [](const httplib::Request&, httplib::Response& response) {
      // Chunked: the size is not announced, so only the bytes themselves can give it away.
      response.set_chunked_content_provider("text/plain", [](std::size_t, httplib::DataSink& sink) {
        sink.write("12345", 5);
        sink.write("6789", 4);
        sink.done();
        return true;
      });
    });
  }
};

TEST_P(HttpClientAnswerTest, ReportsTheAnswer) {
  const AnswerCase& test = GetParam();
  engine::HttpRequest request = Request(test.url);
  request.maxBytes = test.maxBytes;

  const engine::HttpResult result = Download(request);

  EXPECT_EQ(result.ok, test.ok);
  EXPECT_EQ(result.status, test.status);
  EXPECT_EQ(result.body, test.body);
  EXPECT_EQ(result.error, test.error);
}

const AnswerCase kAnswerCases[] = {
    {"Ok", "/hello", 1024, true, 200, "hello", ""},
    {"NotFoundKeepsTheBody", "/missing", 1024, false, 404, "no such thing",
     "Download of http://127.0.0.1/missing answered 404"},
    {"QueryStaysOutOfTheError", "/missing?key=secret#part", 1024, false, 404, "no such thing",
     "Download of http://127.0.0.1/missing answered 404"},
    {"UnknownPath", "/nowhere", 1024, false, 404, "Not found",
     "Download of http://127.0.0.1/nowhere answered 404"},
    {"RedirectIsFollowed", "/moved", 1024, true, 200, "hello", ""},
    {"BodyOfExactlyTheCap", "/eight", 8, true, 200, "12345678", ""},
    {"AnnouncedBodyOverTheCap", "/eight", 7, false, 200, "",
     "Download of http://127.0.0.1/eight is larger than 7 bytes"},
    {"StreamedBodyOverTheCap", "/streamed", 8, false, 200, "",
     "Download of http://127.0.0.1/streamed is larger than 8 bytes"},
    {"StreamedBodyWithinTheCap", "/streamed", 9, true, 200, "123456789", ""},
};

INSTANTIATE_TEST_SUITE_P(Answers, HttpClientAnswerTest, testing::ValuesIn(kAnswerCases),
                         support::CaseName());

TEST_F(HttpClientTest, OnDoneRunsOnTheClientsThread) {
  server.Answer("/hello", 200, "hello");
  Outcome outcome;
  client.Start(Request("/hello"), outcome.Callback());

  EXPECT_TRUE(outcome.Get().ok);
  EXPECT_NE(outcome.Thread(), std::this_thread::get_id());
}

struct RefusedCase {
  const char* name;
  const char* url;
  const char* errorStart;
};

class HttpClientRefusedTest : public HttpClientTest,
                              public testing::WithParamInterface<RefusedCase> {};

// Only http and https are spoken, also when a server redirects elsewhere.
TEST_P(HttpClientRefusedTest, OtherSchemesAreRefused) {
  server.Handle("GET", "/to-file", [](const httplib::Request&, httplib::Response& response) {
    response.set_redirect("file:///etc/passwd");
  });
  // libcurl would follow this one by default.
  server.Handle("GET", "/to-ftp", [this](const httplib::Request&, httplib::Response& response) {
    response.set_redirect("ftp://127.0.0.1:" + std::to_string(server.Port()) + "/file");
  });
  const RefusedCase& test = GetParam();
  const std::string url = std::string(test.url).starts_with("/") ? server.Url(test.url) : test.url;

  const engine::HttpResult result = Download({.url = url});

  EXPECT_FALSE(result.ok);
  EXPECT_THAT(result.error, StartsWith(test.errorStart));
  EXPECT_THAT(result.error, HasSubstr("not supported"));
  EXPECT_EQ(result.body, "");
}

const RefusedCase kRefusedCases[] = {
    {"File", "file:///etc/passwd", "Download of file:///etc/passwd failed: "},
    {"Ftp", "ftp://127.0.0.1/file", "Download of ftp://127.0.0.1/file failed: "},
    {"RedirectToFile", "/to-file", "Download of http://127.0.0.1/to-file failed: "},
    {"RedirectToFtp", "/to-ftp", "Download of http://127.0.0.1/to-ftp failed: "},
};

INSTANTIATE_TEST_SUITE_P(Schemes, HttpClientRefusedTest, testing::ValuesIn(kRefusedCases),
                         support::CaseName());

TEST_F(HttpClientTest, StopsAfterFiveRedirects) {
  server.Handle("GET", "/loop", [this](const httplib::Request&, httplib::Response& response) {
    response.set_redirect(server.Url("/loop"));
  });

  const engine::HttpResult result = Download(Request("/loop"));

  EXPECT_FALSE(result.ok);
  EXPECT_THAT(result.error, StartsWith("Download of http://127.0.0.1/loop failed: "));
  // The first request and five redirects.
  EXPECT_EQ(server.Requests(), std::vector<std::string>(6, "GET /loop"));
}

TEST_F(HttpClientTest, UntrustedCertificateIsRefused) {
  support::LoopbackHttpServer secure(support::Encryption::SelfSigned);
  secure.Answer("/hello", 200, "hello");

  const engine::HttpResult result = Download({.url = secure.Url("/hello")});

  EXPECT_FALSE(result.ok);
  EXPECT_THAT(result.error, StartsWith("Download of https://127.0.0.1/hello failed: "));
  EXPECT_THAT(result.error, HasSubstr("certificate"));
  EXPECT_TRUE(secure.Requests().empty());
}

TEST_F(HttpClientTest, SilentServerRunsIntoTheTotalTimeout) {
  engine::HttpRequest request = Request("/stuck");
  request.totalTimeout = kShortTimeout;

  const engine::HttpResult result = Download(request);

  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.status, 0);
  EXPECT_THAT(result.error, StartsWith("Download of http://127.0.0.1/stuck failed: "));
  EXPECT_THAT(result.error, HasSubstr("timed out"));
  EXPECT_EQ(server.Requests(), std::vector<std::string>{"GET /stuck"});
}

TEST_F(HttpClientTest, UnansweredHandshakeRunsIntoTheConnectTimeout) {
  const SilentPort port;

  const engine::HttpResult result = Download(
      {.url = port.SecureUrl(), .connectTimeout = kShortTimeout, .totalTimeout = kPatience * 2});

  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.status, 0);
  EXPECT_THAT(result.error, StartsWith("Download of https://127.0.0.1/never failed: "));
  EXPECT_THAT(result.error, HasSubstr("connect"));
}

TEST_F(HttpClientTest, CancelAbortsAStuckDownload) {
  Outcome outcome;
  const engine::DownloadId id = client.Start(Request("/stuck"), outcome.Callback());
  ASSERT_TRUE(server.WaitUntilHeld(1));

  client.Cancel(id);

  const engine::HttpResult result = outcome.Get();
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.error, "Download of http://127.0.0.1/stuck was cancelled");
  // Cancelling again, once it is over, reports nothing more.
  client.Cancel(id);
  client.Shutdown();
  EXPECT_EQ(outcome.Calls(), 1);
}

TEST_F(HttpClientTest, StoppedTokenAbortsAStuckDownload) {
  std::stop_source stop;
  Outcome outcome;
  client.Start(Request("/stuck"), outcome.Callback(), stop.get_token());
  ASSERT_TRUE(server.WaitUntilHeld(1));

  stop.request_stop();

  EXPECT_EQ(outcome.Get().error, "Download of http://127.0.0.1/stuck was cancelled");
}

TEST_F(HttpClientTest, TokenStoppedBeforehandKeepsTheDownloadFromStarting) {
  server.Answer("/hello", 200, "hello");
  std::stop_source stop;
  stop.request_stop();

  Outcome outcome;
  client.Start(Request("/hello"), outcome.Callback(), stop.get_token());

  EXPECT_EQ(outcome.Get().error, "Download of http://127.0.0.1/hello was cancelled");
  client.Shutdown();
  EXPECT_TRUE(server.Requests().empty());
}

TEST_F(HttpClientTest, StuckDownloadDoesNotHoldUpOthers) {
  server.Answer("/hello", 200, "hello");
  Outcome stuck;
  client.Start(Request("/stuck"), stuck.Callback());
  ASSERT_TRUE(server.WaitUntilHeld(1));

  EXPECT_EQ(Download(Request("/hello")).body, "hello");
  EXPECT_FALSE(stuck.Arrived());
  client.Shutdown();
  EXPECT_EQ(stuck.Get().error, "Download of http://127.0.0.1/stuck was cancelled");
}

TEST_F(HttpClientTest, ShutdownAbortsStuckDownloadsAndReportsThemCancelled) {
  Outcome first;
  Outcome second;
  client.Start(Request("/stuck"), first.Callback());
  client.Start(Request("/stuck?again"), second.Callback());
  ASSERT_TRUE(server.WaitUntilHeld(2));

  client.Shutdown();

  // Every onDone has run by the time Shutdown returns.
  ASSERT_TRUE(first.Arrived());
  ASSERT_TRUE(second.Arrived());
  EXPECT_EQ(first.Get().error, "Download of http://127.0.0.1/stuck was cancelled");
  EXPECT_EQ(second.Get().error, "Download of http://127.0.0.1/stuck was cancelled");
}

TEST_F(HttpClientTest, StartAfterShutdownIsCancelledAtOnceOnTheCallingThread) {
  client.Shutdown();
  Outcome outcome;

  client.Start(Request("/hello"), outcome.Callback());

  ASSERT_TRUE(outcome.Arrived());
  EXPECT_EQ(outcome.Thread(), std::this_thread::get_id());
  EXPECT_EQ(outcome.Get().error, "Download of http://127.0.0.1/hello was cancelled");
}

TEST_F(HttpClientTest, ThrowingOnDoneIsLoggedAndTheClientGoesOn) {
  support::LogCapture capture;
  server.Answer("/hello", 200, "hello");
  client.Start(Request("/hello"), [](engine::HttpResult) { throw std::runtime_error("boom"); });

  EXPECT_EQ(Download(Request("/hello")).body, "hello");
  client.Shutdown();
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "Download callback failed: boom"));
}

TEST(LoggableUrlTest, KeepsSchemeHostAndPathOnly) {
  struct Case {
    const char* url;
    const char* shown;
  };
  const Case cases[] = {
      {"https://user:secret@example.com:8443/a/b?key=1#top", "https://example.com/a/b"},
      {"http://example.com", "http://example.com/"},
      {"example.com/config.json?token=2", "http://example.com/config.json"},
      {"file:///etc/passwd", "file:///etc/passwd"},
      {"http://exa mple.com/", "an unreadable URL"},
      {"", "an unreadable URL"},
  };
  for (const Case& test : cases)
    EXPECT_EQ(engine::LoggableUrl(test.url), test.shown) << test.url;
}

}  // namespace
